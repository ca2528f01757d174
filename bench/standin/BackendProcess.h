#pragma once
// The stand-in under test for one scenario: the backend program started on a free port with a data folder
// of its own and the usual open-file limit of 1,024, two accounts on it, and what the benchmark reads of
// the process (resident memory, CPU time). Main thread of the benchmark.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <string>

namespace corvane::bench::standin {

QString builtBackendPath();

struct BenchAccount {
    std::string id;
    std::string token;
};

class BackendProcess {
public:
    static constexpr const char* kApiKey = "cv_publishable_bench_standin_0123456789abcdefgh";
    /// The password of every account `signUp` makes.
    static constexpr const char* kPassword = "bench password 1";

    /// Started and answering, or null (with the reason on standard error).
    static std::unique_ptr<BackendProcess> start(const QString& program);
    ~BackendProcess();

    int port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }
    /// A new account signed in; empty id when that fails.
    BenchAccount signUp(const std::string& email);
    /// Resident memory in bytes now.
    std::int64_t residentBytes() const;
    /// CPU seconds (user and system) used so far.
    double cpuSeconds() const;

private:
    BackendProcess() = default;

    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};

}  // namespace corvane::bench::standin
