#include "services/BackendConfig.h"

namespace corvane::services {
namespace {

QString pick(const platform::Preferences& preferences, const QProcessEnvironment& environment, const char* variable,
             const char* key, const QString& fallback) {
    const QString fromEnvironment = environment.value(QString::fromLatin1(variable)).trimmed();
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    const QString fromPreferences = preferences.stringValue(QString::fromLatin1(key)).trimmed();
    return fromPreferences.isEmpty() ? fallback : fromPreferences;
}

}  // namespace

BackendConfig BackendConfig::resolve(const platform::Preferences& preferences, const QProcessEnvironment& environment) {
    BackendConfig config;
    config.baseUrl =
        pick(preferences, environment, "CORVANE_BACKEND_URL", "vmv.backend.url", QString::fromLatin1(kDefaultBaseUrl));
    while (config.baseUrl.endsWith(QLatin1Char('/'))) config.baseUrl.chop(1);
    config.publishableKey = pick(preferences, environment, "CORVANE_BACKEND_KEY", "vmv.backend.publishableKey",
                                 QString::fromLatin1(kDefaultPublishableKey))
                                .toUtf8();
    config.resetPageUrl = pick(preferences, environment, "CORVANE_RESET_PAGE_URL", "vmv.backend.resetPageUrl",
                               config.baseUrl + QStringLiteral("/reset-password"));
    return config;
}

const BackendConfig& BackendConfig::current() {
    static const BackendConfig config =
        resolve(platform::Preferences::standard(), QProcessEnvironment::systemEnvironment());
    return config;
}

}  // namespace corvane::services
