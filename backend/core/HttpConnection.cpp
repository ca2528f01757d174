#include "core/HttpConnection.h"

#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTimer>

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
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 422:
            return "Unprocessable Entity";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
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

HttpConnection::HttpConnection(QTcpSocket* socket, HttpServer::Handler handler, HttpServer::PolicyFor policy,
                               QString spoolDir, QObject* parent)
    : QObject(parent),
      m_socket(socket),
      m_handler(std::move(handler)),
      m_policy(std::move(policy)),
      m_spoolDir(std::move(spoolDir)) {
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readAvailable);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    if (socket->state() != QAbstractSocket::ConnectedState) deleteLater();
    readAvailable();
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::readAvailable() {
    while (m_phase != Phase::closed) {
        if (m_phase == Phase::draining) return drain();
        if (step()) continue;
        const qint64 room = kReadBytes - m_input.size();
        if (room <= 0 || m_socket->bytesAvailable() <= 0) return;
        m_input += m_socket->read(room);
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
        case Phase::draining:
        case Phase::closed:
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
    m_bodyPolicy = m_policy(m_request);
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
        m_spooled = std::make_unique<QTemporaryFile>(m_spoolDir + QStringLiteral("/upload-XXXXXX"));
        if (!m_spooled->open()) {
            m_spooled.reset();
            refuse(500, "Internal Server Error", QStringLiteral("The upload cannot be stored."));
            return;
        }
    }
    if (hasBody && expectsContinue) m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    m_phase = chunked ? Phase::chunkSize : Phase::body;
    if (!hasBody) finishRequest();
}

bool HttpConnection::keep(const QByteArray& bytes) {
    m_received += bytes.size();
    if (!m_spooled) {
        m_request.body += bytes;
        return true;
    }
    if (m_spooled->write(bytes) == bytes.size()) return true;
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
        m_phase = Phase::chunkEnd;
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
        m_phase = Phase::trailers;
        return true;
    }
    if (*size > m_bodyPolicy.maxBytes - m_received) {
        refuseTooLarge(-1);
        return true;
    }
    m_remaining = *size;
    m_phase = Phase::chunkData;
    return true;
}

bool HttpConnection::readChunkEnd() {
    if (m_input.size() < 2) return false;
    if (!m_input.startsWith("\r\n")) {
        refuse(400, "Bad Request", QStringLiteral("A chunk does not end where its size says."));
        return true;
    }
    m_input.remove(0, 2);
    m_phase = Phase::chunkSize;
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
    if (m_spooled) {
        m_spooled->flush();
        m_request.bodyFile = m_spooled->fileName();
    }
    const Response response = m_handler(m_request);
    m_spooled.reset();  // the body's file goes as soon as the request is answered
    const bool close = !m_keepAlive;
    send(response, close, m_request.method == "HEAD");
    m_request = Request();
    if (close)
        closeConnection();
    else
        m_phase = Phase::head;
}

void HttpConnection::refuseTooLarge(std::int64_t stillExpected) {
    m_drainLeft = stillExpected;
    refuse(413, "Payload Too Large",
           QStringLiteral("The request body is larger than the %1 this route accepts.")
               .arg(sizeText(m_bodyPolicy.maxBytes)),
           true);
}

void HttpConnection::refuse(int status, const char* error, const QString& message, bool drainRest) {
    m_spooled.reset();
    send(Response::json(status, QJsonObject{{QStringLiteral("statusCode"), QString::number(status)},
                                            {QStringLiteral("error"), QString::fromLatin1(error)},
                                            {QStringLiteral("message"), message}}),
         true);
    if (!drainRest || m_drainLeft == 0) return closeConnection();
    m_phase = Phase::draining;
    QTimer::singleShot(kDrainMilliseconds, this, [this] {
        if (m_phase == Phase::draining) closeConnection();
    });
    drain();
}

void HttpConnection::drain() {
    const qint64 dropped = m_input.size() + m_socket->skip(m_socket->bytesAvailable());
    m_input.clear();
    if (m_drainLeft < 0) return;
    m_drainLeft -= std::min<std::int64_t>(dropped, m_drainLeft);
    if (m_drainLeft == 0) closeConnection();
}

void HttpConnection::send(const Response& response, bool close, bool headOnly) {
    const bool bodyless = response.status == 204;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty()) out += "Content-Type: " + response.contentType + "\r\n";
    if (!bodyless) out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    if (close) out += "Connection: close\r\n";
    out += "\r\n";
    if (!bodyless && !headOnly) out += response.body;
    m_socket->write(out);
}

void HttpConnection::closeConnection() {
    m_phase = Phase::closed;
    m_input.clear();
    m_socket->disconnectFromHost();
}

}  // namespace corvane::backend
