#pragma once
// The application's preferences ("user defaults"): small values under verbatim keys such as
// "vmv.currentFolioPath", kept in one INI file. Studio settings never live here.
// Values are read from and set in memory at once, from any thread; the file is written behind, on one writer
// thread for the process (a write waits for the disk, which can take a second after a large Folio was
// written). `standard()` is the process-wide store.

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace corvane::platform {

namespace detail {
struct PreferenceFile;
}

/// Announces every value written or removed through one Preferences, so that what shows a preference
/// (the watermark over customer content, for one) follows it while it is shown.
class PreferenceChanges : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed(const QString& key);
};

class Preferences {
public:
    /// Preferences backed by the INI file at `path`, read now.
    explicit Preferences(const QString& path);
    /// Waits until everything set through this store is in its file.
    ~Preferences();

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

    /// Sets `key` for every reader at once; the file follows on the writer thread, changes made meanwhile
    /// together. A failed write keeps the changes: they are tried again (and the failure is logged once).
    void setValue(const QString& key, const QVariant& value);
    /// Removes `key` and every key under "key/".
    void remove(const QString& key);
    /// Waits until everything set or removed so far through this store is in its file; false when its write
    /// failed.
    bool sync();
    /// sync() for every store of the process, for quitting and for tests that end.
    static bool syncAll();

    QString fileName() const;
    /// Signals every setValue() and remove(), from the thread that made it.
    PreferenceChanges& changes() { return m_changes; }

private:
    std::shared_ptr<detail::PreferenceFile> m_file;
    PreferenceChanges m_changes;
};

}  // namespace corvane::platform
