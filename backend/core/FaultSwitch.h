#pragma once
// A switch that makes the backend answer a share of chosen requests with faults (error statuses, cut
// answers, answers that never come, reset connections), for tests, benchmarks and demonstrations of how
// clients cope. It follows a JSON file that may be written, changed and removed while the server runs:
//
//   {"seed": 7,
//    "rules": [{"method": "GET", "path": "/storage/v1/object/velmoraviewer-assets/*/frames/*",
//               "share": 1.0, "faults": ["503"], "when": "before", "limit": 3, "holdMs": 65000},
//              {"method": "PATCH", "path": "/rest/v1/velmoraviewer_settings", "faults": ["delay"],
//               "delayMs": 2500, "limit": 1}]}
//
// - "path": glob on the request path as sent, without the query; "*" matches any run of characters,
//   "/" included. "method": exact; absent or "*" matches any.
// - "share": the chance (0 to 1) that a matching request gets a fault; default 1.
// - "faults": one or more of "503", "429", "500", "408", "403" (that status with a small JSON body, and
//   "Retry-After: 1" on 429 and 503), "cut" (the real head and about half the real body, then the
//   connection closes), "timeout" (no answer for "holdMs" milliseconds, default 65000, then the connection
//   closes), "reset" (the connection is reset at once) and "delay" (the request is handled and answered as
//   usual, only "delayMs" milliseconds later, default 1000: before it is handled, so that requests sent
//   after it land first, or after, between its effect and its answer). One is picked at random for each
//   fault.
// - "when": "before" (default: the request is not handled at all; a delayed one is handled once the delay
//   is over), "after" (it is handled, a write takes effect, and its answer is replaced or delayed) or
//   "either" (at random). A cut is always "after".
// - "limit": at most this many faults by the rule; a rule that has used up its limit steps aside for the
//   rules after it. Otherwise the first rule that matches a request decides.
// - "seed": of the random choices (absent: random); the same seed and order of requests give the same
//   faults.
// Each fault is one line on stderr: "corvane-backend: fault <kind> <when> <METHOD> <path>".
//
// Owned by BackendServer; `decide` runs on the HTTP server's thread only, `injected` on any thread.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <expected>
#include <optional>
#include <random>
#include <vector>

namespace corvane::backend {

enum class FaultKind { status503, status429, status500, status408, status403, cut, timeout, reset, delay };

/// What to do to one request.
struct Fault {
    FaultKind kind = FaultKind::status503;
    /// The request is handled (a write takes effect) and its answer replaced; otherwise it is not handled.
    bool after = false;
    /// How long a "timeout" holds the connection before closing it without an answer.
    int holdMs = 65'000;
    /// How long a "delay" holds the request before handling it, or its answer before sending it.
    int delayMs = 1'000;
};

/// The HTTP status of a status fault; 0 for the others.
int faultStatus(FaultKind kind);

/// One rule of a faults file.
struct FaultRule {
    enum class When { before, after, either };

    QByteArray method;  ///< empty: any
    QByteArray path;    ///< glob on the path without the query; "*" matches any run of characters, "/" included
    double share = 1.0;
    std::vector<FaultKind> faults;
    When when = When::before;
    std::optional<std::int64_t> limit;
    int holdMs = 65'000;
    int delayMs = 1'000;
};

struct FaultPlan {
    std::optional<std::uint64_t> seed;
    std::vector<FaultRule> rules;
};

/// Reads a faults file's text; fails with what is wrong in it (wrong JSON, a key of the wrong type or out
/// of range, an unknown fault or "when").
std::expected<FaultPlan, QString> parseFaultPlan(const QByteArray& json);

/// Whether `path` matches `glob`, where "*" stands for any run of characters.
bool globMatches(const QByteArray& glob, const QByteArray& path);

class FaultSwitch {
public:
    /// `file`: the faults file; it need not exist (then nothing is injected).
    explicit FaultSwitch(QString file);

    /// The fault for a request that has fully arrived, or none. Looks at the file first (one stat; it is
    /// read again whenever it changed): a file that cannot be used is reported in one log line and injects
    /// nothing until it changes. Each new version of the file starts afresh: its limits count from zero
    /// and its random sequence starts from its seed. Every fault decided is logged and counted.
    std::optional<Fault> decide(const QByteArray& method, const QByteArray& path);

    /// Faults decided so far, over every version of the file.
    std::int64_t injected() const { return m_injected.load(); }

private:
    /// What the file looked like when it was last read.
    struct Stamp {
        bool exists = false;
        std::int64_t mtimeNs = 0;
        std::int64_t ctimeNs = 0;
        std::int64_t size = 0;
        std::uint64_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };

    void refresh();
    void load(const Stamp& stamp);
    double draw();

    QString m_file;
    Stamp m_stamp;
    bool m_checked = false;
    /// The text last read, and whether it was read so soon after it was written that a change within the
    /// file system's time stamp granularity could have escaped the stamp: then the text is compared too.
    QByteArray m_text;
    bool m_racy = false;
    FaultPlan m_plan;
    std::vector<std::int64_t> m_used;  ///< injections per rule of m_plan
    std::mt19937_64 m_random;
    std::atomic<std::int64_t> m_injected{0};
};

}  // namespace corvane::backend
