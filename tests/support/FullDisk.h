#pragma once
// A small file system of its own that fills up on demand, for the tests of writers: a tmpfs mounted in this
// process's private mount namespace, so that nothing outside the process sees it and it goes when the
// process ends. The namespace is entered before main() (a program that links this file), while the process
// has one thread, so that every thread it starts later (the save queue, the preferences writer) sees the
// mount; as root through a mount namespace alone, otherwise through a user namespace of its own, whose
// powers the process holds only while it mounts. Where the system refuses both, a FullDisk fails its test
// with the reason: a test of a full disk that did not run proves nothing.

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

}  // namespace corvane::test
