#pragma once
// A proxy in front of the local backend for fault tests: it passes every HTTP/1.1 exchange through
// unchanged, one connection upstream per client connection, and records each request ("POST /rest/…").
// Armed, it breaks the next request that matches part-way: in the request (the headers and half the body
// reach the backend) or in the answer (the headers and half the body, or half the headers of an answer
// without a body, reach the client); then it calls the
// test's hook (which kills the backend) and drops the client's connection. Or it answers the next request
// that matches itself, with a canned answer the backend never sees (a failing or unreadable settings row). Or
// it lets a hook change the backend just before it passes a write on.
// Lives on the test's thread.

#include "support/EventWaits.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace corvane::test {

class CuttingProxy : public QObject {
public:
    enum class Cut { inRequest, inAnswer };

    CuttingProxy() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = m_server.nextPendingConnection()) link(client);
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    /// Where new connections go; those already open stay with the old backend.
    void setUpstream(quint16 port) { m_upstream = port; }
    /// Breaks the next request whose method is `method` and whose target contains `target`, then calls `hook`.
    void cutNext(QByteArray method, QByteArray target, Cut where, std::function<void()> hook) {
        m_rule = Rule{std::move(method), std::move(target), where, std::move(hook)};
    }
    /// Answers the next request whose method is `method` and whose target contains `target` with `answer` (a
    /// whole HTTP answer), after letting `skip` such requests through; the backend never sees it.
    void answerNext(QByteArray method, QByteArray target, QByteArray answer, int skip = 0) {
        m_rule = Rule{std::move(method), std::move(target), Cut::inRequest, {}, std::move(answer), skip};
    }
    /// Calls `hook` just before each of the next `times` requests (negative: every one) that write (any method
    /// but GET) to a target containing `target` is passed on, as if another client's request landed first.
    void beforeWrites(QByteArray target, std::function<void()> hook, int times = 1) {
        m_before = Before{std::move(target), std::move(hook), times};
    }
    bool armed() const { return m_rule.has_value(); }
    /// Every request passed on (or cut), as "METHOD target", oldest first.
    const QList<QByteArray>& requests() const { return m_requests; }
    /// How many recorded requests start with `prefix` ("POST /storage/").
    int count(const QByteArray& prefix) const {
        int n = 0;
        for (const QByteArray& r : m_requests) n += r.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    struct Rule {
        QByteArray method;
        QByteArray target;
        Cut where;
        std::function<void()> hook;
        QByteArray answer;  ///< not empty: the canned answer given instead of passing the request on
        int skip = 0;
    };
    struct Link {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> upstream;
        QByteArray fromClient;
        QByteArray fromUpstream;
        bool cutAnswer = false;
        bool cut = false;
    };

    /// The length of the headers (with the blank line) and the body's announced length; none while the
    /// headers are incomplete.
    static std::optional<std::pair<qsizetype, qsizetype>> frame(const QByteArray& bytes) {
        const qsizetype end = bytes.indexOf("\r\n\r\n");
        if (end < 0) return std::nullopt;
        qsizetype length = 0;
        for (const QByteArray& line : bytes.left(end).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        return std::pair{end + 4, length};
    }

    void link(QTcpSocket* client) {
        auto l = std::make_shared<Link>();
        l->client = client;
        client->setParent(this);
        auto* upstream = new QTcpSocket(this);
        l->upstream = upstream;
        upstream->connectToHost(QHostAddress::LocalHost, m_upstream);
        QObject::connect(client, &QTcpSocket::readyRead, this, [this, l] { fromClient(*l); });
        QObject::connect(upstream, &QTcpSocket::readyRead, this, [this, l] { fromUpstream(*l); });
        // Either side gone takes the other with it, as a dead backend would.
        QObject::connect(client, &QTcpSocket::disconnected, this, [l] {
            if (l->upstream) l->upstream->disconnectFromHost();
        });
        QObject::connect(upstream, &QTcpSocket::disconnected, this, [l] {
            if (l->client) l->client->disconnectFromHost();
        });
        QObject::connect(upstream, &QTcpSocket::errorOccurred, this, [l] {
            if (l->client) l->client->abort();
        });
    }

    void fromClient(Link& l) {
        if (l.cut || !l.client) return;
        l.fromClient += l.client->readAll();
        while (const auto f = frame(l.fromClient)) {
            const auto [head, length] = *f;
            if (l.fromClient.size() < head + length) return;  // the body is still coming
            const QByteArray request = l.fromClient.left(head + length);
            l.fromClient.remove(0, head + length);
            const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
            m_requests.append(first.value(0) + ' ' + first.value(1));
            if (m_before && m_before->times != 0 && first.value(0) != "GET" &&
                first.value(1).contains(m_before->target)) {
                if (m_before->times > 0) --m_before->times;
                m_before->hook();
            }
            bool match = m_rule && first.value(0) == m_rule->method && first.value(1).contains(m_rule->target);
            if (match && m_rule->skip > 0) {
                --m_rule->skip;
                match = false;
            }
            if (match && !m_rule->answer.isEmpty()) {
                l.cut = true;
                l.client->write(std::exchange(m_rule, std::nullopt)->answer);
                l.client->disconnectFromHost();
                if (l.upstream) l.upstream->abort();
                return;
            }
            if (match && m_rule->where == Cut::inRequest) {
                l.upstream->write(request.left(head + length / 2));
                l.upstream->waitForBytesWritten(kPatienceMs);
                return breakLink(l);
            }
            if (match) l.cutAnswer = true;
            l.upstream->write(request);
        }
    }

    void fromUpstream(Link& l) {
        if (l.cut || !l.upstream) return;
        const QByteArray bytes = l.upstream->readAll();
        if (!l.cutAnswer) {
            if (l.client) l.client->write(bytes);
            return;
        }
        l.fromUpstream += bytes;
        const auto f = frame(l.fromUpstream);
        if (!f) return;
        // An answer without a body is cut inside its headers.
        const qsizetype half = f->second > 0 ? f->first + f->second / 2 : f->first / 2;
        if (l.fromUpstream.size() < half) return;
        l.client->write(l.fromUpstream.left(half));
        l.client->waitForBytesWritten(kPatienceMs);
        breakLink(l);
    }

    void breakLink(Link& l) {
        l.cut = true;
        const Rule rule = std::move(*m_rule);
        m_rule.reset();
        if (rule.hook) rule.hook();
        if (l.client) l.client->abort();
        if (l.upstream) l.upstream->abort();
    }

    struct Before {
        QByteArray target;
        std::function<void()> hook;
        int times = 1;
    };

    QTcpServer m_server;
    quint16 m_upstream = 0;
    std::optional<Rule> m_rule;
    std::optional<Before> m_before;
    QList<QByteArray> m_requests;
};

}  // namespace corvane::test
