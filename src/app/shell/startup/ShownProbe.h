#pragma once
// A measuring aid for the start-up benchmark. With CORVANE_STARTUP_PROBE set in the environment, the first
// window that is exposed makes the program write one line to standard error once that exposure has been
// handled (the window painted), "Corvane: window shown <ns> <kB> <libraries>" (the CLOCK_MONOTONIC time, the
// peak resident memory so far and how many shared libraries are loaded), and quit cleanly. Without the variable it does
// nothing. Header-only, so that the benchmark's minimal window program measures itself with the same probe without
// linking the application. Main thread, after the QGuiApplication exists.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace corvane::app {

namespace shownprobe {

/// "VmHWM" of /proc/self/status in kB; 0 when it cannot be read.
inline long long peakResidentKB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

/// How many shared libraries the process has mapped (/proc/self/maps); 0 when it cannot be read.
inline int loadedLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return 0;
    QSet<QByteArray> files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0) continue;
        const QByteArray path = line.mid(slash);
        if (path.endsWith(".so") || path.contains(".so.")) files.insert(path);
    }
    return int(files.size());
}

class Probe : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || !watched->isWindowType() || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        // Queued, so that the exposure (and the painting it causes) is handled before the time is taken.
        QTimer::singleShot(0, this, [] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(stderr, "Corvane: window shown %lld %lld %d\n",
                         static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec, peakResidentKB(),
                         loadedLibraries());
            std::fflush(stderr);
            QCoreApplication::quit();
        });
        return false;
    }
};

}  // namespace shownprobe

/// Installs the probe on the running application when CORVANE_STARTUP_PROBE is set.
inline void installShownProbe() {
    if (!qEnvironmentVariableIsSet("CORVANE_STARTUP_PROBE") || !QCoreApplication::instance()) return;
    QCoreApplication::instance()->installEventFilter(new shownprobe::Probe(QCoreApplication::instance()));
}

}  // namespace corvane::app
