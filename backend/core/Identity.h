#pragma once
// Who sent a table or storage request: anonymous (the publishable key, or no bearer token) or a
// signed-in account. A plain value made per request by BackendService.

#include <QString>

namespace corvane::backend {

struct Identity {
    /// The account's user id; empty for an anonymous caller.
    QString userId;

    bool isUser() const { return !userId.isEmpty(); }
};

}  // namespace corvane::backend
