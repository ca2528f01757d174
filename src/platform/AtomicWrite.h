#pragma once
// Replacing a file whole, so that a reader, a crash or a power cut finds either the file as it was last
// written whole or the complete new one, never an empty or partial file. The one way every working file,
// preference, secret and message of this code base is written (the order documents add their own checks
// around it: DestinationFile). Qt Core alone, so that the backend program writes the same way. Any thread;
// one writer per file.
//
// What a write guarantees, in its order: the bytes go to a new temporary file beside the target, written
// unbuffered with every write checked; the file is flushed to the disk (fdatasync) and closed, each checked;
// only then does it take the target's place by rename; then the folder is synced, so that the rename
// itself lasts through a power cut. Once a write has returned success the new file is on the disk and
// named; a caller that writes a record naming it afterwards (a journal, a base) may rely on that. A
// failure before the rename leaves the target as it was and no temporary file; a failed folder sync comes
// after it, when both the old and the new file are whole, and is reported all the same (the new file may not
// outlast a power cut). Every failure says why in the returned text, which names the file and gives the
// system's reason ("No space left on device").

#include <QByteArray>
#include <QString>

#include <expected>

namespace corvane::platform {

/// Who may read a file that is written.
enum class FileAccess {
    /// As the file it replaces; a new file gets the process's default (0666 less the umask).
    asReplaced,
    /// The owner alone (0600) from its first byte on, whatever the file it replaces allowed: secrets.
    ownerOnly,
};

/// The system's sentence for an errno value: "No space left on device".
QString systemErrorText(int error);

/// "Could not write “name”: reason", the file named by its last component.
QString writeFailureText(const QString& path, const QString& reason);

/// A path for a temporary file in the folder of `target`: hidden, short whatever the length of the target's
/// name (a name near the file system's limit still gets one), and unlike any name a person gives a file.
QString temporaryPathBeside(const QString& target);

/// A new file beside `target` under a temporaryPathBeside name, made without following links and open for
/// writing, with `mode` less the umask: its path and descriptor, or the errno of the failure.
struct TemporaryFile {
    QString path;
    int fd = -1;
};
std::expected<TemporaryFile, int> createTemporaryBeside(const QString& target, unsigned mode);

/// Writes `bytes` to `path` whole as the header says. A link at `path` is followed: its target is replaced,
/// as an edit in place would. An existing target that this process may not write is refused
/// ("Permission denied"), and nothing is written. Returns writeFailureText on failure.
std::expected<void, QString> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                                 FileAccess access = FileAccess::asReplaced);

/// Puts `temporary`, a file another writer has filled beside `path` and closed, in `path`'s place the same
/// way: flushed to the disk, renamed, the folder synced. On failure `temporary` is removed and `path` stays as
/// it was. For writers that can only write to a file name of their own (QSettings).
std::expected<void, QString> replaceWithWritten(const QString& temporary, const QString& path);

/// replaceWithWritten for a writer that words its own failure: the errno of the step that failed. A failure
/// of the folder's sync comes after the rename, with the new file in place.
std::expected<void, int> placeWritten(const QString& temporary, const QString& path);

/// Syncs the folder that holds `path`, so that renames and new names in it last through a power cut. A file
/// system that cannot sync a folder (it answers EINVAL) counts as done. The system's reason on failure.
std::expected<void, QString> syncFolderOf(const QString& path);

/// Writes all of `bytes` to the open file `fd`, every write checked: 0, or the errno of the write that failed
/// ("No space left on device" for a disk that filled part-way).
int writeAll(int fd, const QByteArray& bytes);

/// Copies the file `from` to the new name `to` the way a write above goes: under a temporary name beside `to`,
/// flushed to the disk, then named `to` without replacing anything there, the folder synced. Once it returns
/// success the copy is whole on the disk under its name, so the caller may remove `from`. Fails, leaving
/// nothing new, when a file (or anything else) already has the name `to`, or with writeFailureText of `to`.
std::expected<void, QString> copyWithoutReplacing(const QString& from, const QString& to);

}  // namespace corvane::platform
