#pragma once
// The application's preferences ("user defaults"): small values under verbatim keys such as
// "vmv.currentFolioPath", kept in one INI file. Studio settings never live here.
// Thread-safe (QSettings is); `standard()` is the process-wide store.

#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

namespace corvane::platform {

/// Announces every value written or removed through one Preferences, so that what shows a preference
/// (the watermark over customer content, for one) follows it while it is shown.
class PreferenceChanges : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed(const QString& key);
};

class Preferences {
public:
    /// Preferences backed by the INI file at `path`.
    explicit Preferences(const QString& path);

    /// The process-wide preferences: the file set by `setStandardFile`, else
    /// "<config location>/Corvane/Corvane View.ini".
    static Preferences& standard();
    /// Points `standard()` at another file (tests give each test its own).
    static void setStandardFile(const QString& path);

    bool contains(const QString& key) const;
    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    bool boolValue(const QString& key, bool fallback = false) const;
    int intValue(const QString& key, int fallback = 0) const;
    double doubleValue(const QString& key, double fallback = 0) const;
    QString stringValue(const QString& key, const QString& fallback = {}) const;

    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    /// Writes pending changes to disk.
    void sync();

    QString fileName() const;
    /// Signals every setValue() and remove(), from the thread that made it.
    PreferenceChanges& changes() { return m_changes; }

private:
    std::unique_ptr<QSettings> m_settings;
    PreferenceChanges m_changes;
};

}  // namespace corvane::platform
