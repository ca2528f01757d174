#pragma once
// Writes preference files behind their readers: one thread for the process takes each file's changes as they
// come, coalesces those made while a write is under way, and replaces the file whole (QSettings' INI format,
// written through a temporary file and a rename). The values themselves live in memory with their
// Preferences, so nobody waits for the disk to read or set one. Used by Preferences only.

#include <QString>
#include <QVariant>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace corvane::platform::detail {

/// Removes `key` and every key under "key/" from `values`, as QSettings removes them; false when there was none.
bool eraseKeyAndGroup(std::map<QString, QVariant>& values, const QString& key);

/// Changes to one file not yet written: keys removed first (each with everything under "key/"), then keys set.
struct PreferenceBatch {
    std::set<QString> removes;
    std::map<QString, QVariant> sets;

    void set(const QString& key, const QVariant& value) { sets[key] = value; }
    void remove(const QString& key);
    /// This batch followed by `later`.
    void append(const PreferenceBatch& later);
    bool empty() const { return removes.empty() && sets.empty(); }
};

/// One preference file: its values as readers see them and what is still to be written. Shared by its
/// Preferences and the writer; every member is guarded by the writer's mutex.
struct PreferenceFile {
    explicit PreferenceFile(QString path) : path(std::move(path)) {}

    const QString path;
    std::map<QString, QVariant> values;
    PreferenceBatch pending;
    std::uint64_t writesStarted = 0;
    std::uint64_t writesEnded = 0;
    bool queued = false;
    bool writing = false;
    bool failed = false;         ///< the last write failed; its changes are pending again
    bool failureLogged = false;  ///< since the last write that succeeded
};

/// Removes the lock file of the preferences file `path` when it names no owner a tenth of a second after it was
/// made (waiting for that when it is younger): a process stopped while making it left it so (a live one writes
/// its name into it as it makes it), and QSettings would wait half a minute for it to age before writing.
void clearOwnerlessLock(const QString& path);

class PreferenceWriter {
public:
    /// The process's writer; its thread starts with the first change and lives until the process ends.
    static PreferenceWriter& instance();

    std::mutex& mutex() { return m_mutex; }
    /// Queues `file` for writing. The caller holds mutex() and has just recorded a change in file->pending.
    void changed(const std::shared_ptr<PreferenceFile>& file);
    /// Waits until every change made to `file` before the call is written or its write failed (a failed one is
    /// tried once more first). True when all of them are in the file.
    bool flush(const std::shared_ptr<PreferenceFile>& file);
    /// flush() for every file with changes under way.
    bool flushAll();

private:
    PreferenceWriter() = default;
    /// Puts `file` in the queue unless it is there already; needs mutex().
    void queue(const std::shared_ptr<PreferenceFile>& file);
    void run();
    /// Writes `batch` into `path` under the lock ("<path>.lock") every writer of the file takes; empty when it
    /// worked, else the cause, the file then as it was.
    static QString write(const QString& path, const PreferenceBatch& batch);

    std::mutex m_mutex;
    std::condition_variable m_wake;     ///< the writer: something is queued
    std::condition_variable m_settled;  ///< flushes: a write ended
    std::deque<std::shared_ptr<PreferenceFile>> m_queue;
    /// Files with changes not yet in them (queued, being written, or failed and waiting to be tried again).
    std::map<PreferenceFile*, std::shared_ptr<PreferenceFile>> m_unwritten;
    bool m_started = false;
};

}  // namespace corvane::platform::detail
