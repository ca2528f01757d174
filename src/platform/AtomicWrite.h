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
// outlast a power cut). Every failure says why: the system's error number, which a caller decides by, and a
// text for people that names the file and gives the system's reason ("No space left on device"). A writer that streams
// its bytes, or writes many files together (a Folio's pictures, a sync's received files), takes the same steps one at a
// time through WholeFile. Every temporary file has the one short name temporaryPathBeside gives, which the start's
// clean-up knows.

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>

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

/// Why a write failed: the system's error number, which is what a caller decides by, and the sentence told to
/// people, in the language the system speaks ("Could not write “globals.json”: No space left on device"). The
/// sentence is never compared: its words change with the locale and the writer.
struct WriteError {
    /// The errno of the step that failed; 0 where the failure has none (bytes that could not be made).
    int code = 0;
    QString text;

    /// The disk is full, or the user's share of it used up: what a person can act on.
    bool diskFull() const;
};
/// The failure `error` of a write of `path`: its number with writeFailureText's sentence.
WriteError writeFailure(const QString& path, int error);

/// A path for a temporary file in the folder of `target`: hidden, short whatever the length of the target's name (a
/// name near the file system's limit still gets one), and unlike any name a person gives a file. The one temporary
/// name of every file this application writes whole: ".cv-<24 letters and digits>.tmp", of which the first 8 are the
/// same for every write of one file name, so that a later write of that file knows what an earlier one left
/// (removeLeftoversOf), and the other 16 are new each time. A write that notes itself as unfinished
/// (UnfinishedWrites.h) gives its `token` (writeToken), which then stands for the first 8 of those 16: the start after
/// a kill knows that write's files by it, and no other file.
QString temporaryPathBeside(const QString& target, const QString& token = {});

/// A new token for temporaryPathBeside: 8 letters and digits, random.
QString writeToken();
/// Whether `fileName` is a temporary name temporaryPathBeside gives with `token` (of writeToken's form; any other
/// matches nothing).
bool isTemporaryNameOf(const QString& fileName, const QString& token);

/// Which temporary names of earlier versions a folder may hold: each is cleared only where those versions wrote it.
enum class EarlierTemporaries {
    /// Those of Folio saves and of the pictures a Folio unpacked: ".<name>.saving-<UUID>", ".<name>.part-<UUID>".
    folio,
    /// Those too, and those of the library folders, whose files the settings name: what settings sync received
    /// ("<name>.<ext>.receiving") and set aside ("<name>.<ext>.cut"), and what picture and music imports copied
    /// (".<UUID>.part", and Qt's "qt_temp.<6 letters and digits>").
    library,
};

/// Whether `fileName` is the temporary name of a whole-file write (temporaryPathBeside), or one that earlier
/// versions gave theirs in a folder of the kind `earlier`: left in such a folder, such a file is what a killed or
/// failed write left behind, never a file of its own.
bool isTemporaryName(const QString& fileName, EarlierTemporaries earlier = EarlierTemporaries::folio);

/// Removes the files in `folder` itself (not below it) that isTemporaryName holds for. Only for a folder whose
/// writes have all ended, as at the start of the application. Failures are passed over; gives how many went.
int removeTemporaryFiles(const QString& folder, EarlierTemporaries earlier = EarlierTemporaries::folio);

/// Removes from the folder of `target` what earlier writes of `target` left there under a temporary name: a write
/// killed before it took the file's name, in a folder no start clears (one the person chose). Only files of that
/// file's names go (temporaryPathBeside's, and those earlier versions gave it: ".<name>.saving-<UUID>",
/// ".<name>-<UUID>.part"); another file's, or one a person named, stays. For a writer that is the file's one writer
/// while it writes; failures are passed over; gives how many went.
int removeLeftoversOf(const QString& target);
/// removeLeftoversOf for the files `fileNames` of `folder`, listing the folder once.
int removeLeftoversOf(const QString& folder, const QSet<QString>& fileNames);

/// A new file beside `target` under a temporaryPathBeside name (with `token`), made without following links and open
/// for writing, with `mode` less the umask: its path and descriptor, or the errno of the failure.
struct TemporaryFile {
    QString path;
    int fd = -1;
};
std::expected<TemporaryFile, int> createTemporaryBeside(const QString& target, unsigned mode,
                                                        const QString& token = {});

/// Writes `bytes` to `path` whole as the header says. A link at `path` is followed: its target is replaced,
/// as an edit in place would. An existing target that this process may not write is refused
/// ("Permission denied"), and nothing is written. Returns writeFailure of `path` on failure.
std::expected<void, WriteError> writeWholeFile(const QString& path, const QByteArray& bytes,
                                               FileAccess access = FileAccess::asReplaced);
/// writeWholeFile for a writer that only tells its failure: the sentence alone (writeFailureText).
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

/// Removes the file `path`, then syncs its folder, so that the removal of a file a start reads outlasts a power
/// cut. The errno when nothing was removed (ENOENT: nothing was there). A folder that cannot be synced leaves the
/// removal made; its reason goes to `unsynced` when given.
std::expected<void, int> removeLastingly(const QString& path, QString* unsynced = nullptr);
/// Renames `from` to `to` (replacing a file there), then syncs the folder of `to`, as removeLastingly does.
std::expected<void, int> renameLastingly(const QString& from, const QString& to, QString* unsynced = nullptr);

/// Flushes to the disk everything written to the file systems that hold `folders`, each file system once (syncfs): for
/// a writer of many files (WholeFile::Flush::byFileSystem) before it names any of them. The errno of the first
/// failure, the folder that could not be opened included.
std::expected<void, int> syncFileSystemsOf(const QStringList& folders);

/// Writes all of `bytes` to the open file `fd`, every write checked: 0, or the errno of the write that failed
/// ("No space left on device" for a disk that filled part-way).
int writeAll(int fd, QByteArrayView bytes);

/// What placeWithoutReplacing did.
enum class Placed { moved, nameTaken };

/// Names the file `from` `to` unless a file (or anything else) already has that name: then `from` is removed and
/// what is under `to` is left as it was. The kernel's no-replace rename, or, where the file system refuses it, a
/// hard link under the new name and the removal of the old one (placeByLinking). The errno when neither works.
std::expected<Placed, int> placeWithoutReplacing(const QString& from, const QString& to);
/// The hard-link way of placeWithoutReplacing, which it falls back on.
std::expected<Placed, int> placeByLinking(const QString& from, const QString& to);

/// A file written whole, for a writer that streams its bytes or writes many files together: made under
/// temporaryPathBeside(target) by `start`, filled by `write`, flushed to the disk and closed by `finish`, then
/// given its name by `placeOver` or `placeWithoutReplacing`. Until then the temporary file is removed when the
/// object goes, so a failed, cancelled or abandoned write leaves nothing. The caller syncs the folders it placed
/// files in (syncFolderOf), once each. One thread at a time.
class WholeFile {
public:
    /// How `finish` makes the bytes durable.
    enum class Flush {
        eachFile,      ///< the file's own data is flushed to the disk (fdatasync)
        byFileSystem,  ///< the caller syncs the whole file system (syncfs) before naming any of its files
    };

    /// A new, empty temporary file beside `target` (temporaryPathBeside with `token`), open for writing, with `mode`
    /// less the umask; the errno when it cannot be made.
    static std::expected<WholeFile, int> start(const QString& target, unsigned mode = 0666, const QString& token = {});
    WholeFile(WholeFile&& other) noexcept;
    WholeFile& operator=(WholeFile&& other) noexcept;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    ~WholeFile();

    const QString& target() const { return m_target; }
    const QString& temporaryPath() const { return m_temporary; }
    /// The open file, for a writer that needs its descriptor (fchmod); -1 once finished.
    int descriptor() const { return m_fd; }

    /// Writes all of `bytes` after what was written: 0 or the errno.
    int write(QByteArrayView bytes) const;
    /// Flushes the bytes as `flush` says and closes the file: 0 or the errno.
    int finish(Flush flush = Flush::eachFile);
    /// Names the finished file `target`, replacing what is there: 0 or the errno.
    int placeOver();
    /// Names the finished file `target` unless the name is taken (placeWithoutReplacing).
    std::expected<Placed, int> placeWithoutReplacing();

private:
    WholeFile(QString target, QString temporary, int fd);
    void discard();

    QString m_target;
    QString m_temporary;  ///< empty once named
    int m_fd = -1;
};

/// Copies the file `from` to the new name `to` the way a write above goes: under a temporary name beside `to`,
/// flushed to the disk, then named `to` without replacing anything there, the folder synced. Once it returns
/// success the copy is whole on the disk under its name, so the caller may remove `from`. Fails, leaving
/// nothing new, when a file (or anything else) already has the name `to`, or with writeFailureText of `to`.
std::expected<void, QString> copyWithoutReplacing(const QString& from, const QString& to);
/// copyWithoutReplacing, except that the copy takes the place of what is at `to` (a file there, even `from` itself,
/// stays as it was until the copy is whole). A link at `to` is replaced, not written through.
std::expected<void, QString> copyReplacing(const QString& from, const QString& to);

}  // namespace corvane::platform
