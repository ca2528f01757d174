// What a hostile server costs the application: the update check against a feed of 500 MB and against one
// that never ends, and quitting while a settings sync downloads a picture that trickles in (1 KB every 0.5 s,
// 40 KB in all). The server is serve.py beside this file, started once. Each run is a process of its own (this
// program again, with --scenario), so that its peak memory is its own:
//   - the feed: how long "Check for Updates…" takes to end (capped), the main thread's longest stall meanwhile
//     and the rise of the peak resident memory; beside it, `curl` reading the first megabyte of the same feed;
//   - quitting: how long the sync client's end takes with the download in flight; beside it, the end of a
//     client with nothing in flight.
// Figures are medians of the runs, with their spread.
//
//   bench_hostile_network [--reps N] [--cap SECONDS]

#include "BenchMemory.h"
#include "BenchStats.h"
#include "BenchStore.h"
#include "StallMeter.h"
#include "platform/Prompter.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SettingsSync.h"
#include "services/updates/UpdaterManager.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <map>

namespace {

using namespace corvane;
using bench::Samples;

QTextStream out(stdout);

void report(const std::map<QString, double>& figures) {
    QStringList fields;
    for (const auto& [key, value] : figures) fields << key + QLatin1Char('=') + QString::number(value, 'f', 3);
    out << "RESULT " << fields.join(QLatin1Char(' ')) << Qt::endl;
}

/// One user's check against `feed`: seconds until it ended (the cap when it did not), the longest stall, the
/// rise of the peak memory.
int runFeed(const QUrl& feed, int capSeconds) {
    platform::Preferences prefs(QTemporaryDir().path() + QStringLiteral("/prefs.ini"));
    platform::ScriptedPrompter prompter;
    prompter.answer(QStringLiteral("OK")).answer(QStringLiteral("Later"));
    services::UpdaterManager::Hooks hooks;
    hooks.report = [](const QString&, const QString&, const QString&) {};
    services::UpdaterManager updater(prefs, feed, QStringLiteral("1.0"), hooks);
    {
        // The network stack's one-time start (plugins, proxy settings) is paid before the measurement.
        QNetworkAccessManager warm;
        QNetworkReply* reply = warm.get(QNetworkRequest(feed.resolved(QUrl(QStringLiteral("/warm")))));
        while (!reply->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        delete reply;
    }
    bench::StallMeter meter;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const double baseKb = bench::ownStatusKB("VmRSS");
    QElapsedTimer timer;
    timer.start();
    updater.checkForUpdates();
    while (!updater.canCheckForUpdates() && timer.elapsed() < capSeconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    report({{QStringLiteral("ended"), updater.canCheckForUpdates() ? 1 : 0},
            {QStringLiteral("seconds"), timer.elapsed() / 1000.0},
            {QStringLiteral("stallMs"), meter.stallMs()},
            {QStringLiteral("peakRiseMb"), (bench::ownStatusKB("VmHWM") - baseKb) / 1024.0}});
    return 0;
}

/// A sync client ended `afterMs` after its sync started (none: never started); the milliseconds its end took.
int runQuit(quint16 port, const QString& rowFile, std::optional<int> afterMs) {
    QTemporaryDir root;
    bench::BenchStore store(root.path());
    store::SyncPayload payload{store.store.catalogue().settings(), store.store.catalogue().frames(),
                               store.store.catalogue().customLayouts()};
    RoomScene room;
    room.name = QStringLiteral("Lounge");
    room.filename = QStringLiteral("Lounge.jpg");
    payload.settings.roomScenes.push_back(room);
    QFile row(rowFile);
    if (!row.open(QIODevice::WriteOnly)) return 1;
    const QJsonObject data = QJsonDocument::fromJson(services::sync::syncBytes(payload).value_or("{}")).object();
    row.write(QJsonDocument(
                  QJsonArray{QJsonObject{{QStringLiteral("data"), data},
                                         {QStringLiteral("updated_at"), QStringLiteral("2030-01-01T00:00:00.000Z")}}})
                  .toJson(QJsonDocument::Compact));
    row.close();

    services::sync::SettingsSyncOptions options;
    options.config.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    options.config.publishableKey = "cv_publishable_bench";
    options.preferences = &store.prefs;
    options.disabled = false;
    auto sync = std::make_unique<services::sync::SettingsSync>(store.store.catalogue(), options);
    sync->linkAccount(services::sync::AccountLink::fixed("bench-token"));
    if (afterMs) {
        (void)sync->syncNow();
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < *afterMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QElapsedTimer timer;
    timer.start();
    sync.reset();
    report({{QStringLiteral("quitMs"), timer.nsecsElapsed() / 1e6}});
    return 0;
}

/// Runs this program for `scenario` and gives its figures; empty when it failed.
std::map<QString, double> child(const QStringList& arguments) {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), arguments);
    process.waitForFinished(-1);
    std::map<QString, double> figures;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("RESULT ")) continue;
        for (const QByteArray& field : line.mid(7).split(' '))
            figures[QString::fromUtf8(field.left(field.indexOf('=')))] = field.mid(field.indexOf('=') + 1).toDouble();
    }
    return figures;
}

/// Seconds `curl` takes to read the first megabyte of `url`.
double curlFirstMegabyte(const QString& url) {
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("sh"),
                      {QStringLiteral("-c"), QStringLiteral("curl -s '%1' | head -c 1048576 > /dev/null").arg(url)});
    return timer.nsecsElapsed() / 1e9;
}

void feedFigures(const QString& name, const QString& url, int reps, int cap) {
    Samples seconds, stall, rise, curl;
    int ended = 0;
    for (int i = 0; i < reps; ++i) {
        const auto f = child({QStringLiteral("--scenario"), QStringLiteral("feed"), QStringLiteral("--url"), url,
                              QStringLiteral("--cap"), QString::number(cap)});
        if (f.empty()) continue;
        ended += int(f.at(QStringLiteral("ended")));
        seconds.add(f.at(QStringLiteral("seconds")));
        stall.add(f.at(QStringLiteral("stallMs")));
        rise.add(f.at(QStringLiteral("peakRiseMb")));
        curl.add(curlFirstMegabyte(url));
    }
    if (seconds.empty()) return;
    out << name << ":\n";
    out << QStringLiteral("  the check ended in %1 of %2 runs (cap %3 s)\n").arg(ended).arg(reps).arg(cap);
    out << "  time to its end:                 " << seconds.describe(2, QStringLiteral("s")) << '\n';
    out << "  main thread's longest stall:     " << stall.describe(1, QStringLiteral("ms")) << '\n';
    out << "  rise of the peak resident memory: " << rise.describe(1, QStringLiteral("MB")) << '\n';
    out << "  reference, curl reading its first megabyte: " << curl.describe(3, QStringLiteral("s")) << '\n';
}

void quitFigures(quint16 port, const QString& rowFile, int reps) {
    Samples busy, idle;
    for (int i = 0; i < reps; ++i) {
        const QStringList common{QStringLiteral("--scenario"), QStringLiteral("quit"),  QStringLiteral("--port"),
                                 QString::number(port),        QStringLiteral("--row"), rowFile};
        const auto inFlight = child(common + QStringList{QStringLiteral("--after"), QStringLiteral("3000")});
        const auto nothing = child(common);
        if (inFlight.empty() || nothing.empty()) continue;
        busy.add(inFlight.at(QStringLiteral("quitMs")));
        idle.add(nothing.at(QStringLiteral("quitMs")));
    }
    if (busy.empty()) return;
    out << "quitting 3 s into a sync whose picture trickles (40 KB at 1 KB every 0.5 s):\n";
    out << "  the sync client's end:          " << busy.describe(1, QStringLiteral("ms")) << '\n';
    out << "  reference, nothing in flight:   " << idle.describe(1, QStringLiteral("ms")) << '\n';
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(
        {{QStringLiteral("scenario"), QStringLiteral("run one scenario (feed, quit)"), QStringLiteral("s")},
         {QStringLiteral("url"), QStringLiteral("feed address"), QStringLiteral("url")},
         {QStringLiteral("port"), QStringLiteral("server port"), QStringLiteral("port")},
         {QStringLiteral("row"), QStringLiteral("settings row file"), QStringLiteral("file")},
         {QStringLiteral("after"), QStringLiteral("ms into the sync"), QStringLiteral("ms")},
         {QStringLiteral("reps"), QStringLiteral("runs of each"), QStringLiteral("n"), QStringLiteral("3")},
         {QStringLiteral("cap"), QStringLiteral("longest wait for a check, s"), QStringLiteral("s"),
          QStringLiteral("60")}});
    parser.process(app);
    const int cap = parser.value(QStringLiteral("cap")).toInt();
    const QString scenario = parser.value(QStringLiteral("scenario"));
    if (scenario == u"feed") return runFeed(QUrl(parser.value(QStringLiteral("url"))), cap);
    if (scenario == u"quit") {
        std::optional<int> after;
        if (parser.isSet(QStringLiteral("after"))) after = parser.value(QStringLiteral("after")).toInt();
        return runQuit(quint16(parser.value(QStringLiteral("port")).toUInt()), parser.value(QStringLiteral("row")),
                       after);
    }

    QTemporaryDir work;
    const QString rowFile = work.path() + QStringLiteral("/row.json");
    QProcess server;
    server.start(QStringLiteral("python3"), {QStringLiteral(BENCH_SERVE_PY), QStringLiteral("--row"), rowFile});
    QByteArray greeting;
    while (!greeting.contains('\n') && server.waitForReadyRead(10000)) greeting += server.readAllStandardOutput();
    const quint16 port = quint16(greeting.mid(greeting.indexOf("on ") + 3).trimmed().toUInt());
    if (port == 0) {
        out << "serve.py did not start: " << server.readAllStandardError() << Qt::endl;
        return 1;
    }
    const int reps = parser.value(QStringLiteral("reps")).toInt();
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    feedFigures(QStringLiteral("update check, 500 MB feed"), base + QStringLiteral("/feed-huge.xml"), reps, cap);
    feedFigures(QStringLiteral("update check, endless feed"), base + QStringLiteral("/feed-endless.xml"), reps, cap);
    quitFigures(port, rowFile, reps);
    server.kill();
    server.waitForFinished();
    return 0;
}
