#pragma once
// App-wide notifications: menu commands and other posters announce a request by name; the main window and
// the section screens observe the names they answer. One process-wide centre on the main thread;
// observers run synchronously inside `post`.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace corvane::app {

/// The ten notification names; each text equals its name.
namespace notes {
inline const QString selectSectionRequested = QStringLiteral("selectSectionRequested");
inline const QString zoomThumbnailsRequested = QStringLiteral("zoomThumbnailsRequested");
inline const QString showCartRequested = QStringLiteral("showCartRequested");
inline const QString openFolioRequested = QStringLiteral("openFolioRequested");
inline const QString importImagesRequested = QStringLiteral("importImagesRequested");
inline const QString importProSelectRequested = QStringLiteral("importProSelectRequested");
inline const QString openSettingsRequested = QStringLiteral("openSettingsRequested");
inline const QString showWelcomeRequested = QStringLiteral("showWelcomeRequested");
inline const QString showShortcutsRequested = QStringLiteral("showShortcutsRequested");
inline const QString showHelpRequested = QStringLiteral("showHelpRequested");
}  // namespace notes

class NotificationCenter : public QObject {
    Q_OBJECT
public:
    /// The default centre (created on first use, lives for the process).
    static NotificationCenter& instance();

    /// Posts `name` with an optional object and user info; returns after every observer ran.
    void post(const QString& name, const QVariant& object = {}, const QVariantMap& userInfo = {});

    /// Calls `handler(object, userInfo)` for every post of `name` while `context` lives.
    template <typename Handler>
    QMetaObject::Connection observe(const QString& name, QObject* context, Handler handler) {
        return connect(this, &NotificationCenter::posted, context,
                       [name, handler](const QString& posted, const QVariant& object, const QVariantMap& info) {
                           if (posted == name) handler(object, info);
                       });
    }

Q_SIGNALS:
    void posted(const QString& name, const QVariant& object, const QVariantMap& userInfo);
};

/// Posts `name` with no object and no user info on the default centre.
void postAppNotification(const QString& name);

}  // namespace corvane::app
