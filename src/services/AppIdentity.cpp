/*
 * Builds the process's identity from the application object once, in a function static, and makes
 * the label from it.
 */
#include "services/AppIdentity.h"

#include <QCoreApplication>
#include <QVariant>

namespace corvane::services {

QString AppIdentity::versionLabel() const {
    return QStringLiteral("v") + shortVersion + QStringLiteral(" (") + build + QStringLiteral(") · beta");
}

AppIdentity AppIdentity::of(const QString& shortVersion, const QString& build) {
    AppIdentity identity;
    if (!shortVersion.isEmpty()) identity.shortVersion = shortVersion;
    if (!build.isEmpty()) identity.build = build;
    return identity;
}

const AppIdentity& AppIdentity::current() {
    // The version and "buildVersion" must be set before the first call; later changes are not
    // seen.
    static const AppIdentity identity = [] {
        const QCoreApplication* app = QCoreApplication::instance();
        const QVariant build = app ? app->property("buildVersion") : QVariant();
        // A build property that is no text, such as the number 57, ends as "0".
        return of(QCoreApplication::applicationVersion(),
                  build.typeId() == QMetaType::QString ? build.toString() : QString());
    }();
    return identity;
}

}  // namespace corvane::services
