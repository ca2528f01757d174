/*
 * Delivers named notifications through a single Qt signal, leaving the filtering by name to the
 * lambdas that observe() connects.
 */
#include "app/shell/AppNotifications.h"

namespace corvane::app {

NotificationCenter& NotificationCenter::instance() {
    // Allocated with new and not deleted here, so it outlasts static destruction at exit.
    static NotificationCenter* centre = new NotificationCenter;
    return *centre;
}

void NotificationCenter::post(const QString& name, const QVariant& object, const QVariantMap& userInfo) {
    Q_EMIT posted(name, object, userInfo);
}

void postAppNotification(const QString& name) { NotificationCenter::instance().post(name); }

}  // namespace corvane::app
