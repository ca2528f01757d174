/*
 * Builds the name shown for an account and maps the profile to JSON and back under matching keys.
 */
#include "services/UserProfile.h"

#include "model/Json.h"
#include "services/TextRules.h"

namespace corvane::services {

QString UserProfile::displayName() const {
    // With "Ada" and no last name, "Ada " is trimmed to "Ada"; with both empty only the joining
    // space is left, and trimming empties it.
    const QString name = trimSpacesAndTabs(firstName + QLatin1Char(' ') + lastName);
    return name.isEmpty() ? email : name;
}

void readJson(const json::Reader& r, UserProfile& out) {
    r.required("id", out.id)
        .required("firstName", out.firstName)
        .required("lastName", out.lastName)
        .required("email", out.email)
        .required("company", out.company);
}

void writeJson(json::Writer& w, const UserProfile& v) {
    w.field("id", v.id)
        .field("firstName", v.firstName)
        .field("lastName", v.lastName)
        .field("email", v.email)
        .field("company", v.company);
}

}  // namespace corvane::services
