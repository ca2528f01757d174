/*
 * Works out which backend the application talks to and whether its address may be used. `current`
 * resolves the settings once per process and logs a refusal; `resolve` takes each value through
 * `pick`. The address rule lives in `isSecureAddress`, which `addressRefusal` turns into a message
 * for the user.
 */
#include "services/BackendConfig.h"

#include "platform/Log.h"

#include <QHostAddress>

namespace corvane::services {
namespace {

// The environment wins over the preferences, and both over `fallback`. Values are trimmed first,
// so a variable holding only spaces counts as unset.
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
    // The default is built from `baseUrl`, so it must come after the trailing slashes are cut, or
    // the path would start with a double slash.
    config.resetPageUrl = pick(preferences, environment, "CORVANE_RESET_PAGE_URL", "vmv.backend.resetPageUrl",
                               config.baseUrl + QStringLiteral("/reset-password"));
    return config;
}

const BackendConfig& BackendConfig::current() {
    // Initialised on first use, even with several threads calling; later changes to the
    // environment or preferences have no effect until a restart.
    static const BackendConfig config = [] {
        BackendConfig resolved = resolve(platform::Preferences::standard(), QProcessEnvironment::systemEnvironment());
        if (const auto refused = resolved.refusal()) platform::logLine(QStringLiteral("Corvane: ") + *refused);
        return resolved;
    }();
    return config;
}

std::optional<QString> BackendConfig::refusal() const {
    // An address that does not read as one fails as such wherever it is used.
    const QUrl url(baseUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    return addressRefusal(QStringLiteral("backend"), baseUrl);
}

bool isSecureAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost")) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Unlike `refusal`, this also refuses an address that is malformed or has no host; strict parsing
// keeps QUrl from repairing it first.
std::optional<QString> addressRefusal(const QString& what, const QString& address) {
    if (isSecureAddress(QUrl(address, QUrl::StrictMode))) return std::nullopt;
    return QStringLiteral("The %1 address must begin with https:// (plain http:// is only for this computer): %2")
        .arg(what, address);
}

}  // namespace corvane::services
