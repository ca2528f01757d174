#pragma once
// An HTTP server for tests of slow, huge and endless answers. It runs on a thread of its own, so it goes on
// sending while the test's thread is blocked (in a destructor that waits, say). Each request gets the answer
// its route gives: the head at once, then the body `chunk` bytes at a time, one chunk every `interval` (as
// fast as the connection takes them when zero), made up as it goes, so an endless or 500 MB body costs no
// memory here. It counts the body bytes it sent, the connections the client closed before their body ended
// and the answers still open. Header-only, like ScriptedServer; its counters may be read from any thread.

#include <QByteArray>
#include <QHostAddress>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <functional>
#include <memory>

namespace corvane::test {

class TricklingServer {
public:
    struct Answer {
        int status = 200;
        QByteArray contentType = "application/octet-stream";
        /// The body: `prefix`, then `filler` repeated, then `suffix`, `length` bytes in all; negative: `prefix`
        /// then `filler` for ever (sent without a length, the connection closing the answer).
        QByteArray prefix;
        QByteArray filler = "0123456789abcdef";
        QByteArray suffix;
        qint64 length = -1;
        qint64 chunk = 1024;
        std::chrono::milliseconds interval{0};
    };
    using Route = std::function<Answer(const QByteArray& method, const QByteArray& target)>;

    explicit TricklingServer(Route route) : m_route(std::move(route)) {
        QSemaphore listening;
        m_context->moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(m_context.get(), [this, &listening] {
            m_server = new QTcpServer(m_context.get());
            m_server->listen(QHostAddress::LocalHost, 0);
            m_port = m_server->serverPort();
            QObject::connect(m_server, &QTcpServer::newConnection, m_context.get(), [this] {
                while (QTcpSocket* socket = m_server->nextPendingConnection()) accept(socket);
            });
            listening.release();
        });
        listening.acquire();
    }
    ~TricklingServer() {
        QObject* context = m_context.release();
        QMetaObject::invokeMethod(
            context, [context] { delete context; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    quint16 port() const { return m_port; }
    /// Body bytes written to every connection so far.
    qint64 bodyBytesSent() const { return m_sent; }
    /// Connections the client closed before their body had all been sent.
    int hangUps() const { return m_hangUps; }
    /// Answers begun whose connection has not ended yet, by either side.
    int answersOpen() const { return m_open; }
    int requests() const { return m_requests; }

private:
    struct Exchange {
        Answer answer;
        qint64 sent = 0;  ///< body bytes written
        bool done = false;
        bool closed = false;
    };

    void accept(QTcpSocket* socket) {
        socket->setParent(m_context.get());
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0 || socket->property("answering").toBool()) return;
            qsizetype length = 0;
            for (const QByteArray& line : buffer->left(end).split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
                    length = line.mid(colon + 1).trimmed().toLongLong();
            }
            if (buffer->size() < end + 4 + length) return;  // the request body is still coming
            const QList<QByteArray> first = buffer->left(buffer->indexOf("\r\n")).split(' ');
            socket->setProperty("answering", true);
            ++m_requests;
            answer(socket, m_route(first.value(0), first.value(1)));
        });
    }

    void answer(QTcpSocket* socket, Answer answer) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) +
                          " Status\r\nContent-Type: " + answer.contentType + "\r\nConnection: close\r\n";
        if (answer.length >= 0) head += "Content-Length: " + QByteArray::number(answer.length) + "\r\n";
        socket->write(head + "\r\n");
        auto exchange = std::make_shared<Exchange>();
        exchange->answer = std::move(answer);
        auto* pace = new QTimer(socket);
        ++m_open;
        // The client hanging up shows as a disconnection or, while a write is under way, as an error.
        const auto end = [this, socket, exchange, pace] {
            if (exchange->closed) return;
            exchange->closed = true;
            pace->stop();
            if (!exchange->done) ++m_hangUps;
            --m_open;
            socket->deleteLater();
        };
        QObject::connect(socket, &QTcpSocket::disconnected, socket, end);
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket, end);
        pace->setInterval(exchange->answer.interval);
        QObject::connect(pace, &QTimer::timeout, socket, [this, socket, exchange, pace] {
            if (socket->state() != QAbstractSocket::ConnectedState) return;
            // At full speed, only as much as the connection takes: a fast body never piles up here.
            if (socket->bytesToWrite() > 256 * 1024) return;
            const QByteArray piece = next(*exchange);
            const qint64 written = piece.isEmpty() ? 0 : socket->write(piece);
            if (written > 0) {
                exchange->sent += written;
                m_sent += written;
            }
            const Answer& a = exchange->answer;
            if (a.length >= 0 && exchange->sent >= a.length) {
                exchange->done = true;
                pace->stop();
                socket->disconnectFromHost();
            }
        });
        pace->start();
    }

    /// The next chunk of the body.
    static QByteArray next(const Exchange& e) {
        const Answer& a = e.answer;
        const qint64 end = a.length >= 0 ? std::min(e.sent + a.chunk, a.length) : e.sent + a.chunk;
        const qint64 suffixAt = a.length >= 0 ? a.length - a.suffix.size() : std::numeric_limits<qint64>::max();
        QByteArray out;
        out.reserve(end - e.sent);
        for (qint64 at = e.sent; at < end;) {
            if (at < a.prefix.size()) {
                const qint64 n = std::min<qint64>(a.prefix.size() - at, end - at);
                out += a.prefix.mid(at, n);
                at += n;
            } else if (at >= suffixAt) {
                out += a.suffix.mid(at - suffixAt, end - at);
                at = end;
            } else {
                const qint64 offset = (at - a.prefix.size()) % a.filler.size();
                const qint64 n = std::min({a.filler.size() - offset, end - at, suffixAt - at});
                out += a.filler.mid(offset, n);
                at += n;
            }
        }
        return out;
    }

    Route m_route;
    QThread m_thread;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    std::atomic<qint64> m_sent{0};
    std::atomic<int> m_hangUps{0};
    std::atomic<int> m_requests{0};
    std::atomic<int> m_open{0};
};

}  // namespace corvane::test
