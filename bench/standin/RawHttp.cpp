#include "RawHttp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace corvane::bench::standin {

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int openConnection(int port, int waitMs) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) {
            ::close(fd);
            return -1;
        }
        pollfd p{fd, POLLOUT, 0};
        if (waitMs > 0) ::poll(&p, 1, waitMs);
    }
    return fd;
}

bool closedByServer(int fd) {
    char sink[65536];
    for (;;) {
        const ssize_t n = ::recv(fd, sink, sizeof sink, MSG_DONTWAIT);
        if (n > 0) continue;
        if (n == 0) return true;
        return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINPROGRESS && errno != ENOTCONN;
    }
}

std::int64_t sendSome(int fd, const std::string& data, std::int64_t offset) {
    while (offset < std::int64_t(data.size())) {
        const ssize_t n = ::send(fd, data.data() + offset, data.size() - size_t(offset), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            offset += n;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN)) return offset;
        return -1;
    }
    return offset;
}

std::string requestHead(const std::string& method, const std::string& target, const std::string& apiKey,
                        const std::string& bearer, std::int64_t contentLength, const std::string& extraHeaders) {
    std::string head = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + apiKey + "\r\n";
    if (!bearer.empty()) head += "Authorization: Bearer " + bearer + "\r\n";
    if (contentLength > 0 || method == "POST" || method == "PUT")
        head += "Content-Length: " + std::to_string(contentLength) + "\r\n";
    return head + extraHeaders + "Connection: close\r\n\r\n";
}

namespace {

/// Waits until `fd` is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, double deadline) {
    const double left = deadline - nowMs();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, int(left) + 1) > 0;
}

}  // namespace

HttpAnswer exchange(int port, const std::string& request, int timeoutMs, bool keepBody) {
    HttpAnswer answer;
    const double deadline = nowMs() + timeoutMs;
    const int fd = openConnection(port);
    if (fd < 0) return answer;
    std::int64_t sent = 0;
    while (sent < std::int64_t(request.size())) {
        if (!waitFor(fd, POLLOUT, deadline) || (sent = sendSome(fd, request, sent)) < 0) {
            ::close(fd);
            return answer;
        }
    }
    std::string head;
    std::int64_t length = -1;
    bool headDone = false;
    char buffer[256 * 1024];
    for (;;) {
        if (!waitFor(fd, POLLIN, deadline)) break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) break;
        std::size_t at = 0;
        if (!headDone) {
            head.append(buffer, size_t(n));
            const std::size_t end = head.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            headDone = true;
            if (head.size() > 12) answer.status = std::atoi(head.c_str() + 9);
            std::string lower = head.substr(0, end);
            for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            const std::size_t field = lower.find("\r\ncontent-length:");
            if (field != std::string::npos) length = std::atoll(lower.c_str() + field + 17);
            at = size_t(n) - (head.size() - end - 4);
        }
        answer.bodyBytes += n - std::int64_t(at);
        if (keepBody) answer.body.append(buffer + at, size_t(n) - at);
        if (length >= 0 && answer.bodyBytes >= length) break;
    }
    ::close(fd);
    if (!headDone || (length >= 0 && answer.bodyBytes < length)) answer.status = 0;
    return answer;
}

}  // namespace corvane::bench::standin
