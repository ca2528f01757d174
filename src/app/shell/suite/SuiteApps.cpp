#include "app/shell/suite/SuiteApps.h"

namespace corvane::app {

const std::vector<SuiteApp>& suiteApps() {
    static const std::vector<SuiteApp> apps{
        {QStringLiteral("Corvane Copy"), QStringLiteral("com.corvane.Copy"), QStringLiteral("corvane-copy.desktop")},
        {QStringLiteral("Corvane View"), QStringLiteral("com.corvane.View"), QStringLiteral("corvane-view.desktop")},
        {QStringLiteral("Corvane Social"), QStringLiteral("com.corvane.Social"),
         QStringLiteral("corvane-social.desktop")},
    };
    return apps;
}

const SuiteApp& thisSuiteApp() { return suiteApps()[1]; }

bool isStatusItemOwner(const QString& id, const QSet<QString>& running) {
    for (const SuiteApp& app : suiteApps()) {
        if (app.id == id) return true;
        if (running.contains(app.id)) return false;
    }
    return true;
}

}  // namespace corvane::app
