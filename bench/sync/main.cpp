// Times the settings-sync merge of a large catalogue against the floor any merge of it pays, in the same run,
// as medians: the three copies (base, this computer's, the shared row's) each hold thousands of frames with
// swatch names, hundreds of custom layouts and collections and a bin of tombstones, and each side has
// renamed, added and deleted items since the base. Ours is `mergeSyncPayload` over the three; the reference
// parses the same three payloads' JSON and dumps them again with nlohmann::ordered_json.
// Then the merged catalogue is pushed to the local backend, started in-process on a thread of its own with a
// fresh account: ours is the client's row upsert (encoding, request, reply) as a sync job makes it; the
// reference is `curl` posting the same body with the same headers to the same endpoint. The swatch files are
// not present here, so no asset uploads are part of either side.
// Last, a studio's catalogue (1,000 frames with a small real swatch each, 200 custom layouts) goes from one
// computer to another through the real sync client, each computer with its own data folder and store: the
// medians of A's first sync (the push, swatches uploaded), B's first sync (the pull, swatches downloaded) and,
// after both renamed frames, B's next sync (the three-way merge of both sides' edits), each beside its goal,
// with the main thread's longest stall during them measured by a timer ticking on it (as the wall clock saw it,
// and less the time the thread waited for a core, which on a loaded machine is the others' doing). Beside the
// push and the pull, curl makes the same requests to the same backend over one connection.
//
//   bench_sync [--frames N] [--layouts N] [--collections N] [--tombstones N] [--reps R]
//              [--studio-frames N] [--studio-layouts N]

#include "BenchStats.h"
#include "BenchStore.h"
#include "StallMeter.h"
#include "core/BackendServer.h"
#include "platform/DataFolders.h"
#include "platform/Preferences.h"
#include "services/AuthManager.h"
#include "services/BackendRequest.h"
#include "services/TokenStore.h"
#include "services/sync/BucketListing.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SettingsSync.h"
#include "services/sync/SyncBackend.h"
#include "store/StudioCatalogue.h"
#include "store/core/SyncedLists.h"

#include <nlohmann/json.hpp>

#include <QCommandLineParser>
#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

using namespace corvane;
using corvane::bench::Samples;
using corvane::bench::StallMeter;

QTextStream out(stdout);

constexpr double kDay = 86400;

struct Sizes {
    int frames = 2000;
    int layouts = 500;
    int collections = 200;
    int tombstones = 300;
};

CustomLayout makeLayout(int index) {
    CustomLayout layout;
    layout.name = QStringLiteral("Wall layout %1").arg(index);
    layout.aspectW = 3;
    layout.aspectH = 2;
    for (int cell = 0; cell < 6; ++cell) {
        LayoutCell c;
        c.x = 0.05 + 0.15 * cell;
        c.y = 0.1;
        layout.cells.push_back(c);
    }
    layout.texts.push_back(LayoutText{});
    layout.price = 100 + index;
    return layout;
}

/// The common base: the catalogue as both computers last had it.
store::SyncPayload makeBase(const Sizes& sizes, Date now) {
    store::SyncPayload base;
    for (int i = 0; i < sizes.frames; ++i) {
        FrameStyle frame;
        frame.name = QStringLiteral("Moulding %1").arg(i);
        frame.swatchPath = QStringLiteral("/Users/studio/Frames/oak-%1 1.25in.jpg").arg(i);
        frame.widthInchesParsed = 1.25;
        frame.priceUplift = i % 40;
        frame.upliftIsPercent = i % 2 == 0;
        base.frames.push_back(frame);
    }
    for (int i = 0; i < sizes.layouts; ++i) base.customLayouts.push_back(makeLayout(i));
    for (int i = 0; i < sizes.collections; ++i)
        base.settings.collections.push_back(
            CollectionPreset{QUuid::createUuid(), QStringLiteral("Collection %1").arg(i), 500.0 + i});
    for (int i = 0; i < sizes.tombstones; ++i) {
        SyncTombstone tombstone;
        tombstone.deletedAt = now.addingSeconds(-kDay * (i % 90));
        tombstone.collection = QStringLiteral("frames");
        tombstone.name = QStringLiteral("Old moulding %1").arg(i);
        tombstone.payload = QByteArrayLiteral("{\"name\":\"Old moulding\",\"swatchPath\":\"old.jpg\"}");
        base.settings.syncTombstones.push_back(tombstone);
    }
    return base;
}

/// One side's edits since the base: every 20th frame from `offset` renamed, a run of frames and
/// layouts deleted (with their deletion records), new frames, layouts and collections added.
store::SyncPayload edited(const store::SyncPayload& base, int offset, const QString& side) {
    store::SyncPayload copy = base;
    for (std::size_t i = std::size_t(offset); i < copy.frames.size(); i += 20)
        copy.frames[i].name += QStringLiteral(" (") + side + QLatin1Char(')');
    // Each side deletes its own run of 50 frames, so both sides' deletions reach the merge.
    const auto dropFrom = copy.frames.begin() + std::ptrdiff_t(offset) * 50;
    copy.frames.erase(dropFrom, dropFrom + 50);
    copy.customLayouts.erase(copy.customLayouts.end() - 20 - offset, copy.customLayouts.end() - offset);
    // As the store deletes: each deleted item leaves its record.
    store::addDeletionRecords(copy.settings.syncTombstones, store::deletionRecords(base, copy, Date::now()));
    for (int i = 0; i < 50; ++i) {
        FrameStyle frame;
        frame.name = QStringLiteral("New %1 moulding %2").arg(side).arg(i);
        frame.swatchPath = QStringLiteral("walnut-%1-%2 2in.jpg").arg(side).arg(i);
        frame.widthInchesParsed = 2;
        copy.frames.push_back(frame);
    }
    for (int i = 0; i < 20; ++i) copy.customLayouts.push_back(makeLayout(10000 + i));
    for (int i = 0; i < 10; ++i)
        copy.settings.collections.push_back(
            CollectionPreset{QUuid::createUuid(), QStringLiteral("New %1 collection %2").arg(side).arg(i), 900});
    return copy;
}

/// The local backend, serving on a thread of its own so that the blocking client calls of this thread reach it.
class LocalBackend {
public:
    static constexpr const char* kKey = "cv_publishable_localbackend_bench";

    ~LocalBackend() {
        if (!m_thread.isRunning()) return;
        QMetaObject::invokeMethod(
            &m_context, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    /// Starts it on a free port over the data folder `dataDir`; the reason when it did not start.
    std::optional<QString> start(const QString& dataDir) {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        std::optional<QString> error;
        QMetaObject::invokeMethod(
            &m_context,
            [&] {
                backend::BackendConfig config;
                config.dataDir = dataDir;
                config.anonKey = kKey;
                auto started = backend::BackendServer::start(config, 0);
                if (started)
                    m_server = std::move(*started);
                else
                    error = started.error();
            },
            Qt::BlockingQueuedConnection);
        return error;
    }
    services::BackendConfig clientConfig() const {
        services::BackendConfig config;
        config.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_server->port());
        config.publishableKey = kKey;
        return config;
    }

private:
    QObject m_context;
    QThread m_thread;
    std::unique_ptr<backend::BackendServer> m_server;
};

template <class T>
void waitFor(const QFuture<T>& future) {
    while (!future.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

/// The row's body exactly as the client sends it over an existing row.
QByteArray rowBody(const QByteArray& payloadBytes, qint64 updatedAtMs, const QString& writer) {
    QJsonObject body;
    body.insert(QStringLiteral("data"), QJsonDocument::fromJson(payloadBytes).object());
    body.insert(QStringLiteral("updated_at"), services::sync::formatRowDate(updatedAtMs));
    body.insert(QStringLiteral("updated_by"), writer);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

/// Times the push of `payload` to the local backend (the client's write over the row as read) against `curl`
/// sending the same body to the same address with the same headers. False when either could not run.
bool benchPush(const store::SyncPayload& payload, int reps) {
    QTemporaryDir work;
    LocalBackend server;
    if (const auto error = server.start(work.path() + QStringLiteral("/backend"))) {
        out << "the local backend did not start: " << *error << '\n';
        return false;
    }
    const services::BackendConfig config = server.clientConfig();
    platform::Preferences prefs(work.path() + QStringLiteral("/account.ini"));
    services::AuthManager auth(config, std::make_unique<services::MemoryTokenStore>(), &prefs);
    waitFor(auth.signUp(QStringLiteral("Bench"), QStringLiteral("Studio"), QStringLiteral("bench@example.test"),
                        QString(), QStringLiteral("bench-pass-1")));
    if (!auth.state().isAuthenticated() || !auth.tokenStore().tokens()) {
        out << "signing up on the local backend failed\n";
        return false;
    }
    const QString rowID = auth.state().profile.id;
    const QByteArray token = auth.tokenStore().tokens()->accessToken.toUtf8();
    const QString writer = QStringLiteral("Bench · v1");
    const qint64 updatedAt = QDateTime::currentMSecsSinceEpoch();

    // curl reads the body and the headers from files, so the token stays off its command line.
    const QString bodyPath = work.path() + QStringLiteral("/body.json");
    const QString headersPath = work.path() + QStringLiteral("/headers.txt");
    QFile bodyFile(bodyPath), headersFile(headersPath);
    const QByteArray body = rowBody(*services::sync::syncBytes(payload), updatedAt, writer);
    if (!bodyFile.open(QIODevice::WriteOnly) || bodyFile.write(body) != body.size() ||
        !headersFile.open(QIODevice::WriteOnly))
        return false;
    headersFile.write("apikey: " + config.publishableKey + "\nAuthorization: Bearer " + token +
                      "\nContent-Type: application/json\nPrefer: return=representation\n");
    bodyFile.close();
    headersFile.close();
    // Every write keeps the row's date, so each goes over the copy the first one made.
    const QString version = services::sync::formatRowDate(updatedAt);
    {
        services::sync::SyncBackend client(config, {[token] { return token; }, [] { return false; }});
        if (client.writeRow(rowID, payload, updatedAt, writer, std::nullopt) != services::sync::RowWritten::written)
            return false;
    }
    const QString url = services::tableUrl(config, QStringLiteral("rest/v1/velmoraviewer_settings"),
                                           {{QStringLiteral("id"), QStringLiteral("eq.") + rowID},
                                            {QStringLiteral("updated_at"), QStringLiteral("eq.") + version},
                                            {QStringLiteral("select"), QStringLiteral("updated_at")}})
                            .toString(QUrl::FullyEncoded);

    const auto timeOurs = [&] {
        QElapsedTimer timer;
        timer.start();
        services::sync::SyncBackend client(config, {[token] { return token; }, [] { return false; }});
        const bool ok =
            client.writeRow(rowID, payload, updatedAt, writer, version) == services::sync::RowWritten::written;
        const double ms = timer.nsecsElapsed() / 1e6;
        return ok ? ms : -1.0;
    };
    const auto timeCurl = [&] {
        QElapsedTimer timer;
        timer.start();
        const int status = QProcess::execute(
            QStringLiteral("curl"),
            {QStringLiteral("-sS"), QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
             QStringLiteral("-X"), QStringLiteral("PATCH"), QStringLiteral("-H"), QLatin1Char('@') + headersPath,
             QStringLiteral("--data-binary"), QLatin1Char('@') + bodyPath, url});
        const double ms = timer.nsecsElapsed() / 1e6;
        return status == 0 ? ms : -1.0;
    };
    Samples ours, curl;
    if (!corvane::bench::alternate(reps, timeOurs, timeCurl, ours, curl)) {
        out << "a push failed\n";
        return false;
    }
    out << QStringLiteral("push of the merged catalogue to the local backend (%1 MB body), %2 repetitions each\n")
               .arg(body.size() / 1e6, 0, 'f', 2)
               .arg(reps);
    out << "  ours (SyncBackend::writeRow):       " << ours.describe(1, QStringLiteral("ms")) << '\n';
    out << "  curl of the same body:              " << curl.describe(1, QStringLiteral("ms")) << '\n';
    out << QStringLiteral("  ratio of medians: %1x\n").arg(ours.median() / curl.median(), 0, 'f', 3);
    return true;
}

/// The main thread's run-queue wait so far (ns): time it was ready to run but another thread had the core.
qint64 runQueueWaitNs() {
    QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields[1].toLongLong() : 0;
}

/// The main thread's longest stall as this process caused it: each gap between ticks of a timer on the main
/// thread, less the time the thread spent waiting for a core in that gap (a loaded machine's share), so what
/// remains is the main thread's own work and its waits. Beside it, the plain wall-clock gap.
class OwnStallMeter {
public:
    static constexpr int kIntervalMs = 4;

    OwnStallMeter() {
        m_ticks.setTimerType(Qt::PreciseTimer);
        m_ticks.setInterval(kIntervalMs);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { tick(); });
        m_queued = runQueueWaitNs();
        m_sinceTick.start();
        m_ticks.start();
    }
    /// Milliseconds of the longest gap less the interval, the run-queue wait taken out.
    double ownMs() {
        tick();
        return std::max(0.0, m_longestOwnNs / 1e6 - kIntervalMs);
    }

private:
    void tick() {
        const qint64 queued = runQueueWaitNs();
        const qint64 wall = m_sinceTick.nsecsElapsed();
        m_longestOwnNs = std::max(m_longestOwnNs, wall - (queued - m_queued));
        m_queued = queued;
        m_sinceTick.restart();
    }

    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    qint64 m_queued = 0;
    qint64 m_longestOwnNs = 0;
};

/// A 4 × 4 PNG, the kind of small real image a swatch is.
QByteArray swatchPng() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

/// One computer of the studio: its data folder and, while in use, its store and sync client.
struct Computer {
    QString root;
    std::unique_ptr<bench::BenchStore> store;
    std::unique_ptr<services::sync::SettingsSync> sync;
};

/// The studio's catalogue synced from computer A to computer B through the real client and the local backend.
class StudioSync {
public:
    StudioSync(int frames, int layouts) : m_frames(frames), m_layouts(layouts), m_swatch(swatchPng()) {}

    std::optional<QString> start() {
        if (!m_work.isValid()) return QStringLiteral("no scratch folder");
        if (auto error = m_server.start(m_work.path() + QStringLiteral("/backend"))) return error;
        m_config = m_server.clientConfig();
        return std::nullopt;
    }

    /// The figures of one repetition: milliseconds of the push, the pull and the merge and of curl making the
    /// push's and the pull's requests (negative when one failed), and the main thread's longest stall across
    /// the syncs, as the wall clock saw it and less its waits for a core.
    struct Round {
        double pushMs = -1, pullMs = -1, mergeMs = -1, curlPushMs = -1, curlPullMs = -1, stallMs = 0, ownStallMs = 0;
    };

    /// One repetition on a fresh account and fresh computers; curl goes first in every other one.
    bool runOnce(Round& r) {
        ++m_round;
        const bool curlFirst = m_round % 2 == 0;
        if (!signUp()) return false;
        Computer a{m_work.path() + QStringLiteral("/a%1").arg(m_round), {}, {}};
        Computer b{m_work.path() + QStringLiteral("/b%1").arg(m_round), {}, {}};

        open(a, b);
        if (!fillCatalogue(a)) return false;
        const QString swatches = platform::DataFolders::framesFolder();
        if (curlFirst) r.curlPushMs = curlPush(swatches);
        r.pushMs = timedSync(a, r);
        if (!curlFirst) r.curlPushMs = curlPush(swatches);
        open(b, a);
        if (curlFirst) r.curlPullMs = curlPull();
        r.pullMs = timedSync(b, r);
        if (!curlFirst) r.curlPullMs = curlPull();
        if (r.pushMs < 0 || r.pullMs < 0 || r.curlPushMs < 0 || r.curlPullMs < 0 ||
            int(b.store->store.catalogue().frames().size()) < m_frames)
            return false;

        // Both computers rename frames of their own; B's next sync merges A's edits into its own.
        open(a, b);
        rename(a, 0, QStringLiteral("A"));
        if (timedSync(a, r) < 0) return false;
        open(b, a);
        rename(b, 1, QStringLiteral("B"));
        r.mergeMs = timedSync(b, r);
        close(a);
        close(b);
        return r.mergeMs >= 0;
    }

private:
    bool signUp() {
        platform::Preferences prefs(m_work.path() + QStringLiteral("/account%1.ini").arg(m_round));
        services::AuthManager auth(m_config, std::make_unique<services::MemoryTokenStore>(), &prefs);
        waitFor(auth.signUp(QStringLiteral("Bench"), QStringLiteral("Studio"),
                            QStringLiteral("studio%1@example.test").arg(m_round), QString(),
                            QStringLiteral("bench-pass-1")));
        if (!auth.state().isAuthenticated() || !auth.tokenStore().tokens()) return false;
        m_rowID = auth.state().profile.id;
        m_token = auth.tokenStore().tokens()->accessToken.toUtf8();
        return true;
    }
    static void close(Computer& c) {
        c.sync.reset();
        c.store.reset();
    }
    /// Puts `c` to work (the process's data folder becomes its own) after `other` is put away.
    void open(Computer& c, Computer& other) {
        close(other);
        close(c);
        QDir().mkpath(c.root);
        qputenv("CORVANE_DATA_ROOT", c.root.toUtf8());
        platform::DataFolders::resetForTesting();
        c.store = std::make_unique<bench::BenchStore>(c.root);
        services::sync::SettingsSyncOptions options;
        options.config = m_config;
        options.preferences = &c.store->prefs;
        options.writerLabel = QStringLiteral("Bench · v1");
        options.disabled = false;
        options.pushDelay = std::chrono::hours(1);
        c.sync = std::make_unique<services::sync::SettingsSync>(c.store->store.catalogue(), options);
        c.sync->setRowID(m_rowID);
        const QByteArray token = m_token;
        c.sync->linkAccount(services::sync::AccountLink::fixed(token));
    }
    void save(Computer& c) {
        c.store->store.flushPendingSave();
        c.store->store.performSave(true);
    }
    /// A's catalogue: the frames, each with its swatch file in A's frames folder, and the layouts.
    bool fillCatalogue(Computer& a) {
        const QString folder = platform::DataFolders::framesFolder();
        QDir().mkpath(folder);
        std::vector<FrameStyle> frames;
        for (int i = 0; i < m_frames; ++i) {
            FrameStyle frame;
            frame.name = QStringLiteral("Moulding %1").arg(i);
            frame.swatchPath = QStringLiteral("moulding-%1.png").arg(i);
            frame.widthInchesParsed = 1.25;
            frame.priceUplift = i % 40;
            QFile file(folder + QLatin1Char('/') + frame.swatchPath);
            if (!file.open(QIODevice::WriteOnly) || file.write(m_swatch) != m_swatch.size()) return false;
            frames.push_back(frame);
        }
        std::vector<CustomLayout> layouts;
        for (int i = 0; i < m_layouts; ++i) layouts.push_back(makeLayout(i));
        a.store->store.catalogue().setFrames(std::move(frames));
        a.store->store.catalogue().setCustomLayouts(std::move(layouts));
        save(a);
        return true;
    }
    /// Every 20th frame from `offset` gets `side` added to its name.
    void rename(Computer& c, int offset, const QString& side) {
        auto frames = c.store->store.catalogue().frames();
        for (std::size_t i = std::size_t(offset); i < frames.size(); i += 20)
            frames[i].name += QStringLiteral(" (") + side + QLatin1Char(')');
        c.store->store.catalogue().setFrames(std::move(frames));
        save(c);
    }
    /// The milliseconds of one full sync of `c` until its status settles, negative unless it synced; the main
    /// thread's longest stalls during it raised into `r`.
    static double timedSync(Computer& c, Round& r) {
        using services::sync::SyncStatus;
        StallMeter meter;
        OwnStallMeter own;
        QElapsedTimer timer;
        timer.start();
        waitFor(c.sync->syncNow());
        while (c.sync->status().kind == SyncStatus::Kind::syncing && timer.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const double ms = timer.nsecsElapsed() / 1e6;
        r.stallMs = std::max(r.stallMs, meter.stallMs());
        r.ownStallMs = std::max(r.ownStallMs, own.ownMs());
        return c.sync->status().kind == SyncStatus::Kind::synced ? ms : -1.0;
    }

    /// One curl request of a config file: its URL, the account's headers, and the extra lines given.
    QByteArray curlRequest(const QUrl& url, const QByteArray& extra) const {
        return "url = \"" + url.toEncoded() +
               "\"\nsilent\nshow-error\nfail\nheader = \"apikey: " + m_config.publishableKey +
               "\"\nheader = \"Authorization: Bearer " + m_token + "\"\n" + extra;
    }
    QUrl objectUrl(int frame) const {
        const QString folder = services::sync::accountFolder(m_rowID).value_or(QString());
        return services::storageUrl(m_config, QStringLiteral("velmoraviewer-assets"),
                                    folder + QStringLiteral("/frames/moulding-%1.png").arg(frame));
    }
    QUrl rowUrl() const {
        return services::tableUrl(m_config, QStringLiteral("rest/v1/velmoraviewer_settings"),
                                  {{QStringLiteral("id"), QStringLiteral("eq.") + m_rowID},
                                   {QStringLiteral("select"), QStringLiteral("data,updated_at")}});
    }
    /// Runs one curl over the requests of `config`; the milliseconds, negative when a request failed.
    double runCurl(const QByteArray& config) {
        const QString path = m_work.path() + QStringLiteral("/curl%1.cfg").arg(m_round);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size()) return -1;
        file.close();
        QElapsedTimer timer;
        timer.start();
        const int status = QProcess::execute(QStringLiteral("curl"), {QStringLiteral("-K"), path});
        const double ms = timer.nsecsElapsed() / 1e6;
        QFile::remove(path);
        return status == 0 ? ms : -1.0;
    }
    /// The push's requests by curl, one after another over one connection: the row read, the folder's listing
    /// and every swatch of `folder` uploaded.
    double curlPush(const QString& folder) {
        QByteArray config = curlRequest(rowUrl(), "output = \"/dev/null\"\n");
        const QString account = services::sync::accountFolder(m_rowID).value_or(QString());
        const QString listing = m_work.path() + QStringLiteral("/listing%1.json").arg(m_round);
        QFile listingFile(listing);
        const QByteArray listingBody = services::sync::listingRequestBody(account + QStringLiteral("/frames"), 0);
        if (!listingFile.open(QIODevice::WriteOnly) || listingFile.write(listingBody) != listingBody.size()) return -1;
        listingFile.close();
        config +=
            "next\n" +
            curlRequest(services::tableUrl(m_config, QStringLiteral("storage/v1/object/list/velmoraviewer-assets")),
                        "output = \"/dev/null\"\nheader = \"Content-Type: application/json\"\ndata-binary = \"@" +
                            QFile::encodeName(listing) + "\"\n");
        for (int i = 0; i < m_frames; ++i)
            config += "next\n" +
                      curlRequest(objectUrl(i),
                                  "output = \"/dev/null\"\nheader = \"Content-Type: image/png\"\n"
                                  "header = \"x-upsert: true\"\ndata-binary = \"@" +
                                      QFile::encodeName(folder + QStringLiteral("/moulding-%1.png").arg(i)) + "\"\n");
        return runCurl(config);
    }
    /// The pull's requests by curl: the row read and every swatch downloaded into a folder of its own.
    double curlPull() {
        const QString into = m_work.path() + QStringLiteral("/curl-pull%1").arg(m_round);
        QDir().mkpath(into);
        QByteArray config = curlRequest(rowUrl(), "output = \"/dev/null\"\n");
        for (int i = 0; i < m_frames; ++i)
            config += "next\n" +
                      curlRequest(
                          objectUrl(i),
                          "output = \"" + QFile::encodeName(into + QStringLiteral("/moulding-%1.png").arg(i)) + "\"\n");
        return runCurl(config);
    }

    int m_frames;
    int m_layouts;
    QByteArray m_swatch;
    QTemporaryDir m_work;
    LocalBackend m_server;
    services::BackendConfig m_config;
    int m_round = 0;
    QString m_rowID;
    QByteArray m_token;
};

/// Times the studio's catalogue going A → B through the sync client; false when a sync failed.
bool benchStudioSync(int frames, int layouts, int reps) {
    StudioSync studio(frames, layouts);
    if (const auto error = studio.start()) {
        out << "the local backend did not start: " << *error << '\n';
        return false;
    }
    Samples push, pull, merge, curlPush, curlPull, stalls, ownStalls;
    for (int rep = 0; rep < reps; ++rep) {
        StudioSync::Round round;
        if (!studio.runOnce(round)) {
            out << "a sync between the two computers failed\n";
            return false;
        }
        push.add(round.pushMs);
        pull.add(round.pullMs);
        merge.add(round.mergeMs);
        curlPush.add(round.curlPushMs);
        curlPull.add(round.curlPullMs);
        stalls.add(round.stallMs);
        ownStalls.add(round.ownStallMs);
    }
    out << QStringLiteral(
               "studio catalogue of %1 frames with swatches and %2 custom layouts synced A -> B through the "
               "sync client over loopback, %3 repetitions (curl first in every other one)\n")
               .arg(frames)
               .arg(layouts)
               .arg(reps);
    out << "  push (A's first sync, swatches uploaded):   " << push.describe(1, QStringLiteral("ms")) << '\n';
    out << "  curl making the push's requests:            " << curlPush.describe(1, QStringLiteral("ms"))
        << QStringLiteral("  ratio %1x (goal: within 2x)\n").arg(push.median() / curlPush.median(), 0, 'f', 2);
    out << "  pull (B's first sync, swatches downloaded): " << pull.describe(1, QStringLiteral("ms")) << '\n';
    out << "  curl making the pull's requests:            " << curlPull.describe(1, QStringLiteral("ms"))
        << QStringLiteral("  ratio %1x (goal: within 2x)\n").arg(pull.median() / curlPull.median(), 0, 'f', 2);
    out << "  merge (B's sync after both sides' edits):   " << merge.describe(1, QStringLiteral("ms"))
        << QStringLiteral("  (goal: under 1000 ms: %1)\n").arg(merge.median() < 1000 ? "met" : "missed");
    out << "  main thread's longest stall during a sync:  " << stalls.describe(1, QStringLiteral("ms"))
        << "  (wall clock)\n";
    out << "    less its waits for a core:                " << ownStalls.describe(1, QStringLiteral("ms"))
        << QStringLiteral("  (goal: under 16 ms: %1)\n").arg(ownStalls.median() < 16 ? "met" : "missed");
    return true;
}

/// Keeps the compiler from dropping work whose result is otherwise unused.
volatile std::size_t g_sink = 0;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const auto number = [&](const char* name, const char* text, int fallback) {
        parser.addOption(
            {QString::fromLatin1(name), QString::fromLatin1(text), QStringLiteral("N"), QString::number(fallback)});
    };
    const Sizes defaults;
    number("frames", "Frames in the base catalogue (at least 150).", defaults.frames);
    number("layouts", "Custom layouts in the base catalogue (at least 25).", defaults.layouts);
    number("collections", "Collections in the base catalogue.", defaults.collections);
    number("tombstones", "Tombstones in the base catalogue.", defaults.tombstones);
    number("reps", "Repetitions of each side (at least 1).", 5);
    number("studio-frames", "Frames with swatches synced between the two computers.", 1000);
    number("studio-layouts", "Custom layouts synced between the two computers.", 200);
    parser.process(app);
    const auto value = [&](const char* name, int least) {
        return std::max(least, parser.value(QString::fromLatin1(name)).toInt());
    };
    Sizes sizes{value("frames", 150), value("layouts", 25), value("collections", 0), value("tombstones", 0)};
    const int reps = value("reps", 1);

    const Date now = Date::now();
    const store::SyncPayload base = makeBase(sizes, now);
    const store::SyncPayload local = edited(base, 1, QStringLiteral("here"));
    const store::SyncPayload remote = edited(base, 2, QStringLiteral("there"));

    std::array<QByteArray, 3> bytes;
    qsizetype totalBytes = 0;
    for (std::size_t i = 0; const store::SyncPayload* payload : {&base, &local, &remote}) {
        const auto encoded = services::sync::syncBytes(*payload);
        if (!encoded) {
            out << "a payload could not be encoded\n";
            return 1;
        }
        bytes[i++] = *encoded;
        totalBytes += encoded->size();
    }

    const auto timeMerge = [&] {
        QElapsedTimer timer;
        timer.start();
        const store::SyncPayload merged = services::sync::mergeSyncPayload(remote, local, base, now);
        const double ms = timer.nsecsElapsed() / 1e6;
        g_sink = g_sink + merged.frames.size() + merged.settings.syncTombstones.size();
        return merged.frames.empty() ? -1.0 : ms;
    };
    const auto timeJson = [&] {
        QElapsedTimer timer;
        timer.start();
        std::size_t written = 0;
        for (const QByteArray& payload : bytes) {
            const auto parsed = nlohmann::ordered_json::parse(payload.cbegin(), payload.cend(), nullptr, false);
            if (parsed.is_discarded()) return -1.0;
            written += parsed.dump().size();
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        g_sink = g_sink + written;
        return ms;
    };

    Samples ours, reference;
    if (!corvane::bench::alternate(reps, timeMerge, timeJson, ours, reference)) {
        out << "a run failed\n";
        return 1;
    }
    out << QStringLiteral(
               "three-way settings merge of %1 frames, %2 layouts, %3 collections, %4 tombstones "
               "(three payloads, %5 MB of JSON), %6 repetitions each\n")
               .arg(sizes.frames)
               .arg(sizes.layouts)
               .arg(sizes.collections)
               .arg(sizes.tombstones)
               .arg(totalBytes / 1e6, 0, 'f', 2)
               .arg(reps);
    const store::SyncPayload merged = services::sync::mergeSyncPayload(remote, local, base, now);
    out << QStringLiteral("  merged: %1 frames, %2 layouts, %3 collections, %4 tombstones\n")
               .arg(merged.frames.size())
               .arg(merged.customLayouts.size())
               .arg(merged.settings.collections.size())
               .arg(merged.settings.syncTombstones.size());
    out << "  ours (mergeSyncPayload):            " << ours.describe(1, QStringLiteral("ms")) << '\n';
    out << "  ordered_json parse + dump of three: " << reference.describe(1, QStringLiteral("ms")) << '\n';
    out << QStringLiteral("  ratio of medians: %1x\n").arg(ours.median() / reference.median(), 0, 'f', 3);
    out.flush();
    if (!benchPush(merged, reps)) return 1;
    out.flush();
    return benchStudioSync(value("studio-frames", 1), value("studio-layouts", 0), reps) ? 0 : 1;
}
