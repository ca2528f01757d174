#pragma once
// A power cut for this program's tests: the removals of files in one folder that no sync of that folder has made
// lasting yet come undone, as they may on a real disk. The program's own unlink(), fsync() and syncfs() stand in for
// the C library's; while no PowerCut lives, they do what the system does.

#include <QString>
#include <QStringList>

namespace corvane::test {

/// While it lives, each file removed from `folder` (itself, not below it) is noted with its bytes until the folder is
/// synced (fsync of the folder, or syncfs). One at a time; one that never cuts leaves the disk as it is.
class PowerCut {
public:
    explicit PowerCut(const QString& folder);
    ~PowerCut();
    PowerCut(const PowerCut&) = delete;
    PowerCut& operator=(const PowerCut&) = delete;

    /// The power fails now: every removal not made lasting comes undone, the file back with the bytes it had. The
    /// names of the files that came back; nothing is noted from here on.
    QStringList cut();
};

}  // namespace corvane::test
