#pragma once
// A disk as some studios have it, for this program's tests: a file system that makes no hard links (a network
// share, a FAT disk), and one that refuses to flush a file it took (a full disk found only at the flush, an I/O
// error), or a folder's new names; and a record of the folders synced, which is what makes a new name last through a
// power cut. The program's own link(), fdatasync(), syncfs() and fsync() stand in for the C library's; while no
// stand-in is asked for, they do what the system does.

#include <QString>
#include <QStringList>

namespace corvane::test {

/// While it lives, no hard link can be made (EPERM).
class NoHardLinks {
public:
    NoHardLinks();
    ~NoHardLinks();
    NoHardLinks(const NoHardLinks&) = delete;
    NoHardLinks& operator=(const NoHardLinks&) = delete;
};

/// While it lives, no file in `folder` (or below it) is flushed to the disk (EIO), nor the file system through the
/// folder or a file of it.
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

}  // namespace corvane::test
