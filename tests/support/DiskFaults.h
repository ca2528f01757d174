#pragma once
// The disk's faults, for this program's tests, in one place.
//
// Through the C library: a power cut that undoes what no sync of a folder made lasting yet, a file system that makes
// no hard links (a network share, a FAT disk), one that refuses to flush a file it took (a full disk found only at
// the flush, an I/O error), and a record of the folders synced. The program's own unlink(), rename(), renameat(),
// renameat2(), link(), fsync(), fdatasync() and syncfs() stand in for the C library's (DiskFaults.cpp); while no
// fault is asked for, they do what the system does.
//
// Through mounts: a small file system that fills up on demand, and a folder nothing may write in, mounted in this
// process's private mount namespace (mounts/PrivateMounts.h), so that nothing outside the process sees them and
// they go when the process ends (DiskFaultsMounts.cpp). Where the system refuses such mounts, the test fails with
// the reason: a test of a full disk that did not run proves nothing.
//
// Each kind one at a time; any thread may do what the stand-ins watch.

#include <QString>
#include <QStringList>

namespace corvane::test {

/// While it lives, the changes of names in `folder` (itself, not below it) are noted until the folder is synced (fsync
/// of the folder, or syncfs): each file removed, with its bytes, and each rename from or to a name in it, with the
/// bytes of a file it replaced. A sync of the folder makes what came before it lasting. One that never cuts leaves the
/// disk as it is.
class PowerCut {
public:
    explicit PowerCut(const QString& folder);
    ~PowerCut();
    PowerCut(const PowerCut&) = delete;
    PowerCut& operator=(const PowerCut&) = delete;

    /// The power fails now: every change not made lasting comes undone, the last first. A file removed comes back
    /// with the bytes it had; a file renamed goes back to its old name, and a file its rename replaced comes back
    /// under its own. The names (last components) that came back, in the order they did; nothing is noted from here
    /// on.
    QStringList cut();
};

/// While it lives, no hard link can be made (EPERM).
class NoHardLinks {
public:
    NoHardLinks();
    ~NoHardLinks();
    NoHardLinks(const NoHardLinks&) = delete;
    NoHardLinks& operator=(const NoHardLinks&) = delete;
};

/// While it lives, no file in `folder` (or below it) is flushed to the disk (fdatasync fails with EIO), nor the file
/// system through the folder or a file of it (syncfs).
class FlushesRefusedIn {
public:
    explicit FlushesRefusedIn(const QString& folder);
    ~FlushesRefusedIn();
    FlushesRefusedIn(const FlushesRefusedIn&) = delete;
    FlushesRefusedIn& operator=(const FlushesRefusedIn&) = delete;
};

/// While it lives, no folder at or below `folder` is synced (EIO): a new name in it may not outlast a power cut.
class FolderSyncsRefusedIn {
public:
    explicit FolderSyncsRefusedIn(const QString& folder);
    ~FolderSyncsRefusedIn();
    FolderSyncsRefusedIn(const FolderSyncsRefusedIn&) = delete;
    FolderSyncsRefusedIn& operator=(const FolderSyncsRefusedIn&) = delete;
};

/// While it lives, records every folder synced (fsync of the folder itself), in order, by its canonical path.
class FolderSyncs {
public:
    FolderSyncs();
    ~FolderSyncs();
    FolderSyncs(const FolderSyncs&) = delete;
    FolderSyncs& operator=(const FolderSyncs&) = delete;

    /// The folders synced so far.
    QStringList folders() const;
};

/// A small file system of the test's own.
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
