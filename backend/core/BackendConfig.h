#pragma once
// What the local backend is started with: where it keeps its data, the publishable API key every
// request must carry, the sign-up mode, the token lifetimes, the limits of its HTTP server and its faults
// file. A plain value owned by whoever starts the server.

#include "core/HttpLimits.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace corvane::backend {

struct BackendConfig {
    /// Folder holding the database and the outbox of e-mails; created when missing.
    QString dataDir;
    /// The publishable key clients send in "apikey" (and as the anonymous bearer token).
    QByteArray anonKey;
    /// When true a new account must confirm its e-mail address before it can sign in.
    bool confirmSignups = false;
    std::int64_t accessTokenSeconds = 3600;
    std::int64_t refreshTokenSeconds = 30 * 24 * 3600;
    std::int64_t confirmationSeconds = 24 * 3600;
    std::int64_t recoverySeconds = 3600;
    /// Seconds since the Unix epoch; empty means the system clock (tests move time forward).
    std::function<std::int64_t()> clock;
    HttpLimits http;
    /// A faults file (FaultSwitch) that makes the server answer chosen requests with faults while it says
    /// so; empty: never.
    QString faultsFile;

    std::int64_t now() const;
    /// Where request bodies are spooled while they arrive and are handled: "uploads" in the data folder.
    QString spoolDir() const;
};

}  // namespace corvane::backend
