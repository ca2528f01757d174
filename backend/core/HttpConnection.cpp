#include "core/HttpConnection.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace corvane::backend {
namespace {

/// Read off the socket at most this much at a time.
constexpr qint64 kReadBytes = 256 * 1024;
constexpr qsizetype kMaxChunkLineBytes = 4 * 1024;
constexpr std::int64_t kMaxTrailerBytes = 16 * 1024;
/// How long the rest of a refused body is read and dropped before the connection closes.
constexpr int kDrainMilliseconds = 5000;
/// A streamed answer is read in pieces of this size, the next one once the client holds less than this
/// much unread.
constexpr std::int64_t kPieceBytes = 256 * 1024;
constexpr qint64 kStreamLowWater = 256 * 1024;
constexpr qint64 kNever = std::numeric_limits<qint64>::max();

QByteArray reasonPhrase(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 415:
            return "Unsupported Media Type";
        case 422:
            return "Unprocessable Entity";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return status < 400 ? "OK" : "Error";
    }
}

QString sizeText(std::int64_t bytes) {
    if (bytes >= kMiB && bytes % kMiB == 0) return QStringLiteral("%1 MiB").arg(bytes / kMiB);
    if (bytes >= kKiB && bytes % kKiB == 0) return QStringLiteral("%1 KiB").arg(bytes / kKiB);
    return QStringLiteral("%1 bytes").arg(bytes);
}

bool isTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

bool isToken(const QByteArray& text) { return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar); }

/// A decimal length of at most 15 digits (below 10^15 bytes), or none.
std::optional<std::int64_t> decimalLength(const QByteArray& text) {
    if (text.isEmpty() || text.size() > 15) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

/// A chunk size: hexadecimal digits (at most 12), optionally followed by extensions after ";".
std::optional<std::int64_t> chunkLength(const QByteArray& line) {
    const qsizetype extensions = line.indexOf(';');
    const QByteArray digits = (extensions < 0 ? line : line.left(extensions)).trimmed();
    if (digits.isEmpty() || digits.size() > 12) return std::nullopt;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok, 16);
    if (!ok || value < 0 || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(uchar(c)); }))
        return std::nullopt;
    return value;
}

/// The origin-form path and query of a request target, also of an absolute-form one; none when it is neither.
std::optional<QByteArray> originForm(const QByteArray& target) {
    if (target.startsWith('/')) return target;
    const qsizetype scheme = target.indexOf("://");
    if (scheme <= 0) return std::nullopt;
    const qsizetype path = target.indexOf('/', scheme + 3);
    return path < 0 ? QByteArray("/") : target.mid(path);
}

}  // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, HttpServer& server, quint64 id)
    : QObject(&server), m_socket(socket), m_server(server), m_id(id) {
    socket->setParent(this);
    // The socket takes no more off the network than a phase will look at, so that a client sending
    // faster than its request is handled is held back by TCP instead of filling memory.
    socket->setReadBufferSize(kReadBytes);
    m_server.add(this);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readAvailable);
    connect(socket, &QTcpSocket::bytesWritten, this, &HttpConnection::written);
    connect(socket, &QTcpSocket::disconnected, this, &HttpConnection::finished);
    setPhase(Phase::head);
    if (socket->state() != QAbstractSocket::ConnectedState)
        finished();
    else
        readAvailable();
}

HttpConnection::~HttpConnection() {
    m_socket->disconnect(this);
    if (!m_finished) m_server.remove(this);
}

bool HttpConnection::readingBody() const {
    return m_phase == Phase::body || m_phase == Phase::chunkSize || m_phase == Phase::chunkData ||
           m_phase == Phase::chunkEnd || m_phase == Phase::trailers;
}

void HttpConnection::setPhase(Phase phase) {
    m_phase = phase;
    // A connection still sending its last answer is not idle yet: it may make room only once that is out.
    m_server.setWaiting(this, phase == Phase::head && m_socket->bytesToWrite() == 0);
    const HttpLimits& limits = m_server.limits();
    const qint64 now = m_server.now();
    if (phase == Phase::head) {
        m_headBegun = false;
        m_deadline = now + limits.idleTimeoutMs;
    } else if (readingBody()) {
        // A body's window runs on from one chunk to the next.
        if (m_deadline == kNever) {
            m_windowBytes = 0;
            m_deadline = now + limits.bodyWindowMs;
        }
    } else if (phase == Phase::handling || phase == Phase::holding) {
        m_deadline = kNever;
    } else if (phase == Phase::draining) {
        m_deadline = now + kDrainMilliseconds;
    } else {  // streaming, closing
        m_deadline = now + limits.writeTimeoutMs;
    }
}

void HttpConnection::deadlinePassed(qint64 now) {
    if (m_phase == Phase::head) {
        // Nothing of a next request yet: closed without a word, as kept-alive connections are.
        if (!m_headBegun) return evict();
        return refuse(408, "Request Timeout", QStringLiteral("The request head did not arrive in time."));
    }
    if (readingBody()) {
        if (m_windowBytes < m_server.limits().minBodyBytes)
            return refuse(408, "Request Timeout", QStringLiteral("The request body arrives too slowly."));
        m_windowBytes = 0;
        m_deadline = now + m_server.limits().bodyWindowMs;
        return;
    }
    if (m_phase == Phase::draining || m_phase == Phase::holding) return closeConnection();
    if (m_phase == Phase::streaming || m_phase == Phase::closing) return evict();
}

void HttpConnection::evict() {
    m_socket->abort();
    finished();
}

void HttpConnection::finished() {
    if (m_finished) return;
    m_finished = true;
    m_deadline = kNever;
    m_server.remove(this);
    m_stream.reset();
    m_spoolFile.reset();
    m_spool.reset();
    deleteLater();
}

void HttpConnection::readAvailable() {
    while (!m_finished) {
        if (m_phase == Phase::draining) return drain();
        if (m_phase == Phase::handling || m_phase == Phase::streaming || m_phase == Phase::holding ||
            m_phase == Phase::closing)
            return;
        if (step()) continue;
        const qint64 room = kReadBytes - m_input.size();
        if (room <= 0 || m_socket->bytesAvailable() <= 0) return;
        const QByteArray read = m_socket->read(room);
        m_windowBytes += read.size();
        m_input += read;
        if (m_phase == Phase::head && !m_headBegun && !m_input.isEmpty()) {
            m_headBegun = true;
            m_deadline = m_server.now() + m_server.limits().headTimeoutMs;
        }
    }
}

bool HttpConnection::step() {
    switch (m_phase) {
        case Phase::head:
            return readHead();
        case Phase::body:
        case Phase::chunkData:
            return readBody();
        case Phase::chunkSize:
            return readChunkSize();
        case Phase::chunkEnd:
            return readChunkEnd();
        case Phase::trailers:
            return readTrailers();
        case Phase::handling:
        case Phase::streaming:
        case Phase::draining:
        case Phase::holding:
        case Phase::closing:
            return false;
    }
    return false;
}

bool HttpConnection::readHead() {
    // Empty lines before a request line are allowed (some clients send one after a body).
    while (m_input.startsWith("\r\n")) m_input.remove(0, 2);
    const qsizetype end = m_input.indexOf("\r\n\r\n");
    if (end < 0 && m_input.size() < kMaxHeadBytes) return false;
    if (end < 0 || end > kMaxHeadBytes) {
        refuse(431, "Request Header Fields Too Large",
               QStringLiteral("The request line and headers are larger than %1.").arg(sizeText(kMaxHeadBytes)));
        return true;
    }
    // Every line of the head with its line end; the split leaves an empty piece after the last one.
    QList<QByteArray> lines = m_input.left(end + 2).split('\n');
    lines.removeLast();
    m_input.remove(0, end + 4);
    const auto badRequest = [this] {
        refuse(400, "Bad Request", QStringLiteral("The request is not valid HTTP/1.1."));
        return true;
    };

    for (QByteArray& line : lines) {
        if (!line.endsWith('\r')) return badRequest();
        line.chop(1);
    }
    const QList<QByteArray> requestLine = lines.first().split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0])) return badRequest();
    const QByteArray& version = requestLine[2];
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        if (!version.startsWith("HTTP/")) return badRequest();
        refuse(505, "HTTP Version Not Supported", QStringLiteral("Only HTTP/1.1 and HTTP/1.0 are served."));
        return true;
    }
    const auto target = originForm(requestLine[1]);
    if (!target) return badRequest();

    std::map<QByteArray, QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).toLower();
        if (colon <= 0 || !isToken(name)) return badRequest();  // also a folded continuation line
        const QByteArray value = line.mid(colon + 1).trimmed();
        auto [it, added] = headers.try_emplace(name, value);
        if (added) continue;
        // Two lengths that differ could frame the body two ways; a repeated equal one is harmless.
        if (name == "content-length" && it->second != value) return badRequest();
        if (name != "content-length") it->second += ", " + value;
    }
    m_request = Request::make(requestLine[0], *target, std::move(headers));
    m_request.peer = m_socket->peerAddress().toString();

    const QByteArray connection = m_request.header("connection").toLower();
    m_keepAlive = version == "HTTP/1.1" ? !connection.contains("close") : connection.contains("keep-alive");
    const QByteArray coding = m_request.header("transfer-encoding").toLower();
    const QByteArray length = m_request.header("content-length");
    const bool expectsContinue = m_request.header("expect").toLower() == "100-continue";
    if (!coding.isEmpty()) {
        if (!length.isEmpty()) return badRequest();
        if (coding != "chunked") {
            refuse(501, "Not Implemented", QStringLiteral("Only the chunked transfer coding is understood."));
            return true;
        }
        startBody(true, 0, expectsContinue);
        return true;
    }
    const auto declared = length.isEmpty() ? std::optional<std::int64_t>(0) : decimalLength(length);
    if (!declared) return badRequest();
    startBody(false, *declared, expectsContinue);
    return true;
}

void HttpConnection::startBody(bool chunked, std::int64_t declared, bool expectsContinue) {
    m_bodyPolicy = m_server.policyFor(m_request);
    m_received = 0;
    m_remaining = declared;
    if (declared > m_bodyPolicy.maxBytes) {
        // Refused on its declared length alone: nothing of it is read into memory or onto disk. A client
        // that waits for "100 Continue" sends none of it.
        refuseTooLarge(expectsContinue ? 0 : declared);
        return;
    }
    const bool hasBody = chunked || declared > 0;
    if (hasBody && m_bodyPolicy.toDisk) {
        m_spool = m_server.openSpool();
        if (m_spool) {
            m_spoolFile = std::make_unique<QFile>(m_spool->path());
            if (!m_spoolFile->open(QIODevice::WriteOnly)) m_spool.reset();
        }
        if (!m_spool) {
            refuse(503, "Service Unavailable", QStringLiteral("Too many uploads are under way; try again shortly."),
                   true, {{"Retry-After", "1"}});
            return;
        }
    }
    if (hasBody && expectsContinue) m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    m_deadline = kNever;  // a new body window
    setPhase(chunked ? Phase::chunkSize : Phase::body);
    if (!hasBody) finishRequest();
}

bool HttpConnection::keep(const QByteArray& bytes) {
    m_received += bytes.size();
    if (!m_spoolFile) {
        m_request.body += bytes;
        return true;
    }
    if (m_spoolFile->write(bytes) == bytes.size()) return true;
    refuse(500, "Internal Server Error", QStringLiteral("The upload cannot be stored."));
    return false;
}

bool HttpConnection::readBody() {
    if (m_input.isEmpty()) return false;
    const qsizetype take = qsizetype(std::min<std::int64_t>(m_remaining, m_input.size()));
    const QByteArray bytes = m_input.left(take);
    m_input.remove(0, take);
    m_remaining -= take;
    if (!keep(bytes)) return true;
    if (m_remaining > 0) return true;
    if (m_phase == Phase::chunkData)
        setPhase(Phase::chunkEnd);
    else
        finishRequest();
    return true;
}

bool HttpConnection::readChunkSize() {
    const qsizetype end = m_input.indexOf("\r\n");
    if (end < 0) {
        if (m_input.size() <= kMaxChunkLineBytes) return false;
        refuse(400, "Bad Request", QStringLiteral("A chunk size line is too long."));
        return true;
    }
    const auto size = chunkLength(m_input.left(end));
    m_input.remove(0, end + 2);
    if (!size) {
        refuse(400, "Bad Request", QStringLiteral("A chunk size is not valid."));
        return true;
    }
    if (*size == 0) {
        m_trailerBytes = 0;
        setPhase(Phase::trailers);
        return true;
    }
    if (*size > m_bodyPolicy.maxBytes - m_received) {
        refuseTooLarge(-1);
        return true;
    }
    m_remaining = *size;
    setPhase(Phase::chunkData);
    return true;
}

bool HttpConnection::readChunkEnd() {
    if (m_input.size() < 2) return false;
    if (!m_input.startsWith("\r\n")) {
        refuse(400, "Bad Request", QStringLiteral("A chunk does not end where its size says."));
        return true;
    }
    m_input.remove(0, 2);
    setPhase(Phase::chunkSize);
    return true;
}

bool HttpConnection::readTrailers() {
    const qsizetype end = m_input.indexOf("\r\n");
    if (end < 0) {
        if (m_trailerBytes + m_input.size() <= kMaxTrailerBytes) return false;
        refuse(431, "Request Header Fields Too Large", QStringLiteral("The trailer fields are too large."));
        return true;
    }
    m_trailerBytes += end + 2;
    m_input.remove(0, end + 2);
    if (m_trailerBytes > kMaxTrailerBytes) {
        refuse(431, "Request Header Fields Too Large", QStringLiteral("The trailer fields are too large."));
        return true;
    }
    if (end == 0) finishRequest();  // the empty line after the trailer fields (trailers are not used)
    return true;
}

void HttpConnection::finishRequest() {
    if (m_spoolFile) {
        m_spoolFile->close();
        m_spoolFile.reset();
        m_request.bodyFile = m_spool->path();
        m_request.bodyKeeper = std::move(m_spool);
    }
    m_method = m_request.method;
    setPhase(Phase::handling);
    m_fault = m_server.faultFor(m_request);
    if (m_fault && !m_fault->after) {
        const Fault fault = *std::exchange(m_fault, std::nullopt);
        if (fault.kind == FaultKind::delay) return later(fault.delayMs, [this] { dispatch(); });
        m_request = Request();  // never handled: nothing of it is stored, its spooled body goes now
        return inject(fault, nullptr);
    }
    dispatch();
}

void HttpConnection::dispatch() {
    m_server.dispatch(*this, std::move(m_request), m_bodyPolicy.lane);
    m_request = Request();
}

void HttpConnection::later(int delayMs, std::function<void()> then) {
    // Waits on the event loop, not on a worker, in the handling phase: nothing more is read from the client
    // and no deadline runs out meanwhile. A connection that closes first takes the timer with it.
    QTimer::singleShot(delayMs, this, [this, then = std::move(then)] {
        if (!m_finished) then();
    });
}

void HttpConnection::answer(const Response& response) {
    if (m_phase != Phase::handling) return;
    if (m_fault) {
        const Fault fault = *std::exchange(m_fault, std::nullopt);
        if (fault.kind == FaultKind::delay) return later(fault.delayMs, [this, response] { deliver(response); });
        return inject(fault, &response);
    }
    deliver(response);
}

void HttpConnection::deliver(const Response& response, bool cut) {
    // A cut answer looks like the real one as long as it lasts: its head promises the whole body.
    const bool close = !m_keepAlive || cut;
    const bool headOnly = m_method == "HEAD";
    const std::int64_t size = response.stream ? response.stream->size() : response.body.size();
    const std::int64_t end = cut ? size / 2 : size;
    send(response, close && !cut, headOnly, end);
    if (response.stream && !headOnly && end > 0) {
        m_stream = response.stream;
        m_streamed = 0;
        m_streamEnd = end;
        m_closeAfterStream = close;
        setPhase(Phase::streaming);
        return pump();
    }
    nextRequest(close);
}

void HttpConnection::inject(const Fault& fault, const Response* real) {
    switch (fault.kind) {
        case FaultKind::cut:
            // Only ever decided for a request that is handled first (FaultSwitch::decide).
            if (real) return deliver(*real, true);
            return evict();
        case FaultKind::timeout:
            // Held here on the event loop, not on a worker: the sweep closes it when the hold is over.
            setPhase(Phase::holding);
            m_deadline = m_server.now() + fault.holdMs;
            return;
        case FaultKind::reset: {
            // No lingering: closing sends a reset instead of an orderly end.
            const linger none{1, 0};
            ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &none, sizeof none);
            return evict();
        }
        default:
            break;
    }
    const int status = faultStatus(fault.kind);
    Response response = Response::bytes(
        status, "application/json",
        R"({"statusCode":")" + QByteArray::number(status) + R"(","error":"fault","message":"Injected fault"})");
    if (status == 429 || status == 503) response.headers.append({QByteArray("Retry-After"), QByteArray("1")});
    deliver(response);
}

void HttpConnection::nextRequest(bool close) {
    if (close) return closeConnection();
    setPhase(Phase::head);
    readAvailable();  // a request the client sent before this answer
}

void HttpConnection::pump() {
    if (m_phase != Phase::streaming || m_fetching) return;
    if (m_streamed >= m_streamEnd) {
        m_stream.reset();
        return nextRequest(m_closeAfterStream);
    }
    if (m_socket->bytesToWrite() > kStreamLowWater) return;  // on again when the client has read some
    m_fetching = true;
    m_server.fetch(*this, m_stream, m_streamed, std::min(kPieceBytes, m_streamEnd - m_streamed));
}

void HttpConnection::pieceArrived(const std::optional<QByteArray>& piece) {
    m_fetching = false;
    if (m_phase != Phase::streaming) return;
    if (!piece || piece->isEmpty()) return evict();
    m_socket->write(*piece);
    m_streamed += piece->size();
    pump();
}

void HttpConnection::written() {
    if (m_phase == Phase::head && !m_headBegun && m_socket->bytesToWrite() == 0) return setPhase(Phase::head);
    if (m_phase != Phase::streaming && m_phase != Phase::closing) return;
    m_deadline = m_server.now() + m_server.limits().writeTimeoutMs;
    if (m_phase == Phase::streaming) pump();
}

void HttpConnection::refuseTooLarge(std::int64_t stillExpected) {
    m_drainLeft = stillExpected;
    refuse(413, "Payload Too Large",
           QStringLiteral("The request body is larger than the %1 this route accepts.")
               .arg(sizeText(m_bodyPolicy.maxBytes)),
           true);
}

void HttpConnection::refuse(int status, const char* error, const QString& message, bool drainRest,
                            const QList<std::pair<QByteArray, QByteArray>>& headers) {
    m_spoolFile.reset();
    m_spool.reset();
    Response response = Response::json(status, QJsonObject{{QStringLiteral("statusCode"), QString::number(status)},
                                                           {QStringLiteral("error"), QString::fromLatin1(error)},
                                                           {QStringLiteral("message"), message}});
    response.headers = headers;
    send(response, true);
    if (!drainRest || m_drainLeft == 0) return closeConnection();
    setPhase(Phase::draining);
    drain();
}

void HttpConnection::drain() {
    const qint64 dropped = m_input.size() + m_socket->skip(m_socket->bytesAvailable());
    m_input.clear();
    if (m_drainLeft < 0) return;
    m_drainLeft -= std::min<std::int64_t>(dropped, m_drainLeft);
    if (m_drainLeft == 0) closeConnection();
}

void HttpConnection::send(const Response& response, bool close, bool headOnly, std::int64_t bodyBytes) {
    const bool bodyless = response.status == 204;
    const std::int64_t length = response.stream ? response.stream->size() : response.body.size();
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    // Clients keep their dates on the server's clock, which every answer states.
    out += "Date: " + m_server.dateField() + "\r\n";
    if (!response.contentType.isEmpty()) out += "Content-Type: " + response.contentType + "\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    if (!bodyless) out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    if (close) out += "Connection: close\r\n";
    out += "\r\n";
    if (!bodyless && !headOnly && !response.stream)
        out += bodyBytes < 0 ? response.body : response.body.left(qsizetype(bodyBytes));
    m_socket->write(out);
}

void HttpConnection::closeConnection() {
    if (m_finished) return;
    m_input.clear();
    setPhase(Phase::closing);
    m_socket->disconnectFromHost();  // once what was written has gone out; `finished` follows
}

}  // namespace corvane::backend
