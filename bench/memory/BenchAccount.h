#pragma once
// A signed-in account for a benchmark that runs the application itself: the local backend stand-in as a
// process of its own, one account created on it, and that account's sign-in stored where the application
// looks for it at launch (the token file beside the preferences, the profile in the preferences). The
// application started with `environment()` restores that sign-in as a photographer's next launch does, so
// its sign-in gate opens without anyone typing. Main thread of the benchmark.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

namespace corvane::bench {

class BenchAccount {
public:
    /// Starts the backend with its data in `folder`; `configHome` is the application's XDG_CONFIG_HOME.
    /// Empty (with the reason on standard error) when something fails.
    static std::unique_ptr<BenchAccount> create(const QString& backend, const QString& folder,
                                                const QString& configHome);
    ~BenchAccount();

    /// What the application needs beside `base` to reach this backend and nothing of the user's own (no
    /// session bus: its secret service stays untouched and the sign-in file is used).
    QProcessEnvironment environment(QProcessEnvironment base) const;

private:
    BenchAccount() = default;
    bool signUp(const QString& configHome);

    QProcess m_backend;
    QString m_url;
};

}  // namespace corvane::bench
