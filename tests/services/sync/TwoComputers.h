#pragma once
// What the settings-sync client tests share: two computers (each its own data folder, preferences and store,
// used one after the other as two machines would be) signed in to one account of one real local backend.
// The backend runs in the test's process, or, for the fault tests, as its own program behind a proxy that
// can drop a connection part-way (a program that can be killed, its data kept for the restart).

#include "../ScriptedServer.h"
#include "CuttingProxy.h"
#include "SyncFixtures.h"
#include "core/BackendServer.h"
#include "core/Database.h"
#include "platform/DataFolders.h"
#include "services/AuthManager.h"
#include "services/sync/SettingsSync.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/StudioCatalogue.h"
#include "support/EventWaits.h"
#include "support/QuietStoreHooks.h"
#include "support/TestEnvironment.h"
#include "support/BackendProgram.h"

#include <QDirIterator>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSemaphore>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace corvane::test {

/// Time as the tests make it pass: the system's clocks, moved on by what `pass` added. The backend's clock and each
/// computer's read it; any thread.
struct TestTime {
    std::atomic<qint64> passedMs{0};
    void pass(std::chrono::milliseconds by) { passedMs += by.count(); }
    /// The true time now, in ms since 1970: what the backend's clock says.
    qint64 now() const { return QDateTime::currentMSecsSinceEpoch() + passedMs; }
    /// A steady clock, in ms from any start.
    qint64 steady() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
                   .count() +
               passedMs;
    }
};

/// One computer: its data folder and preferences, its clock, and while in use its store and sync client.
struct Computer {
    /// How far this computer's own clock is off the true time (the backend's): its clients opened from now on read
    /// it so.
    std::chrono::milliseconds clockOff{0};
    QString dataRoot;
    std::unique_ptr<platform::Preferences> prefs;
    std::unique_ptr<store::FolioDocument> store;
    std::unique_ptr<services::sync::SettingsSync> sync;

    store::StudioCatalogue& catalogue() { return store->catalogue(); }
    std::vector<QString> frameNames() {
        std::vector<QString> names;
        for (const FrameStyle& f : catalogue().frames()) names.push_back(f.name);
        return names;
    }
};

/// Runs the event loop until `future` has finished, without sleeping between events (the job's calls back
/// to the main thread and the in-process backend are served at once); false after the suite's patience.
inline bool settle(const QFuture<void>& future) {
    if (future.isFinished()) return true;
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kPatienceMs, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    loop.exec();
    return future.isFinished();
}

/// A wall clock that stops the first caller (the sync job, as it names an archived copy) until released,
/// so that a test can act while an operation is under way.
struct HeldClock {
    QSemaphore reached, released;
    std::atomic<bool> armed{true};
    std::function<QDateTime()> clock() {
        return [this] {
            if (armed.exchange(false)) {
                reached.release();
                released.acquire();
            }
            return QDateTime::currentDateTime();
        };
    }
    /// Runs the event loop until the clock stopped its caller; false after the suite's patience.
    bool waitUntilReached() {
        return test::waitUntil([this] { return reached.tryAcquire(); });
    }
};

/// Copies the folder `from` into `to` (made when missing), files and sub-folders.
inline void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        QFile::copy(source, target);
    }
}

class TwoComputersTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        m_backendConfig.dataDir = root() + QStringLiteral("/backend");
        m_backendConfig.anonKey = kLocalBackendKey;
        // Read before every request; while it does not exist, nothing is injected.
        m_backendConfig.faultsFile = root() + QStringLiteral("/faults.json");
        m_backendConfig.clock = [this] { return m_time.now() / 1000; };
        startBackend(0);
        platform::Preferences accountPrefs(root() + QStringLiteral("/account.ini"));
        services::AuthManager auth(clientConfig(), std::make_unique<services::MemoryTokenStore>(), &accountPrefs);
        ASSERT_TRUE(finish(auth.signUp(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("ann@example.test"),
                                       QString(), QStringLiteral("secret-pass-1"))));
        ASSERT_TRUE(auth.state().isAuthenticated());
        m_rowID = auth.state().profile.id;
        m_token = auth.tokenStore().tokens()->accessToken.toUtf8();
        m_refreshToken = auth.tokenStore().tokens()->refreshToken;
        for (Computer* c : {&m_a, &m_b}) {
            c->dataRoot = root() + (c == &m_a ? QStringLiteral("/computer-a") : QStringLiteral("/computer-b"));
            c->prefs = std::make_unique<platform::Preferences>(c->dataRoot + QStringLiteral("-prefs.ini"));
            c->prefs->setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
        }
    }
    void TearDown() override {
        for (Computer* c : {&m_a, &m_b}) {
            c->sync.reset();
            c->store.reset();
        }
        m_backend.reset();
        if (m_program) {
            m_program->kill();
            m_program->waitForFinished(kPatienceMs);
        }
        m_proxy.reset();
        IsolatedTest::TearDown();
    }

    void startBackend(quint16 port) {
        auto started = backend::BackendServer::start(m_backendConfig, port);
        ASSERT_TRUE(started.has_value()) << started.error().toStdString();
        m_backend = std::move(*started);
        m_port = m_backend->port();
    }
    /// From the next request on, the backend injects the faults `plan` gives (FaultSwitch.h); empty: none.
    void setFaults(const QByteArray& plan) {
        if (plan.isEmpty())
            QFile::remove(m_backendConfig.faultsFile);
        else
            writeFile(m_backendConfig.faultsFile, plan);
    }
    /// From here on clients reach the in-process backend through the proxy.
    void useProxy() {
        m_proxy = std::make_unique<CuttingProxy>();
        m_proxy->setUpstream(m_backend->port());
        m_port = m_proxy->port();
    }
    /// The settings row as the backend holds it ("data", "updated_at", …), asked of the in-process backend
    /// directly; an empty object when there is none.
    QJsonObject rawRow() {
        services::BackendRequest request;
        request.url = services::tableUrl(backendConfig(), QStringLiteral("rest/v1/velmoraviewer_settings"),
                                         {{QStringLiteral("id"), QStringLiteral("eq.") + m_rowID}});
        const QJsonArray rows = QJsonDocument::fromJson(exchangeRaw(request).body).array();
        return rows.isEmpty() ? QJsonObject() : rows.first().toObject();
    }
    /// Replaces the row with `data`, dated `updatedAt`, whatever `data` holds.
    void writeRawRow(const QJsonObject& data, const QString& updatedAt) {
        QJsonObject row{{QStringLiteral("id"), m_rowID},
                        {QStringLiteral("data"), data},
                        {QStringLiteral("updated_at"), updatedAt},
                        {QStringLiteral("updated_by"), QStringLiteral("test")}};
        services::BackendRequest request;
        request.method = "POST";
        request.url = services::tableUrl(backendConfig(), QStringLiteral("rest/v1/velmoraviewer_settings"));
        request.contentType = "application/json";
        request.prefer = "resolution=merge-duplicates,return=minimal";
        request.body = QJsonDocument(row).toJson(QJsonDocument::Compact);
        ASSERT_TRUE(exchangeRaw(request).isHttpSuccess());
    }
    /// Replaces the account's row in the backend's database with `row` (as `rawRow` gives it), or removes it
    /// when `row` is empty: another client's write, landing at once.
    void putRow(const QJsonObject& row) {
        auto db = backend::Database::open(m_backendConfig.dataDir + QStringLiteral("/backend.sqlite3"));
        ASSERT_TRUE(db.has_value());
        const QString table = QStringLiteral("velmoraviewer_settings");
        (*db)->run("DELETE FROM rest_rows WHERE table_name = ? AND row_key = ?", table, m_rowID);
        if (row.isEmpty()) return;
        (*db)->run("INSERT INTO rest_rows (table_name, owner, row_key, body, created_at) VALUES (?, ?, ?, ?, 0)", table,
                   m_rowID, m_rowID, QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact)));
    }
    /// The names of the frames in the row's payload.
    std::vector<QString> rowFrameNames() {
        std::vector<QString> names;
        const QJsonArray frames =
            rawRow().value(QStringLiteral("data")).toObject().value(QStringLiteral("frames")).toArray();
        for (const QJsonValue& f : frames) names.push_back(f.toObject().value(QStringLiteral("name")).toString());
        return names;
    }

    /// From here on the backend is its own program, over the same data, reached through the proxy.
    void useBackendProgram() {
        m_backend.reset();
        m_proxy = std::make_unique<CuttingProxy>();
        startProgram();
        m_port = m_proxy->port();
    }
    /// Starts the backend program on a free port and points the proxy at it.
    void startProgram() {
        m_program = std::make_unique<QProcess>();
        const auto address =
            startBackendProgram(*m_program, m_backendConfig.dataDir, QString::fromLatin1(kLocalBackendKey));
        ASSERT_TRUE(address) << address.error().toStdString();
        m_programPort = quint16(QUrl(*address).port());
        m_proxy->setUpstream(m_programPort);
    }
    /// Kills the backend program at once, as a crash or a pulled plug would.
    void killProgram() {
        m_program->kill();
        m_program->waitForFinished(kPatienceMs);
    }

    /// The in-process backend itself, not the proxy.
    services::BackendConfig backendConfig() const {
        services::BackendConfig config = clientConfig();
        config.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_backend->port());
        return config;
    }
    services::BackendReply exchangeRaw(services::BackendRequest request) {
        request.bearer = m_token;
        QNetworkAccessManager network;
        auto task = services::send(network, backendConfig(), request);
        EXPECT_TRUE(finish(task));
        return task.isFinished() ? task.result() : services::BackendReply{};
    }

    services::BackendConfig clientConfig() const {
        services::BackendConfig config;
        config.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_port);
        config.publishableKey = kLocalBackendKey;
        config.silenceLimit = m_silenceLimit;
        return config;
    }

    /// Puts `c` to work: its data folder becomes the process's, its store and client are made.
    Computer& open(Computer& c, std::chrono::milliseconds pushDelay = std::chrono::hours(1)) {
        for (Computer* other : {&m_a, &m_b}) {
            other->sync.reset();
            other->store.reset();
        }
        qputenv("CORVANE_DATA_ROOT", c.dataRoot.toUtf8());
        platform::DataFolders::resetForTesting();
        c.store = std::make_unique<store::FolioDocument>(quietStoreHooks(*c.prefs));
        services::sync::SettingsSyncOptions options;
        options.config = clientConfig();
        options.preferences = c.prefs.get();
        options.writerLabel = QStringLiteral("Test · v1");
        options.disabled = false;
        options.pushDelay = pushDelay;
        options.wallClock = m_wallClock;
        options.clocks.wall = [this, off = c.clockOff] { return m_time.now() + off.count(); };
        options.clocks.steady = [this] { return m_time.steady(); };
        options.checkpoint = m_checkpoint;
        options.retryTimer = m_retryTimer;
        options.adoptionWait = m_adoptionWait;
        options.waitsForAdoption = m_waitsForAdoption;
        options.holdsInCommon = m_holdsInCommon;
        c.sync = std::make_unique<services::sync::SettingsSync>(c.store->catalogue(), options);
        c.sync->setRowID(m_rowID);
        const QByteArray token = m_token;
        c.sync->linkAccount(services::sync::AccountLink::fixed(token));
        return c;
    }
    /// Replaces the disk of computer `c` (data folder and preferences) with `saved`, as a restart after a kill
    /// that left the disk so.
    void restoreDisk(Computer& c, const QString& saved) {
        c.sync.reset();
        c.store.reset();
        QDir(c.dataRoot).removeRecursively();
        copyTree(saved + QStringLiteral("/data"), c.dataRoot);
        QFile::remove(c.dataRoot + QStringLiteral("-prefs.ini"));
        QFile::copy(saved + QStringLiteral("/prefs.ini"), c.dataRoot + QStringLiteral("-prefs.ini"));
        c.prefs = std::make_unique<platform::Preferences>(c.dataRoot + QStringLiteral("-prefs.ini"));
    }
    /// What a kill right now would leave of `c`'s disk, saved under `saved`. The preferences are copied first:
    /// what they hold of a sync is written only behind the files it describes, so the data folder copied after
    /// them holds those files even while writes go on.
    static void saveDisk(const Computer& c, const QString& saved) {
        QDir().mkpath(saved);
        QFile::copy(c.dataRoot + QStringLiteral("-prefs.ini"), saved + QStringLiteral("/prefs.ini"));
        copyTree(c.dataRoot, saved + QStringLiteral("/data"));
    }
    /// Runs one operation to its end and gives the status it left.
    services::sync::SyncStatus run(Computer& c, QFuture<void> operation) {
        EXPECT_TRUE(settle(operation));
        return c.sync->status();
    }
    void addFrame(Computer& c, const QString& name) {
        writeFile(platform::DataFolders::framesFolder() + QLatin1Char('/') + name + QStringLiteral(".png"),
                  swatchPng());
        FrameStyle f;
        f.name = name;
        f.swatchPath = name + QStringLiteral(".png");
        auto frames = c.catalogue().frames();
        frames.push_back(f);
        c.catalogue().setFrames(frames);
        c.store->flushPendingSave();
        c.store->performSave(true);
    }
    /// Changes the moulding `id` on `c` with `change` and saves, as the moulding editor does.
    static void editFrame(Computer& c, const QUuid& id, const std::function<void(FrameStyle&)>& change) {
        auto frames = c.catalogue().frames();
        for (FrameStyle& f : frames)
            if (f.id == id) change(f);
        c.catalogue().setFrames(frames);
        c.store->flushPendingSave();
        c.store->performSave(true);
    }
    /// A adds the moulding `name` and syncs, then B syncs: both computers and the row hold it.
    void bothHold(const QString& name) {
        Computer& a = open(m_a);
        addFrame(a, name);
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, services::sync::SyncStatus::Kind::synced);
        Computer& b = open(m_b);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, services::sync::SyncStatus::Kind::synced);
    }
    static void setVat(Computer& c, double percent) {
        c.catalogue().editSettings([percent](AppSettings& s) { s.vatRatePercent = percent; });
        c.store->performSave(true);
    }
    static void setSlideDuration(Computer& c, double seconds) {
        c.catalogue().editSettings([seconds](AppSettings& s) { s.slideDuration = seconds; });
        c.store->performSave(true);
    }
    /// The settings the row holds.
    QJsonObject rowSettings() {
        return rawRow().value(QStringLiteral("data")).toObject().value(QStringLiteral("settings")).toObject();
    }
    /// The VAT rate the row holds.
    double rowVat() { return rowSettings().value(QStringLiteral("vatRatePercent")).toDouble(); }
    /// Removes every object whose name ends in `suffix` from the backend's bucket, as a bucket that lost it.
    void loseObject(const QString& suffix) {
        auto db = backend::Database::open(m_backendConfig.dataDir + QStringLiteral("/backend.sqlite3"));
        ASSERT_TRUE(db.has_value());
        (*db)->run("DELETE FROM objects WHERE name LIKE ?", QStringLiteral("%") + suffix);
    }
    static bool has(const std::vector<QString>& names, const char* name) {
        return std::find(names.begin(), names.end(), QString::fromLatin1(name)) != names.end();
    }
    QUuid frameId(Computer& c, const QString& name) {
        for (const FrameStyle& f : c.catalogue().frames())
            if (f.name == name) return f.id;
        return {};
    }

    /// Read by the backend and the computers, which the fixture outlives.
    TestTime m_time;
    backend::BackendConfig m_backendConfig;
    std::unique_ptr<backend::BackendServer> m_backend;
    std::unique_ptr<QProcess> m_program;
    std::unique_ptr<CuttingProxy> m_proxy;
    quint16 m_port = 0;
    quint16 m_programPort = 0;  ///< the backend program's own port, once it runs
    QString m_rowID;
    QByteArray m_token;
    QString m_refreshToken;
    /// The silence time-out of the clients opened from now on; none: the real one.
    std::optional<std::chrono::milliseconds> m_silenceLimit;
    /// What the clients opened from now on name their archived copies by; none: the system clock.
    std::function<QDateTime()> m_wallClock;
    /// What the clients opened from now on tell each step of their operations; none: nothing.
    std::function<void(std::string_view)> m_checkpoint;
    /// What the clients opened from now on start their waits before a retry with. By default a wait never ends,
    /// so that a test's own steps start every operation; none: the clients' own timers.
    std::function<void(std::chrono::milliseconds, std::function<void()>)> m_retryTimer = [](std::chrono::milliseconds,
                                                                                            std::function<void()>) {};
    /// How long the clients opened from now on wait for the main thread to take a copy.
    std::chrono::milliseconds m_adoptionWait{10'000};
    /// What the clients opened from now on tell as an operation starts to wait for the main thread to take a copy;
    /// none: nothing.
    std::function<void()> m_waitsForAdoption;
    /// What the clients opened from now on tell as an operation is about to hold a copy in common with the row; none:
    /// nothing.
    std::function<void()> m_holdsInCommon;
    Computer m_a, m_b;
};

}  // namespace corvane::test
