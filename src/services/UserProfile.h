#pragma once
// The signed-in account's profile as the application keeps it: user id, names, e-mail and studio name.
// A plain value; its stored form (every key required) is what "vmv.auth.profile" holds.

#include "model/JsonFwd.h"

#include <QString>

namespace corvane::services {

struct UserProfile {
    QString id;
    QString firstName;
    QString lastName;
    QString email;
    QString company;

    bool operator==(const UserProfile&) const = default;

    /// First and last name joined by one space, without spaces and tabs at either end; the e-mail when
    /// that leaves nothing.
    QString displayName() const;
};

void readJson(const json::Reader& r, UserProfile& out);
void writeJson(json::Writer& w, const UserProfile& v);

}  // namespace corvane::services
