#include "platform/PreferenceWriter.h"

#include "platform/AtomicWrite.h"
#include "platform/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSettings>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

namespace corvane::platform::detail {
namespace {

/// How long a file whose write failed waits before it is tried again without a new change.
constexpr std::chrono::seconds kRetryDelay{5};
/// Room on a disk below which a preferences file that came out short is put down to a full disk.
constexpr std::uint64_t kRoomForAFile = 64 * 1024;

/// What keeps a file in `folder` from being written when the system gave no reason: a disk without room
/// (or almost: a preferences file is a few kilobytes), else `otherwise`.
QString spaceOr(const QString& folder, const QString& otherwise) {
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) == 0 &&
        std::uint64_t(disk.f_bavail) * disk.f_frsize < kRoomForAFile)
        return systemErrorText(ENOSPC);
    return otherwise;
}

/// Whether `ini`, a file QSettings wrote, holds all of its `keys` lines. QSettings writes one line per key (a
/// value's line breaks are escaped) after its section's "[name]" line, and ends the last with a line break;
/// a file cut short lacks a line or ends inside one.
bool holdsEveryKey(const QByteArray& ini, qsizetype keys) {
    if (keys == 0) return true;
    if (!ini.endsWith('\n')) return false;
    qsizetype lines = 0;
    for (qsizetype start = 0, end = 0; start < ini.size(); start = end + 1) {
        end = ini.indexOf('\n', start);
        if (end > start && ini[start] != '[') ++lines;
    }
    return lines == keys;
}

/// QSettings knows a file it has read by its size and modification time to the millisecond, and a file's time
/// moves only with the system clock's tick. A file written with the same size in the tick of the one it
/// replaces would pass for it: every QSettings of this process that read the old one would keep its values.
/// `written` gets a time a millisecond past the old file's when the two would be alike.
void setApartFrom(const QString& written, const QString& replaced) {
    struct stat before {};
    struct stat after {};
    if (::stat(QFile::encodeName(replaced).constData(), &before) != 0 ||
        ::stat(QFile::encodeName(written).constData(), &after) != 0)
        return;
    const auto millis = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
    if (millis(after.st_mtim) != millis(before.st_mtim)) return;
    const std::int64_t next = millis(before.st_mtim) + 1;
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(next / 1000), long(next % 1000) * 1000000}};
    ::utimensat(AT_FDCWD, QFile::encodeName(written).constData(), times, 0);
}

}  // namespace

bool eraseKeyAndGroup(std::map<QString, QVariant>& values, const QString& key) {
    bool erased = values.erase(key) > 0;
    const QString group = key + u'/';
    for (auto it = values.lower_bound(group); it != values.end() && it->first.startsWith(group); erased = true)
        it = values.erase(it);
    return erased;
}

void PreferenceBatch::remove(const QString& key) {
    eraseKeyAndGroup(sets, key);
    removes.insert(key);
}

void PreferenceBatch::append(const PreferenceBatch& later) {
    for (const QString& key : later.removes) remove(key);
    for (const auto& [key, value] : later.sets) set(key, value);
}

PreferenceWriter& PreferenceWriter::instance() {
    // Never destroyed: a Preferences that ends during the process's own end still finds it.
    static PreferenceWriter* writer = new PreferenceWriter;
    return *writer;
}

void PreferenceWriter::queue(const std::shared_ptr<PreferenceFile>& file) {
    if (file->queued) return;
    file->queued = true;
    m_queue.push_back(file);
    m_unwritten.emplace(file.get(), file);
    if (!std::exchange(m_started, true)) std::thread([this] { run(); }).detach();
    m_wake.notify_one();
}

void PreferenceWriter::changed(const std::shared_ptr<PreferenceFile>& file) { queue(file); }

bool PreferenceWriter::flush(const std::shared_ptr<PreferenceFile>& file) {
    std::unique_lock lock(m_mutex);
    const std::uint64_t since = file->writesStarted;
    for (;;) {
        if (file->pending.empty() && !file->writing) return true;
        // Only a write that started after this call can tell that the changes made before it failed.
        if (file->failed && file->writesEnded > since) return false;
        if (!file->pending.empty() && !file->writing) queue(file);
        m_settled.wait(lock);
    }
}

bool PreferenceWriter::flushAll() {
    std::vector<std::shared_ptr<PreferenceFile>> files;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [key, file] : m_unwritten) files.push_back(file);
    }
    bool all = true;
    for (const auto& file : files) all = flush(file) && all;
    return all;
}

void PreferenceWriter::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_queue.empty()) {
            const auto somethingQueued = [this] { return !m_queue.empty(); };
            if (m_unwritten.empty())
                m_wake.wait(lock, somethingQueued);
            else if (!m_wake.wait_for(lock, kRetryDelay, somethingQueued))
                for (const auto& [key, file] : m_unwritten)
                    if (file->failed) queue(file);
            continue;
        }
        const std::shared_ptr<PreferenceFile> file = std::move(m_queue.front());
        m_queue.pop_front();
        file->queued = false;
        // Everything changed until now goes in this one write; what changes meanwhile waits for the next.
        PreferenceBatch batch = std::exchange(file->pending, {});
        file->writing = true;
        ++file->writesStarted;
        lock.unlock();
        const QString cause = batch.empty() ? QString() : write(file->path, batch);
        lock.lock();
        file->writing = false;
        ++file->writesEnded;
        file->failed = !cause.isEmpty();
        if (file->failed) {
            // Kept, older than whatever was changed during the write.
            batch.append(file->pending);
            file->pending = std::move(batch);
            if (!std::exchange(file->failureLogged, true))
                logLine(QStringLiteral("Corvane: preferences not written: ") + file->path + QStringLiteral(": ") +
                        cause);
        } else {
            file->failureLogged = false;
            if (file->pending.empty() && !file->queued) m_unwritten.erase(file.get());
        }
        m_settled.notify_all();
    }
}

/// How long a lock file may stay empty while its maker writes its name into it.
constexpr qint64 kOwnerlessLockAgeMs = 100;

void clearOwnerlessLock(const QString& path) {
    const QString lockPath = path + QStringLiteral(".lock");
    QFileInfo info(lockPath);
    if (!info.exists() || info.size() > 0) return;
    // A live writer names itself as it makes the file: one that has only just made it gets a moment to do so.
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    if (age < kOwnerlessLockAgeMs)
        QThread::msleep(static_cast<unsigned long>(kOwnerlessLockAgeMs - std::max<qint64>(age, 0)));
    info.refresh();
    if (!info.exists() || info.size() > 0) return;
    QLockFile lock(lockPath);
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application)) lock.removeStaleLockFile();
}

QString PreferenceWriter::write(const QString& path, const PreferenceBatch& batch) {
    if (const QString folder = QFileInfo(path).absolutePath(); !QDir().mkpath(folder))
        return QStringLiteral("its folder \"%1\" cannot be made").arg(folder);
    clearOwnerlessLock(path);
    // QSettings trusts a buffered write: on a full disk it puts an empty or cut file in place of this one and
    // reports success. So it writes a copy beside the file, under the lock every writer of the file takes, and
    // the copy takes the file's place only once it is seen whole.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.lock()) return spaceOr(QFileInfo(path).absolutePath(), QStringLiteral("its lock file cannot be made"));
    // A link is followed to the file it names, which is replaced, as QSettings would.
    const QFileInfo info(path);
    const QString file = info.exists() ? info.canonicalFilePath() : path;
    const QString folder = QFileInfo(file).absolutePath();
    // One name, which the lock keeps to one writer at a time; what a stopped writer left there goes first.
    const QString copy = folder + QStringLiteral("/.") + QFileInfo(file).fileName() + QStringLiteral(".writing");
    QFile::remove(copy);
    clearOwnerlessLock(copy);
    const auto dropCopy = qScopeGuard([&copy] { QFile::remove(copy); });
    // The copy starts as the file (a second name for it, which QSettings then replaces whole).
    if (info.exists() && ::link(QFile::encodeName(file).constData(), QFile::encodeName(copy).constData()) != 0 &&
        !QFile::copy(file, copy))
        return spaceOr(folder, QStringLiteral("the file cannot be read"));
    qsizetype keys = 0;
    {
        // QSettings merges the changes into the file as it is on disk and replaces it whole.
        QSettings settings(copy, QSettings::IniFormat);
        for (const QString& key : batch.removes) settings.remove(key);
        for (const auto& [key, value] : batch.sets) settings.setValue(key, value);
        settings.sync();
        if (settings.status() == QSettings::FormatError)
            return QStringLiteral("the file is not a readable preferences file");
        if (settings.status() != QSettings::NoError) {
            if (::access(QFile::encodeName(copy).constData(), W_OK) != 0 && errno != ENOENT)
                return systemErrorText(errno);
            return spaceOr(folder, QStringLiteral("the file could not be replaced"));
        }
        keys = settings.allKeys().size();
    }
    // Nothing in a file that was not there: QSettings makes none, and there is none to make.
    if (keys == 0 && !info.exists() && !QFileInfo::exists(copy)) return {};
    QFile written(copy);
    if (!written.open(QIODevice::ReadOnly) || !holdsEveryKey(written.readAll(), keys))
        return spaceOr(folder, QStringLiteral("the file came out short"));
    written.close();
    setApartFrom(copy, file);
    if (auto placed = replaceWithWritten(copy, file); !placed) return placed.error();
    return {};
}

}  // namespace corvane::platform::detail
