/*
 * Lets one thread cut short another's blocking network wait. The stop flag, its reason and the
 * pointer to the waiting loop share one mutex. `sendAndWait` checks the flag before sending, and
 * `wait` checks it again before blocking.
 */
#include "services/TransferStop.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QNetworkReply>

#include <memory>

namespace corvane::services {

void TransferStop::stop(const QString& why) {
    QMutexLocker lock(&m_mutex);
    // The first reason stays; later calls don't replace it.
    if (!m_stopped) m_why = why;
    m_stopped = true;
    // Queued to the loop's own thread; a loop that has already returned is gone, and so is the call.
    if (m_waiting) QMetaObject::invokeMethod(m_waiting, &QEventLoop::quit, Qt::QueuedConnection);
}

bool TransferStop::stopped() const {
    QMutexLocker lock(&m_mutex);
    return m_stopped;
}

QString TransferStop::why() const {
    QMutexLocker lock(&m_mutex);
    return m_why.isEmpty() ? QStringLiteral("Sync stopped: Corvane View is closing") : m_why;
}

void TransferStop::wait(QEventLoop& loop) {
    {
        QMutexLocker lock(&m_mutex);
        // Checked under the same lock that registers the loop, so a stop is either seen here or
        // finds the loop.
        if (m_stopped) return;
        m_waiting = &loop;
    }
    // Runs unlocked, or `stop` would block; a quit queued just before this is delivered once the
    // loop runs.
    loop.exec();
    QMutexLocker lock(&m_mutex);
    m_waiting = nullptr;
}

BackendReply sendAndWait(QNetworkAccessManager& network, const BackendConfig& config, const BackendRequest& request,
                         TransferStop* stop) {
    if (stop && stop->stopped()) {
        BackendReply stopped;
        stopped.transportError = stop->why();
        return stopped;
    }
    std::unique_ptr<QNetworkReply> reply(startRequest(network, config, request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply already finished will not signal again, so the loop is skipped.
    if (!reply->isFinished()) {
        if (stop)
            stop->wait(loop);
        else
            loop.exec();
    }
    stopReply(*reply, stop ? stop->why() : QString());
    return readReply(*reply);
}

}  // namespace corvane::services
