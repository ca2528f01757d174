#pragma once
// A small blocking HTTP/1.1 client over plain sockets for the stand-in benchmark: one request per
// connection, the whole answer read (or counted and dropped), a deadline on everything. Sockets, not a
// client library, so that the abusive clients can do what no library would (hold a connection, send a
// head a byte at a time, stop half-way through a body). Any thread.

#include <cstdint>
#include <string>

namespace corvane::bench::standin {

struct HttpAnswer {
    int status = 0;    ///< 0: no answer before the deadline, or the connection failed
    std::string body;  ///< empty when the body was dropped
    std::int64_t bodyBytes = 0;
};

/// Sends `request` (head and body as they go on the wire) on a new connection to 127.0.0.1:`port` and
/// reads the answer until its Content-Length is complete or the server closes; `keepBody` false counts the
/// body's bytes without keeping them.
HttpAnswer exchange(int port, const std::string& request, int timeoutMs, bool keepBody = true);

/// A request head with the publishable key, an optional bearer token and the body's length.
std::string requestHead(const std::string& method, const std::string& target, const std::string& apiKey,
                        const std::string& bearer, std::int64_t contentLength, const std::string& extraHeaders = {});

/// A new non-blocking connection to 127.0.0.1:`port`, -1 on failure; the connect may still be under way
/// unless `waitMs` is given: then it waits that long at most for the connect to complete.
int openConnection(int port, int waitMs = 0);
/// Whether the server has closed (or reset) `fd`; anything it sent is read and dropped.
bool closedByServer(int fd);
/// Sends what the socket takes now of `data` from `offset`; the new offset, or -1 when the connection failed.
std::int64_t sendSome(int fd, const std::string& data, std::int64_t offset);

/// Milliseconds on a monotonic clock.
double nowMs();

}  // namespace corvane::bench::standin
