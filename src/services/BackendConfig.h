#pragma once
// Where the hosted backend is and how the application identifies itself to it: the base address (scheme
// and host, no path, no trailing slash), the publishable API key sent with every request, and the
// address of the password-reset page. Settings, not constants: the environment wins over the
// preferences, which win over the built-in defaults (the local backend on this computer). A plain value;
// `current()` is resolved once per process on first use and is safe to read from any thread after that.

#include "platform/Preferences.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace corvane::services {

struct BackendConfig {
    /// "http://127.0.0.1:8787"; never ends in "/".
    QString baseUrl;
    QByteArray publishableKey;
    /// The page where a user sets a new password; sent as the "redirect_to" of a reset request.
    QString resetPageUrl;
    /// For tests only, never set in production (`resolve` leaves it unset): when set, no request of this
    /// configuration takes longer than this in all, so a test can make a stalled or trickling answer fail
    /// within about a second instead of after the production deadlines (`kRequestDeadline`,
    /// `kStorageDeadline`) or the 60-second silence time-out.
    std::optional<std::chrono::milliseconds> requestTimeLimit;
    /// For tests only, never set in production: when set, the silence time-out (60 seconds: a request fails once
    /// nothing has come or gone for that long) is this instead, so a server that never answers fails quickly.
    std::optional<std::chrono::milliseconds> silenceLimit;

    static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8787";
    /// The key of the local backend's default set-up (a publishable key grants only anonymous access).
    static constexpr const char* kDefaultPublishableKey = "cv_publishable_localbackend_standin_0123456789";

    /// Environment "CORVANE_BACKEND_URL", "CORVANE_BACKEND_KEY", "CORVANE_RESET_PAGE_URL", then the
    /// preferences "vmv.backend.url", "vmv.backend.publishableKey", "vmv.backend.resetPageUrl", then the
    /// defaults. An empty value counts as unset; trailing "/" of the address are dropped.
    static BackendConfig resolve(const platform::Preferences& preferences, const QProcessEnvironment& environment);
    /// `resolve` with the standard preferences and the process environment, done once per process (a
    /// refused address is logged then, once).
    static const BackendConfig& current();

    /// Why no request may go to `baseUrl` (`addressRefusal`); none when it may, and none when it does not read
    /// as an address with a host at all (such an address fails as a bad address wherever it is used).
    std::optional<QString> refusal() const;
};

/// Whether passwords and tokens may be sent to `url`: an https address with a host, or a plain http one
/// whose host is this computer (127.0.0.0/8, ::1, "localhost": the local stand-in). Anything else would
/// carry them across a network readable by anyone on the way.
bool isSecureAddress(const QUrl& url);
/// The sentence that tells the person why the `what` address ("backend", "update feed") `address` is
/// refused; none when `isSecureAddress` allows it.
std::optional<QString> addressRefusal(const QString& what, const QString& address);

}  // namespace corvane::services
