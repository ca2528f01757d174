#pragma once
// How long the HTTP server waits for a client, how many connections it keeps open and how many workers
// handle requests. A plain value; the defaults suit the running program, tests shorten the waits.

#include <cstdint>
#include <functional>

namespace corvane::backend {

struct HttpLimits {
    /// From the first byte of a request head to its end.
    int headTimeoutMs = 10'000;
    /// A connection with no request begun: a new one, or one kept alive after an answer.
    int idleTimeoutMs = 60'000;
    /// A body must bring at least `minBodyBytes` in every window of this length, or it is refused (408).
    int bodyWindowMs = 10'000;
    std::int64_t minBodyBytes = 8 * 1024;
    /// An answer the client stops reading is given up after this long without progress.
    int writeTimeoutMs = 60'000;
    /// The most connections kept open; the process's open-file limit may lower it (connectionCapacity).
    int maxConnections = 4096;
    /// Threads handling requests, and of those the ones that hash passwords (a lane of their own).
    int workers = 8;
    int hashingWorkers = 2;
    /// Milliseconds on the monotonic clock the waits above are measured on, called on the server's thread; empty:
    /// the process's own. A test gives its own, so that no load on the machine makes its clients late.
    std::function<std::int64_t()> clockMs;
};

/// How many connections and bodies spooled to disk may be open at once under an open-file limit: each
/// connection holds one file, a spooled body one more, and a reserve stays free for the database, the
/// workers and the process itself, so that accepting a connection never fails for want of a file.
struct ConnectionCapacity {
    int connections = 0;
    int spooledBodies = 0;
};
ConnectionCapacity connectionCapacity(std::int64_t openFileLimit, int maxConnections);

/// The soft open-file limit of this process.
std::int64_t openFileLimit();

}  // namespace corvane::backend
