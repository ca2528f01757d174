/*
 * Detects a run that ended without a clean quit and reports it at the next launch. A lock file
 * marks a running session: checkPreviousSession looks for one left behind, passes any crash log to
 * the reporter, then writes a fresh lock and installs the terminate handler. That handler writes
 * the crash log but leaves the lock, so the next launch finds both. The handler is a plain
 * function, so the log's path reaches it through a global guarded by a mutex.
 */
#include "services/CrashSentinel.h"

#include "platform/AtomicWrite.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "services/ErrorReporter.h"
#include "services/TextRules.h"

#include <QDir>
#include <QFile>

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace corvane::services {
namespace {

// Read by the terminate handler, which may run on any thread.
std::mutex g_handlerMutex;
// Empty until checkPreviousSession has run; the handler writes no log while it is empty.
QString g_crashLogPath;
std::terminate_handler g_previousHandler = nullptr;

QString demangled(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. A name it can't
    // read is returned as it came.
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && text ? text.get() : name);
}

QStringList stackLines() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    QStringList lines;
    if (char** symbols = backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i) lines << QString::fromLocal8Bit(symbols[i]);
        // The strings lie inside the one block that holds the array, so this single free releases
        // them all.
        std::free(symbols);
    }
    return lines;
}

/// Records the exception that is ending the process, then lets the previous handler end it.
[[noreturn]] void recordUncaughtException() {
    // Terminate can also be called with no exception in flight; nothing is recorded then, and the
    // next launch reports kFallbackContext.
    if (std::current_exception()) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        QString reason;
        try {
            // Rethrowing is how the text is reached; an exception not derived from std::exception
            // leaves the reason empty.
            throw;
        } catch (const std::exception& e) {
            reason = QString::fromUtf8(e.what());
        } catch (...) {
        }
        QString path;
        {
            // Held for the copy only, not while the file is written.
            std::lock_guard lock(g_handlerMutex);
            path = g_crashLogPath;
        }
        if (!path.isEmpty()) {
            const auto written = CrashSentinel::writeCrashLog(
                path, CrashSentinel::crashText(type ? demangled(type->name()) : QString(), reason, stackLines()));
            if (!written) platform::logLine(QStringLiteral("Corvane: crash log not written: ") + written.error());
        }
    }
    if (g_previousHandler) g_previousHandler();
    std::abort();
}

}  // namespace

CrashSentinel::CrashSentinel(QString dataFolder, Reporter report)
    : m_folder(dataFolder.isEmpty() ? platform::DataFolders::dataRoot() : std::move(dataFolder)),
      m_report(report ? std::move(report) : Reporter(&reportError)) {}

QString CrashSentinel::lockFile() const { return QDir(m_folder).filePath(QStringLiteral("session.lock")); }
QString CrashSentinel::crashLogFile() const { return QDir(m_folder).filePath(QStringLiteral("lastcrash.log")); }

void CrashSentinel::checkPreviousSession() {
    // Must be asked before the new lock is written below, or each launch would look like a crash.
    const bool lockExisted = QFile::exists(lockFile());
    std::optional<QString> recorded;
    {
        QFile log(crashLogFile());
        if (log.open(QIODevice::ReadOnly)) recorded = strictUtf8(log.readAll());
    }
    // Deleted even without a lock, so an old record is not blamed on a later run.
    QFile::remove(crashLogFile());
    if (lockExisted) {
        const QString context = recorded && !recorded->isEmpty() ? *recorded : QString::fromLatin1(kFallbackContext);
        m_report(QStringLiteral("crash"), QStringLiteral("Unclean shutdown"), context);
    }
    {
        QDir().mkpath(m_folder);
        QFile lock(lockFile());
        if (lock.open(QIODevice::WriteOnly | QIODevice::Truncate)) lock.close();
    }
    std::lock_guard lock(g_handlerMutex);
    g_crashLogPath = crashLogFile();
    const std::terminate_handler previous = std::set_terminate(&recordUncaughtException);
    // On a second call the previous handler is this one; storing it would make it call itself
    // without end.
    if (previous != &recordUncaughtException) g_previousHandler = previous;
}

void CrashSentinel::endSession() { QFile::remove(lockFile()); }

QString CrashSentinel::crashText(const QString& name, const QString& reason, const QStringList& stack) {
    return name + QStringLiteral(": ") + reason + QLatin1Char('\n') + stack.join(QLatin1Char('\n'));
}

std::expected<void, QString> CrashSentinel::writeCrashLog(const QString& path, const QString& text) {
    return platform::writeFileAtomically(path, text.toUtf8());
}

}  // namespace corvane::services
