#pragma once
// Who is reporting: the application's version, build and the label made of them ("v2.4.1 (57) · beta"),
// written into error reports, feedback and the settings-sync row. Computed once per process from the
// application object (its version, and the dynamic property "buildVersion" the program sets); any thread.

#include <QString>

namespace corvane::services {

struct AppIdentity {
    QString shortVersion = QStringLiteral("0");
    QString build = QStringLiteral("0");

    /// "v" + version + " (" + build + ")" + " · beta".
    QString versionLabel() const;

    /// An identity of the given texts; an empty text counts as "0".
    static AppIdentity of(const QString& shortVersion, const QString& build);
    /// This process's identity, fixed at first use.
    static const AppIdentity& current();
};

}  // namespace corvane::services
