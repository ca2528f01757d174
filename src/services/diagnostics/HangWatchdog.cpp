#include "services/diagnostics/HangWatchdog.h"

#include "services/ErrorReporter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QProcess>
#include <QStringDecoder>
#include <QStringList>
#include <QThread>

#include <sys/prctl.h>
#include <unistd.h>

#include <thread>

namespace corvane::services {

namespace {

constexpr qsizetype kHangSampleLines = 80;
constexpr qsizetype kHangSampleCharacters = 4000;
const QString kHangSampleUnavailable = QStringLiteral("(sample unavailable)");

}  // namespace

HangWatchdog::Hooks HangWatchdog::realTime() {
    Hooks hooks;
    hooks.now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    hooks.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    return hooks;
}

HangWatchdog::HangWatchdog(Hooks hooks) : m_hooks(std::move(hooks)), m_lastPing(m_hooks.now()) {}

void HangWatchdog::watchOnce() {
    m_hooks.sleep(kPingInterval);
    // While the main thread is busy these queue up and the last answer stays where it was.
    m_hooks.onMainThread([this] { m_lastPing.store(m_hooks.now()); });
    const std::chrono::milliseconds elapsed{m_hooks.now() - m_lastPing.load()};
    if (elapsed <= kHangThreshold || m_reports >= kReportsPerProcess) return;
    ++m_reports;
    const std::optional<QString> sample = m_hooks.sample();
    m_hooks.report(QStringLiteral("error"), hangMessage(elapsed), sample.value_or(kHangSampleUnavailable));
    m_hooks.sleep(kPauseAfterReport);
}

void HangWatchdog::watchForever() {
    for (;;) watchOnce();
}

QString hangMessage(std::chrono::milliseconds elapsed) {
    return QStringLiteral("Main thread hung for ") + QString::number(elapsed.count() / 1000) + QStringLiteral("s");
}

QString cutSample(const QString& output, std::int64_t pid) {
    const QStringList lines = output.split(QLatin1Char('\n'));
    const QString mainHeading = QStringLiteral("TID %1:").arg(pid);
    qsizetype start = lines.indexOf(mainHeading);
    if (start < 0) {
        for (qsizetype i = 0; i < lines.size() && start < 0; ++i)
            if (lines[i].startsWith(QLatin1String("TID "))) start = i;
    }
    if (start < 0) return output.left(kHangSampleCharacters);
    qsizetype end = lines.size();
    for (qsizetype i = start + 1; i < lines.size(); ++i) {
        if (lines[i].startsWith(QLatin1String("TID "))) {
            end = i;
            break;
        }
    }
    end = std::min(end, start + kHangSampleLines);
    return lines.mid(start, end - start).join(QLatin1Char('\n')).left(kHangSampleCharacters);
}

std::optional<QString> takeStackSample() {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("/usr/bin/eu-stack"),
               {QStringLiteral("-p"), QString::number(QCoreApplication::applicationPid())});
    if (!tool.waitForStarted()) return std::nullopt;
    // A stack of a large process takes a moment; one that never ends is not waited for beyond this.
    if (!tool.waitForFinished(30000)) {
        tool.kill();
        tool.waitForFinished();
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(tool.readAll());
    if (decoder.hasError() || text.isEmpty()) return std::nullopt;
    return cutSample(text, QCoreApplication::applicationPid());
}

void allowOwnChildrenToTrace() {
    // Under Yama's "restricted" ptrace a process may trace only its descendants, so a child cannot read its
    // parent's stacks; naming this process as its own tracer admits its descendants. Without Yama the call
    // fails and changes nothing.
#ifdef PR_SET_PTRACER
    prctl(PR_SET_PTRACER, static_cast<unsigned long>(getpid()), 0, 0, 0);
#endif
}

void startHangWatchdog() {
    static bool started = false;
    if (std::exchange(started, true)) return;
    allowOwnChildrenToTrace();
    HangWatchdog::Hooks hooks = HangWatchdog::realTime();
    // The pings go to an object of the main thread that is never deleted, so that one posted while the
    // application object goes away finds its receiver still there.
    auto* pinger = new QObject;
    hooks.onMainThread = [pinger](std::function<void()> block) {
        QMetaObject::invokeMethod(pinger, std::move(block), Qt::QueuedConnection);
    };
    hooks.sample = &takeStackSample;
    hooks.report = &reportError;
    // Lives as long as the process: the thread never ends, so neither may what it watches with.
    auto* watchdog = new HangWatchdog(std::move(hooks));
    QThread* thread = QThread::create([watchdog] { watchdog->watchForever(); });
    thread->setObjectName(QStringLiteral("HangWatchdog"));
    thread->start(QThread::LowPriority);
}

}  // namespace corvane::services
