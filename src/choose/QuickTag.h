#pragma once
// The state of one quick-tag panel and what its commit does: whether the panel is open, the name being
// typed, and applying that name (an existing tag of any letter case, global tags first, else a new tag of the
// Folio) to the host's selected photos, adding it where it is missing and taking it off nowhere. Each host
// (the Choose screen, an interactive comparison) owns one over its own comparison; main thread.

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <vector>

namespace corvane::store {
class PhotoLibrary;
}

namespace corvane::choose {

class QuickTag : public QObject {
    Q_OBJECT
public:
    /// The host's selected photos, asked for when the count is shown and when the name is applied.
    using Targets = std::function<std::vector<QUuid>()>;

    /// `photos` must outlive the object.
    QuickTag(store::PhotoLibrary& photos, Targets targets, QObject* parent = nullptr);

    bool active() const { return m_active; }
    const QString& text() const { return m_text; }
    std::vector<QUuid> targets() const { return m_targets(); }

    void setText(const QString& text);
    /// Empties the name, then opens the panel.
    void open();
    /// Closes the panel and empties the name.
    void close();
    /// Applies the typed name to the targets, then closes; a blank name or no targets only closes.
    void commit();

    /// The name with leading and trailing spaces and tabs removed ("Tag" is disabled while it is empty).
    static QString trimmedName(const QString& text);

Q_SIGNALS:
    void changed();

private:
    store::PhotoLibrary& m_photos;
    Targets m_targets;
    bool m_active = false;
    QString m_text;
};

}  // namespace corvane::choose
