/*
 * Runs the backend program as a child process for a test, and reads or edits the settings row and
 * stored objects of the account it signs up. start() has to succeed first, as it fills in the base
 * URL, key, row id and token that the later requests use. Faults are steered through a file: each
 * setter writes a new JSON plan in place of the one before, and the number of injected faults is
 * read back from the program's error log. The row and object requests block their caller in a
 * local event loop until the reply comes or the patience runs out.
 */
#include "SoakBackend.h"

#include "services/sync/SyncBackend.h"
#include "services/sync/SettingsMerge.h"

#include "SoakPrograms.h"
#include "model/Json.h"
#include "platform/Preferences.h"
#include "services/AuthManager.h"
#include "services/BackendRequest.h"
#include "services/TokenStore.h"
#include "support/EventWaits.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSaveFile>
#include <QTimer>

namespace corvane::test::soak {

namespace {

constexpr const char* kSoakKey = "cv_publishable_sync_soak_standin_0123456789";

/// Runs the event loop until `future` has finished; false after the suite's patience.
template <class T>
bool awaitFuture(const QFuture<T>& future) {
    // A future that has already finished returns here without an event loop, so nothing else
    // queued on the thread gets to run.
    if (future.isFinished()) return true;
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a timer still waiting when the loop is destroyed
    // never fires.
    QTimer::singleShot(kPatienceMs, &loop, &QEventLoop::quit);
    // The signal is connected before the future is set, so a future that finishes in between still
    // ends the loop.
    watcher.setFuture(future);
    loop.exec();
    // Both the finish and the timer quit the loop; only the future can tell which it was. After a
    // timeout the task itself goes on.
    return future.isFinished();
}

}  // namespace

std::expected<std::unique_ptr<SoakBackend>, QString> SoakBackend::start(const QString& folder) {
    // The constructor is private, so std::make_unique cannot reach it. From here on every early
    // return destroys the object, and its destructor ends a process that was started.
    std::unique_ptr<SoakBackend> backend(new SoakBackend);
    backend->m_folder = folder;
    backend->m_faultsFile = folder + QStringLiteral("/faults.json");
    backend->m_logFile = folder + QStringLiteral("/backend.log");
    QDir().mkpath(folder + QStringLiteral("/data"));
    // The plan without rules is on disk before the process starts, so the path handed over in the
    // environment names an existing file.
    if (!backend->writeFaults(R"({"rules":[]})"))
        return std::unexpected(QStringLiteral("cannot write the faults file"));

    QProcess& process = backend->m_process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CORVANE_BACKEND_FAULTS"), backend->m_faultsFile);
    process.setProcessEnvironment(environment);
    // The fault lines are counted from the log afterwards; a file never fills up as an unread pipe would.
    process.setStandardErrorFile(backend->m_logFile);
    // Port 0 lets the system choose a free port, so soaks running side by side do not collide. The
    // port chosen is known only from the line the program prints.
    process.start(backendProgramPath(),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                   folder + QStringLiteral("/data"), QStringLiteral("--anon-key"), QString::fromLatin1(kSoakKey)});
    if (!process.waitForStarted(kPatienceMs)) return std::unexpected(process.errorString());
    // The first line can arrive in pieces, so output is gathered until a newline. The patience
    // applies to each wait, not to their sum; a program that exits early ends the loop and fails
    // the prefix check.
    QByteArray out;
    while (!out.contains('\n') && process.waitForReadyRead(kPatienceMs)) out += process.readAllStandardOutput();
    const QByteArray prefix = "listening on ";
    if (!out.startsWith(prefix))
        return std::unexpected(QStringLiteral("the backend did not start: ") + QString::fromUtf8(out));
    // Cuts off the prefix and the line break: "listening on X\n" leaves "X".
    backend->m_config.baseUrl = QString::fromUtf8(out.mid(prefix.size()).trimmed());
    backend->m_config.publishableKey = kSoakKey;

    platform::Preferences accountPrefs(folder + QStringLiteral("/account.ini"));
    // The manager and its in-memory tokens live only for this call; just the profile id and the
    // access token are carried over.
    services::AuthManager auth(backend->m_config, std::make_unique<services::MemoryTokenStore>(), &accountPrefs);
    // A finished future says only that the sign-up was answered, so the state and the tokens are
    // checked too. The token is dereferenced below and has to be there.
    if (!awaitFuture(auth.signUp(QStringLiteral("Soak"), QStringLiteral("Studio"), QStringLiteral("soak@example.test"),
                                 QString(), QStringLiteral("soak-pass-1"))) ||
        !auth.state().isAuthenticated() || !auth.tokenStore().tokens())
        return std::unexpected(QStringLiteral("signing up on the backend failed"));
    backend->m_rowID = auth.state().profile.id;
    backend->m_token = auth.tokenStore().tokens()->accessToken.toUtf8();
    return backend;
}

SoakBackend::~SoakBackend() {
    // Killing asks nothing of the program; the wait after it lets the process be gone, and its
    // files released, before the caller goes on.
    m_process.kill();
    m_process.waitForFinished(kPatienceMs);
}

bool SoakBackend::writeFaults(const QByteArray& json) const {
    // QSaveFile writes to a temporary file and renames it on commit, so a reader finds either the
    // old plan or the new one, never half of one. If a step fails, the old plan stays.
    QSaveFile file(m_faultsFile);
    return file.open(QIODevice::WriteOnly) && file.write(json) == json.size() && file.commit();
}

// Replaces the whole plan: rules from an earlier call are gone unless passed again. Only the
// upload refusal survives, because it is rebuilt from m_refusedGlob each time.
void SoakBackend::writeRules(const QJsonArray& rules, std::optional<quint32> seed) {
    QJsonArray all;
    if (!m_refusedGlob.isEmpty())
        all.append(QJsonObject{{QStringLiteral("method"), QStringLiteral("POST")},
                               {QStringLiteral("path"), QStringLiteral("/storage/v1/object/") + m_refusedGlob},
                               {QStringLiteral("faults"), QJsonArray{QStringLiteral("403")}}});
    for (const QJsonValue& rule : rules) all.append(rule);
    QJsonObject plan{{QStringLiteral("rules"), all}};
    // The seed is widened to a signed 64-bit number, so one above the int range, such as
    // 4294967295, is written as it is and not as -1.
    if (seed) plan[QStringLiteral("seed")] = qint64(*seed);
    writeFaults(QJsonDocument(plan).toJson(QJsonDocument::Compact));
}

void SoakBackend::refuseUploads(const QString& glob) {
    m_refusedGlob = glob;
    // Writing the refusal alone drops the faults in force, so a share wanted beside it has to be
    // set after this call. An empty glob lifts the refusal.
    writeRules({});
}

void SoakBackend::setFaults(double share, quint32 seed, int holdMs) {
    // Switching off writes a plan without fault rules, yet an upload refusal set before stays in
    // it.
    if (share <= 0) return writeRules({});
    const QJsonArray kinds{QStringLiteral("503"), QStringLiteral("429"), QStringLiteral("500"), QStringLiteral("cut"),
                           QStringLiteral("timeout")};
    QJsonArray rules;
    for (const char* path : {"/rest/v1/velmoraviewer_settings", "/storage/v1/object/*"}) {
        // No method is given, so the rule covers reads and writes alike. With a share of 0.2,
        // about one request in five to the path gets one of the kinds.
        rules.append(QJsonObject{{QStringLiteral("path"), QString::fromLatin1(path)},
                                 {QStringLiteral("share"), share},
                                 {QStringLiteral("faults"), kinds},
                                 {QStringLiteral("when"), QStringLiteral("either")},
                                 {QStringLiteral("holdMs"), holdMs}});
    }
    writeRules(rules, seed);
}

void SoakBackend::failNextRowRead() {
    // The limit of 1 uses the rule up with the first read, so later reads pass without another
    // plan being written.
    writeRules({QJsonObject{{QStringLiteral("method"), QStringLiteral("GET")},
                            {QStringLiteral("path"), QStringLiteral("/rest/v1/velmoraviewer_settings")},
                            {QStringLiteral("faults"), QJsonArray{QStringLiteral("503")}},
                            {QStringLiteral("limit"), 1}}});
}

void SoakBackend::refuseRowRequests() {
    // With neither a method nor a limit, the rule holds for reads and writes until another call
    // replaces the plan.
    writeRules({QJsonObject{{QStringLiteral("path"), QStringLiteral("/rest/v1/velmoraviewer_settings")},
                            {QStringLiteral("faults"), QJsonArray{QStringLiteral("503")}}}});
}

// Counts from the start of the log on each call, so the result is a running total; the faults of
// one phase are the difference between two calls. A log that cannot be opened counts as 0.
int SoakBackend::injectedFaults() const {
    QFile log(m_logFile);
    if (!log.open(QIODevice::ReadOnly)) return 0;
    int count = 0;
    while (!log.atEnd())
        if (log.readLine().startsWith("corvane-backend: fault ")) ++count;
    return count;
}

std::expected<QJsonObject, QString> SoakBackend::rawRow() const {
    services::BackendRequest request;
    // The filter on the id narrows the table to the account's row, but the answer is still an
    // array; with no match it is a successful reply holding an empty one.
    request.url = services::tableUrl(m_config, QStringLiteral("rest/v1/velmoraviewer_settings"),
                                     {{QStringLiteral("id"), QStringLiteral("eq.") + m_rowID},
                                      {QStringLiteral("select"), QStringLiteral("data,updated_at")}});
    request.bearer = m_token;
    QNetworkAccessManager network;
    const auto task = services::send(network, m_config, request);
    if (!awaitFuture(task))
        return std::unexpected(QStringLiteral("the row was not read within %1 s").arg(kPatienceMs / 1000));
    const services::BackendReply reply = task.result();
    if (!reply.isHttpSuccess())
        return std::unexpected(QStringLiteral("reading the row failed: HTTP %1").arg(reply.status));
    const QJsonArray rows = QJsonDocument::fromJson(reply.body).array();
    if (rows.isEmpty()) return std::unexpected(QStringLiteral("there is no row"));
    return rows.first().toObject();
}

std::expected<store::SyncPayload, QString> SoakBackend::rowPayload() const {
    const auto row = rawRow();
    if (!row) return std::unexpected(row.error());
    // The parser takes bytes, so the "data" object is written out again first. A row whose "data"
    // is no object turns into "{}", and the parser decides on that.
    const QByteArray data = QJsonDocument(row->value(QStringLiteral("data")).toObject()).toJson(QJsonDocument::Compact);
    auto payload = json::parse<store::SyncPayload>(data);
    if (!payload) return std::unexpected(QStringLiteral("the row's data is not a payload: ") + payload.error().text());
    return std::move(*payload);
}

// Reads the row and writes it back whole, with no check that it stayed the same in between. No
// sync should be running, or its write could be overwritten.
std::expected<void, QString> SoakBackend::stripRowKeys(const QStringList& keys) {
    const auto row = rawRow();
    if (!row) return std::unexpected(row.error());
    QJsonObject data = row->value(QStringLiteral("data")).toObject();
    QJsonObject settings = data.value(QStringLiteral("settings")).toObject();
    for (const QString& key : keys) settings.remove(key);
    // QJsonObject hands out copies, so the shortened settings have to be put back into the data.
    data[QStringLiteral("settings")] = settings;
    services::BackendRequest request;
    request.method = "POST";
    request.url = services::tableUrl(m_config, QStringLiteral("rest/v1/velmoraviewer_settings"));
    request.bearer = m_token;
    request.contentType = "application/json";
    // Merging duplicates turns the POST into an update of the row with this id, where a plain
    // insert would fail on the existing key.
    request.prefer = "resolution=merge-duplicates,return=minimal";
    // The row's own updated_at is sent back, so its date does not reveal the edit.
    request.body = QJsonDocument(QJsonObject{{QStringLiteral("id"), m_rowID},
                                             {QStringLiteral("data"), data},
                                             {QStringLiteral("updated_at"), row->value(QStringLiteral("updated_at"))},
                                             {QStringLiteral("updated_by"), QStringLiteral("a hand edit")}})
                       .toJson(QJsonDocument::Compact);
    QNetworkAccessManager network;
    const auto task = services::send(network, m_config, request);
    if (!awaitFuture(task))
        return std::unexpected(QStringLiteral("the row was not written within %1 s").arg(kPatienceMs / 1000));
    if (!task.result().isHttpSuccess())
        return std::unexpected(QStringLiteral("writing the row failed: HTTP %1").arg(task.result().status));
    return {};
}

std::expected<std::vector<std::string>, QString> SoakBackend::rowLacks() const {
    const auto row = rawRow();
    if (!row) return std::unexpected(row.error());
    // Works on the raw JSON and not on a parsed payload, so a key the row lacks shows up as
    // lacking.
    return services::sync::keysLacked(
        row->value(QStringLiteral("data")).toObject().value(QStringLiteral("settings")).toObject());
}

std::expected<std::optional<QByteArray>, QString> SoakBackend::object(const QString& key) const {
    services::BackendRequest request;
    // The key is relative to the account's folder: "rooms/Room-3.jpg" is requested as the folder,
    // a slash and that key.
    request.url = services::storageUrl(m_config, QStringLiteral("velmoraviewer-assets"),
                                       *services::sync::accountFolder(m_rowID) + QLatin1Char('/') + key);
    request.bearer = m_token;
    QNetworkAccessManager network;
    const auto task = services::send(network, m_config, request);
    if (!awaitFuture(task))
        return std::unexpected(QStringLiteral("%1 was not read within %2 s").arg(key).arg(kPatienceMs / 1000));
    const services::BackendReply reply = task.result();
    // The stand-in answers an object it does not hold with 404, or 400 naming a 404 as the hosted storage does.
    if (reply.kind == services::BackendReply::Kind::Http && (reply.status == 404 || reply.status == 400))
        return std::optional<QByteArray>{};
    if (!reply.isHttpSuccess())
        return std::unexpected(QStringLiteral("reading %1 from the bucket failed: HTTP %2").arg(key).arg(reply.status));
    // An object of zero bytes comes back as an empty array inside a filled optional, distinct from
    // the empty optional that means there is no object.
    return std::optional<QByteArray>{reply.body};
}

}  // namespace corvane::test::soak
