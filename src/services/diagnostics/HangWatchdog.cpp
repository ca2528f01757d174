#include "services/diagnostics/HangWatchdog.h"

#include "services/ErrorReporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QStringDecoder>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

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

HangWatchdog::HangWatchdog(Hooks hooks) : m_hooks(std::move(hooks)), m_started(m_hooks.now()) {}

void HangWatchdog::watchOnce() {
    m_hooks.sleep(kPingInterval);
    // While the main thread is busy these queue up and the last answer stays where it was.
    m_hooks.onMainThread([this] { m_lastPing.store(m_hooks.now()); });
    const std::int64_t lastPing = m_lastPing.load();
    const bool answered = lastPing != kNoAnswerYet;
    const std::chrono::milliseconds elapsed{m_hooks.now() - (answered ? lastPing : m_started)};
    if (elapsed <= (answered ? kHangThreshold : kStartHangThreshold) || m_reports >= kReportsPerProcess) return;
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

void allowTracer(long pid) {
#ifdef PR_SET_PTRACER
    prctl(PR_SET_PTRACER, static_cast<unsigned long>(pid), 0, 0, 0);
#else
    (void)pid;
#endif
}

namespace {

/// Both ends of a pipe, closed when it goes.
struct Pipe {
    int read = -1;
    int write = -1;
    bool open() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return false;
        read = ends[0];
        write = ends[1];
        return true;
    }
    static void close(int& end) {
        if (end >= 0) ::close(end);
        end = -1;
    }
    ~Pipe() {
        close(read);
        close(write);
    }
};

/// The child's side between fork and exec: only calls that are safe in a copy of a threaded process.
/// Waits for the go-ahead on `gate`, then runs the program with its output on `output`.
[[noreturn]] void becomeTracer(int gate, int output, const char* path, char* const* argv) {
    char go = 0;
    ssize_t got;
    do {
        got = ::read(gate, &go, 1);
    } while (got < 0 && errno == EINTR);
    // The parent went without granting anything: nothing is run.
    if (got != 1) _exit(127);
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing >= 0) dup2(nothing, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    execv(path, argv);
    _exit(127);
}

/// Reads `fd` to its end into `out` (at most `maxBytes` kept; the rest is read and dropped), killing `child`
/// once `deadline` has passed.
void readUntilEnd(int fd, pid_t child, std::chrono::steady_clock::time_point deadline, qint64 maxBytes,
                  QByteArray& out) {
    bool killed = false;
    char buffer[16 * 1024];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 && !killed) {
            // A stack of a large process takes a moment; one that never ends is not waited for beyond this.
            kill(child, SIGKILL);
            killed = true;
        }
        pollfd waiting{fd, POLLIN, 0};
        const int ready = poll(&waiting, 1, killed ? 1000 : int(std::min<std::int64_t>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return;
        // Killed and silent for a second: whatever still holds the pipe open is not waited for.
        if (ready == 0 && killed) return;
        if (ready == 0) continue;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        if (out.size() < maxBytes) out.append(buffer, qsizetype(std::min<qint64>(got, maxBytes - out.size())));
    }
}

}  // namespace

std::optional<QByteArray> runTracer(const QString& program, const QStringList& arguments,
                                    const std::function<void(long pid)>& allowTracer, std::chrono::milliseconds timeout,
                                    qint64 maxOutputBytes) {
    // Everything the child needs is made before the fork: after it, the child may not allocate.
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> texts{path};
    for (const QString& a : arguments) texts.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);

    Pipe gate, output;
    if (!gate.open() || !output.open()) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) becomeTracer(gate.read, output.write, path.constData(), argv.data());

    Pipe::close(gate.read);
    Pipe::close(output.write);
    // Granted to the child alone, and only now that its id is known: nobody else this process starts (a
    // browser opened for a link, say) may ever read its memory.
    allowTracer(child);
    const bool started = ::write(gate.write, "g", 1) == 1;
    Pipe::close(gate.write);
    QByteArray out;
    if (started) readUntilEnd(output.read, child, std::chrono::steady_clock::now() + timeout, maxOutputBytes, out);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    allowTracer(0);
    if (!started || (WIFEXITED(status) && WEXITSTATUS(status) == 127 && out.isEmpty())) return std::nullopt;
    return out;
}

std::optional<QString> takeStackSample() {
    const auto pid = QCoreApplication::applicationPid();
    const auto output = runTracer(QStringLiteral("/usr/bin/eu-stack"), {QStringLiteral("-p"), QString::number(pid)},
                                  &allowTracer, std::chrono::seconds(30));
    if (!output) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(*output);
    if (decoder.hasError() || text.isEmpty()) return std::nullopt;
    return cutSample(text, pid);
}

void startHangWatchdog() {
    static bool started = false;
    if (std::exchange(started, true)) return;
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
