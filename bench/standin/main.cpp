// The local backend stand-in under abuse. For each scenario a fresh stand-in (the corvane-backend program,
// open-file limit 1,024) gets two accounts; a normal signed-in read (one profile row, a new connection each
// time, as a client after a pause makes it; where password guessing runs across accounts, its sign-in with
// the right password instead) is timed first with nothing else running, then again while the abuse runs, in
// the same run on the same stand-in: the medians side by side, with the stand-in's peak resident memory and
// CPU use while the abuse ran, and the abusers' answers by status (a 400 is a guess whose password was
// checked). Goals: the read's median under 50 ms, the sign-in's under twice its median without abuse, the
// stand-in under 300 MB while the half-sent bodies are held.
//
//   bench_standin [--backend PATH] [--reads N] [--only NAME]

#include "Abuse.h"
#include "BackendProcess.h"
#include "BenchStats.h"
#include "RawHttp.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

namespace {

using namespace corvane::bench::standin;
using corvane::bench::Samples;

QTextStream out(stdout);

constexpr int kReadTimeoutMs = 15000;
constexpr std::int64_t kMB = 1000 * 1000;
constexpr std::int64_t kMiB = 1024 * 1024;

struct Scenario {
    const char* name;
    /// Starts the abuse on `backend`, whose first account reads and second one is the abuser's.
    std::function<std::unique_ptr<Abuse>(BackendProcess& backend, const BenchAccount& abuser)> start;
    /// Milliseconds the abuse runs (once all its clients have started) before the reads, and between two reads.
    int rampMs;
    int spacingMs;
    /// A goal on the peak memory, or 0.
    std::int64_t memoryGoal = 0;
    /// Whether the first account's timed request is its sign-in with the right password instead of a read.
    bool timesSignIn = false;
};

struct Reads {
    Samples times;  ///< milliseconds, of the reads answered 200
    int failed = 0;
    int attempted = 0;
};

/// `count` normal reads `spacingMs` apart; stops early after three in a row went unanswered.
Reads timeReads(int port, const std::string& request, int count, int spacingMs) {
    Reads reads;
    int unanswered = 0;
    for (int i = 0; i < count && unanswered < 3; ++i) {
        ++reads.attempted;
        const double started = nowMs();
        const HttpAnswer answer = exchange(port, request, kReadTimeoutMs);
        const double took = nowMs() - started;
        if (answer.status == 200) {
            reads.times.add(took);
            unanswered = 0;
        } else {
            ++reads.failed;
            unanswered = answer.status == 0 ? unanswered + 1 : 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(spacingMs));
    }
    return reads;
}

QString medianText(const Reads& reads) {
    if (reads.times.empty()) return QStringLiteral("none answered");
    return QString::number(reads.times.median(), 'f', reads.times.median() < 10 ? 2 : 0) + QStringLiteral(" ms");
}

bool runScenario(const QString& program, const Scenario& scenario, int readCount) {
    auto backend = BackendProcess::start(program);
    if (!backend) return false;
    const BenchAccount reader = backend->signUp("reader@bench.test");
    const BenchAccount abuser = backend->signUp("abuser@bench.test");
    if (reader.id.empty() || abuser.id.empty()) {
        out << scenario.name << ": the accounts could not be made\n";
        return false;
    }
    const std::string profile = R"({"id":")" + reader.id + R"(","first_name":"Reader"})";
    exchange(
        backend->port(),
        requestHead("POST", "/rest/v1/profiles", BackendProcess::kApiKey, reader.token, std::int64_t(profile.size()),
                    "Content-Type: application/json\r\nPrefer: resolution=merge-duplicates,return=minimal\r\n") +
            profile,
        kReadTimeoutMs);
    const std::string signIn =
        R"({"email":"reader@bench.test","password":")" + std::string(BackendProcess::kPassword) + R"("})";
    const std::string read = scenario.timesSignIn
                                 ? requestHead("POST", "/auth/v1/token?grant_type=password", BackendProcess::kApiKey,
                                               {}, std::int64_t(signIn.size()), "Content-Type: application/json\r\n") +
                                       signIn
                                 : requestHead("GET", "/rest/v1/profiles?id=eq." + reader.id + "&select=id,first_name",
                                               BackendProcess::kApiKey, reader.token, 0);

    const Reads quiet = timeReads(backend->port(), read, readCount, 20);
    std::atomic<std::int64_t> peak{0};
    std::atomic<bool> sampling{true};
    std::thread sampler([&] {
        while (sampling) {
            peak = std::max<std::int64_t>(peak, backend->residentBytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const double cpuBefore = backend->cpuSeconds();
    const double wallBefore = nowMs();
    Reads loaded;
    std::string seen;
    {
        const std::unique_ptr<Abuse> abuse = scenario.start(*backend, abuser);
        for (int waited = 0; !abuse->ready() && waited < 600; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(scenario.rampMs));
        loaded = timeReads(backend->port(), read, readCount, scenario.spacingMs);
        seen = abuse->summary();
    }
    const double cpu = (backend->cpuSeconds() - cpuBefore) / ((nowMs() - wallBefore) / 1000.0) * 100.0;
    sampling = false;
    sampler.join();

    const double peakMb = double(peak.load()) / double(kMB);
    out << Qt::left << qSetFieldWidth(46) << QString::fromLatin1(scenario.name) << qSetFieldWidth(0);
    // A sign-in hashes its password, which takes its time by design: its goal is to be answered, and not much
    // slower than without the abuse.
    out << (scenario.timesSignIn ? "sign-in " : "read ") << medianText(loaded) << " (no abuse " << medianText(quiet)
        << (scenario.timesSignIn ? "; goal < 2× no abuse)" : "; goal < 50 ms)");
    if (loaded.failed) out << ", " << loaded.failed << " of " << loaded.attempted << " unanswered or refused";
    out << "; stand-in peak " << QString::number(peakMb, 'f', 0) << " MB";
    if (scenario.memoryGoal) out << " (goal < " << scenario.memoryGoal / kMB << " MB)";
    out << ", CPU " << QString::number(cpu, 'f', 0) << " %";
    if (!seen.empty()) out << "; abusers' answers: " << QString::fromStdString(seen);
    out << Qt::endl;
    return true;
}

std::unique_ptr<Abuse> bulk(BackendProcess& backend, const BenchAccount& abuser) {
    // A 50 MB object to download, then the 15 MiB settings row upserted over and over.
    const std::string object(size_t(50 * kMB), 'w');
    const HttpAnswer stored =
        exchange(backend.port(),
                 requestHead("PUT", "/storage/v1/object/velmoraviewer-assets/music/bench.wav", BackendProcess::kApiKey,
                             abuser.token, std::int64_t(object.size()), "Content-Type: audio/wav\r\n") +
                     object,
                 120000, false);
    if (stored.status != 200) out << "(the 50 MB object was answered " << stored.status << ")\n";
    const std::string row = R"({"id":")" + abuser.id + R"(","data":{"blob":")" + std::string(size_t(15 * kMiB), 'r') +
                            R"("},"updated_at":"2024-05-01T09:30:00.000Z","updated_by":"bench"})";
    const std::string upsert =
        requestHead("POST", "/rest/v1/velmoraviewer_settings", BackendProcess::kApiKey, abuser.token,
                    std::int64_t(row.size()),
                    "Content-Type: application/json\r\nPrefer: resolution=merge-duplicates,return=minimal\r\n") +
        row;
    const std::string download = requestHead("GET", "/storage/v1/object/velmoraviewer-assets/music/bench.wav",
                                             BackendProcess::kApiKey, abuser.token, 0);
    return bulkTransfers(backend.port(), upsert, download, 4);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption backendOption(QStringLiteral("backend"), QStringLiteral("The corvane-backend program."),
                                           QStringLiteral("path"), builtBackendPath());
    const QCommandLineOption readsOption(QStringLiteral("reads"), QStringLiteral("Timed reads per phase."),
                                         QStringLiteral("n"), QStringLiteral("40"));
    const QCommandLineOption onlyOption(
        QStringLiteral("only"), QStringLiteral("Run the scenario whose name holds this."), QStringLiteral("text"));
    parser.addOptions({backendOption, readsOption, onlyOption});
    parser.process(app);

    // Room for the abusers' connections in this process (the stand-in keeps the usual limit).
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);

    const std::string key = BackendProcess::kApiKey;
    const Scenario scenarios[] = {
        {"1,040 idle connections",
         [](BackendProcess& b, const BenchAccount&) { return holdIdleConnections(b.port(), 1040); }, 2000, 100},
        {"500 connections sending a byte a second",
         [key](BackendProcess& b, const BenchAccount&) { return dribbleHeads(b.port(), key, 500); }, 3000, 300},
        {"8 sign-in brute-force loops",
         [key](BackendProcess& b, const BenchAccount&) {
             return guessPasswords(b.port(), key, {"abuser@bench.test"}, 8);
         },
         2000, 100},
        {"8 loops guessing across 50 accounts",
         [key](BackendProcess& b, const BenchAccount&) {
             std::vector<std::string> emails;
             for (int i = 0; i < 50; ++i) emails.push_back("studio" + std::to_string(i) + "@bench.test");
             return guessPasswords(b.port(), key, std::move(emails), 8);
         },
         2000, 100, 0, true},
        {"15 MiB upserts with four 50 MB downloads", bulk, 2000, 100},
        {"60 anonymous 16 MiB bodies held half-sent",
         [key](BackendProcess& b, const BenchAccount&) {
             return holdHalfSentBodies(b.port(), key, "/rest/v1/velmoraviewer_settings", 60, 16 * kMiB, 8 * kMiB);
         },
         3000, 100, 300 * kMB},
    };
    out << "Stand-in under abuse: " << parser.value(backendOption) << Qt::endl;
    bool ok = true;
    for (const Scenario& scenario : scenarios) {
        if (parser.isSet(onlyOption) && !QString::fromLatin1(scenario.name).contains(parser.value(onlyOption)))
            continue;
        ok = runScenario(parser.value(backendOption), scenario, parser.value(readsOption).toInt()) && ok;
    }
    return ok ? 0 : 1;
}
