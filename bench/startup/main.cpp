// Start-up: the time from launching the application to its window shown (exposed and painted), its peak
// resident memory by then and the shared libraries it has loaded, beside a minimal QMainWindow program built in
// the same tree, launched the same way in the same run. Both report through the same probe
// (CORVANE_STARTUP_PROBE, app/shell/startup/ShownProbe.h) and quit at once; the time runs from just before
// the launch to the probe's clock reading. Runs alternate between the two; figures are medians.
//
//   bench_startup [--app PATH] [--window PATH] [--reps R]
//
// Needs an X display (xvfb-run -a bench_startup without one). Each program runs in a private home, data and
// runtime folder, launched once untimed first so that its data folder exists, as on a studio's computer;
// settings sync is off and nobody is signed in. Goal: the window shown within 2x the minimal window.

#include "BenchLaunch.h"
#include "BenchStats.h"
#include "StartupPrograms.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <ctime>

namespace {

using corvane::bench::Samples;

QTextStream out(stdout);

struct Launch {
    double seconds = -1;
    double peakMB = 0;
    int libraries = 0;
};

/// The environment of a program whose files all stay under `root`, settings sync off, the probe on.
QProcessEnvironment probedEnvironment(const QString& root) {
    QProcessEnvironment environment = corvane::bench::privateEnvironment(root);
    environment.insert(QStringLiteral("CORVANE_NO_SYNC"), QStringLiteral("1"));
    environment.insert(QStringLiteral("CORVANE_STARTUP_PROBE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

qint64 monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

/// Launches `program` and waits for it to report its window and quit. A negative time when it did not.
Launch launch(const QString& program, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    const qint64 start = monotonicNanoseconds();
    process.start(program, {});
    Launch result;
    if (!process.waitForFinished(120'000)) {
        out << program << " did not show its window and quit\n";
        process.kill();
        process.waitForFinished();
        return result;
    }
    const QByteArray marker("Corvane: window shown ");
    for (const QByteArray& line : process.readAllStandardError().split('\n')) {
        if (!line.startsWith(marker)) continue;
        const QList<QByteArray> fields = line.mid(marker.size()).split(' ');
        result.seconds = double(fields.value(0).toLongLong() - start) / 1e9;
        result.peakMB = fields.value(1).toDouble() * 1024 / 1e6;
        result.libraries = fields.value(2).toInt();
    }
    if (result.seconds < 0) out << program << " quit without reporting its window\n";
    return result;
}

struct Contender {
    QString name;
    QString program;
    QProcessEnvironment environment;
    Samples seconds;
    Samples peak;
    Samples libraries;

    double run() {
        const Launch result = launch(program, environment);
        if (result.seconds >= 0) {
            peak.add(result.peakMB);
            libraries.add(result.libraries);
        }
        return result.seconds;
    }
    void print() const {
        out << "  " << name.leftJustified(26) << seconds.describe(3, QStringLiteral("s")) << ", peak "
            << peak.describe(0, QStringLiteral("MB")) << ", " << libraries.median() << " shared libraries\n";
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("app"), QStringLiteral("The application."), QStringLiteral("PATH"),
                      corvane::bench::startupApplicationPath()});
    parser.addOption({QStringLiteral("window"), QStringLiteral("The minimal window program."), QStringLiteral("PATH"),
                      corvane::bench::startupWindowPath()});
    parser.addOption(
        {QStringLiteral("reps"), QStringLiteral("Repetitions."), QStringLiteral("R"), QStringLiteral("7")});
    parser.process(app);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        out << "bench_startup needs an X display: run it as xvfb-run -a bench_startup\n";
        return 1;
    }
    const int reps = std::max(1, parser.value(QStringLiteral("reps")).toInt());

    QTemporaryDir appRoot, windowRoot;
    Contender application{QStringLiteral("Corvane View"), parser.value(QStringLiteral("app")),
                          probedEnvironment(appRoot.path())};
    Contender window{QStringLiteral("minimal QMainWindow"), parser.value(QStringLiteral("window")),
                     probedEnvironment(windowRoot.path())};
    // The first launch makes the data folder and reads the programs into the page cache: not timed.
    if (launch(application.program, application.environment).seconds < 0 ||
        launch(window.program, window.environment).seconds < 0)
        return 1;
    if (!corvane::bench::alternate(
            reps, [&] { return application.run(); }, [&] { return window.run(); }, application.seconds, window.seconds))
        return 1;
    out << "Start-up to the window shown, " << reps << " launches each:\n";
    application.print();
    window.print();
    out << "  ratio of the medians: " << QString::number(application.seconds.median() / window.seconds.median(), 'f', 2)
        << "x (goal: within 2x)\n";
    return 0;
}
