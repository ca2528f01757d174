#pragma once
// Ends a worker's waiting on the network from another thread, for an owner that is going away or a person who
// cancelled: the wait under way (a request in flight, a sign-in being renewed) ends at once, and every later
// request fails without being sent. Shared by the owner, which pulls it, and the worker's thread, which waits
// through it; thread-safe. With it, `sendAndWait` sends one request from a thread that has no event loop of
// its own running.

#include "services/BackendRequest.h"

#include <QMutex>
#include <QString>

class QEventLoop;
class QNetworkAccessManager;

namespace corvane::services {

class TransferStop {
public:
    /// `why` is what the failures of the requests it ends say; empty: that the application is closing.
    void stop(const QString& why = {});
    bool stopped() const;
    QString why() const;
    /// Runs `loop` on the calling thread until it quits or `stop` is called (at once when it already was).
    void wait(QEventLoop& loop);

private:
    mutable QMutex m_mutex;
    bool m_stopped = false;
    QString m_why;
    QEventLoop* m_waiting = nullptr;
};

/// Sends `request` on `network` (which lives on the calling thread) and waits for the whole answer in a loop of
/// the calling thread, which `stop` (when given) ends: the request is then aborted and its answer is a transport
/// failure told with `stop->why()`. A stop pulled before sends nothing.
BackendReply sendAndWait(QNetworkAccessManager& network, const BackendConfig& config, const BackendRequest& request,
                         TransferStop* stop = nullptr);

}  // namespace corvane::services
