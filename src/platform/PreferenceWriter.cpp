#include "platform/PreferenceWriter.h"

#include "platform/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace corvane::platform::detail {
namespace {

/// How long a file whose write failed waits before it is tried again without a new change.
constexpr std::chrono::seconds kRetryDelay{5};

/// Why QSettings could not write `path` (it tells only that it failed): what making the folder and opening
/// the file for a whole-file write say.
QString failureCause(const QString& path, QSettings::Status status) {
    if (status == QSettings::FormatError) return QStringLiteral("the file is not a readable preferences file");
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return QStringLiteral("its folder \"%1\" cannot be made").arg(folder);
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) return probe.errorString();
    probe.cancelWriting();
    return QStringLiteral("the file could not be replaced");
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
    clearOwnerlessLock(path);
    // QSettings merges the changes into the file as it is on disk and replaces it whole.
    QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : batch.removes) settings.remove(key);
    for (const auto& [key, value] : batch.sets) settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError ? QString() : failureCause(path, settings.status());
}

}  // namespace corvane::platform::detail
