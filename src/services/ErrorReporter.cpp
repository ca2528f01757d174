/*
 * Builds the JSON row of a report on the calling thread and queues its bytes to a worker object
 * that posts them from the reporter's own thread. The worker is reached only through calls queued
 * to that thread, which run in order, so its members need no lock. One mutex guards the shared
 * reporter and the flag that makes its stop final; reportError holds it while queuing.
 */
#include "services/ErrorReporter.h"

#include "model/Json.h"
#include "services/BackendRequest.h"
#include "services/TextRules.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSysInfo>

#include <mutex>

namespace corvane::services {

/// Lives on the reporter's thread; sends each row and drops whatever comes back.
class ErrorReporter::Worker : public QObject {
public:
    explicit Worker(BackendConfig config) : m_config(std::move(config)) {}

    void send(const QByteArray& body) {
        // Made on the first send, since a network manager must be used on the thread it lives on
        // and the constructor runs on the creator's thread.
        if (!m_network) m_network = new QNetworkAccessManager(this);
        BackendRequest request;
        request.method = "POST";
        request.url = tableUrl(m_config, QStringLiteral("rest/v1/app_errors"));
        request.bearer = m_config.publishableKey;  // never the user's token
        request.contentType = "application/json";
        request.prefer = "return=minimal";
        request.body = body;
        QNetworkReply* reply = startRequest(*m_network, m_config, request);
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }

private:
    BackendConfig m_config;
    QNetworkAccessManager* m_network = nullptr;
};

ErrorReporter::ErrorReporter(BackendConfig config, AppIdentity identity) : m_identity(std::move(identity)) {
    m_thread.setObjectName(QStringLiteral("Corvane error reports"));
    m_worker = new Worker(std::move(config));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

ErrorReporter::~ErrorReporter() {
    // The worker and its network objects are deleted on their own thread, then the thread ends.
    Worker* worker = m_worker;
    // Runs behind the sends queued before it, so those have started their requests; replies still
    // open go with the network manager. It needs the thread's event loop, so quit() comes after
    // it, and it would deadlock if the destructor ran on that thread.
    QMetaObject::invokeMethod(
        worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

json::Value ErrorReporter::row(const QString& kind, const QString& message, const QString& context,
                               const AppIdentity& identity) {
    const QString host = QSysInfo::machineHostName();
    json::Value row = json::Value::object();
    row["kind"] = json::writeValue(kind);
    row["message"] = json::writeValue(firstCharacters(message, 500));
    row["context"] = json::writeValue(firstCharacters(context, 4000));
    row["app_version"] = json::writeValue(identity.versionLabel());
    row["os_version"] = json::writeValue(QSysInfo::prettyProductName());
    row["device"] = json::writeValue(host.isEmpty() ? QStringLiteral("Mac") : host);
    return row;
}

void ErrorReporter::report(const QString& kind, const QString& message, const QString& context) {
    const auto body = json::dumpText(row(kind, message, context, m_identity));
    if (!body) return;
    Worker* worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, bytes = *body] { worker->send(bytes); }, Qt::QueuedConnection);
}

namespace {

std::mutex g_sharedMutex;
ErrorReporter* g_shared = nullptr;
bool g_sharedStopped = false;

void stopShared() {
    std::lock_guard lock(g_sharedMutex);
    delete g_shared;
    g_shared = nullptr;
    // Keeps shared() from making a second reporter while the application object is being torn
    // down.
    g_sharedStopped = true;
}

}  // namespace

ErrorReporter* ErrorReporter::shared() {
    std::lock_guard lock(g_sharedMutex);
    const QCoreApplication* app = QCoreApplication::instance();
    if (!g_shared && !g_sharedStopped && app && QThread::currentThread() == app->thread()) {
        g_shared = new ErrorReporter();
        qAddPostRoutine(stopShared);
    }
    return g_shared;
}

void reportError(const QString& kind, const QString& message, const QString& context) {
    // Held while queuing, so the reporter cannot be stopped under the caller's feet.
    ErrorReporter::shared();
    // shared() has released this mutex again; calling it under the lock would deadlock, as
    // std::mutex is not recursive. Its result is not used, because the reporter may be deleted
    // between the two locks.
    std::lock_guard lock(g_sharedMutex);
    if (g_shared) g_shared->report(kind, message, context);
}

}  // namespace corvane::services
