#pragma once
// A small file system of its own that fills up on demand, for the tests of writers, and a folder nothing may write
// in: mounts in this process's private mount namespace (mounts/PrivateMounts.h), so that nothing outside the
// process sees them and they go when the process ends. Where the system refuses such mounts, the test fails with
// the reason: a test of a full disk that did not run proves nothing.

#include <QString>

namespace corvane::test {

class FullDisk {
public:
    /// Mounts an empty file system of `bytes` (rounded up to whole pages). Fails the running test, saying
    /// why, when it cannot; `ready()` then is false.
    explicit FullDisk(qint64 bytes = 1 << 20);
    /// Unmounts it with everything on it.
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool ready() const { return !m_path.isEmpty(); }
    /// The file system's root folder.
    QString path() const { return m_path; }

    /// Takes every byte still free but `room` (whole pages: a tmpfs gives each file whole pages), so that a
    /// write that needs more fails with "No space left on device". False (with a test failure) when that
    /// cannot be done.
    bool fill(qint64 room = 0);
    /// Gives back what fill() took.
    void release();

private:
    QString m_path;
    QString m_filler;
};

/// A folder nothing in this process can write in, root included, while the object lives: a read-only bind mount of
/// the folder over itself, in the same private mount namespace. Fails its test, saying why, when it cannot.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ready() const { return !m_path.isEmpty(); }

private:
    QString m_path;
};

}  // namespace corvane::test
