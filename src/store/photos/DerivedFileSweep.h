#pragma once
// Clearing the cache folder of the files nothing names any more: those an import made for photos that never
// reached the working Folio (the application was killed or crashed during it), those unpacked from a Folio
// opened since, whatever name they were unpacked under, and whole-file writes cut short. What a working copy
// set aside as unreadable may need stays: it may be the only record of a viewing, and for photos whose originals
// are gone its pictures are the only ones left. Value types, each used by one thread at a time; the store runs
// the sweeps as it starts, before anything else writes into the folder.

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace corvane {

/// The file names a copy that does not read as a record may still name. Every text between two double quotes
/// is read as a JSON string and taken by its last "/"-separated part; the texts between strings count too, so
/// that a copy whose damage puts the quotes out of step still names what follows the damage. A copy that ends
/// inside a name names every file whose name begins with what is left of it, and a text it holds names the files
/// "<text>_…" (a photo's id names its display copy and thumbnail).
class NamesInDamagedCopy {
public:
    /// Reads the copy at `path` in blocks; a file that cannot be read adds nothing.
    void addFile(const QString& path);
    /// Reads `bytes`, one whole copy.
    void addBytes(QByteArrayView bytes);

    bool names(const QString& fileName) const;

private:
    void read(QByteArrayView bytes, bool endsCopy);
    void addText(const QByteArray& quoted, bool cutShort);

    QSet<QString> m_names;
    QSet<QString> m_cutNames;  ///< the beginnings of names a copy ends in
};

/// What the working copies set aside because they did not read keep in the cache folder, as long as they are kept:
/// every file that was there when the newest of them was set aside, whatever its damage (a power cut or a file
/// system's repair most often leaves a copy emptied, zeroed or cut short, naming nothing), and every file whose name
/// their surviving bytes hold (NamesInDamagedCopy), whenever it was written.
class CopiesSetAside {
public:
    /// Adds the copy at `path`: when it was set aside (its last change, a rename included; a copy whose times cannot
    /// be read keeps every file), and the names it holds.
    void add(const QString& path);

    /// Whether the file `path` of the cache folder is one a copy set aside may need: none without a copy. A file
    /// whose time cannot be read is kept.
    bool keeps(const QString& path) const;

private:
    NamesInDamagedCopy m_names;
    std::optional<qint64> m_newest;  ///< milliseconds since the epoch when the newest copy was set aside
};

/// The files of the cache folder as a start finds them, listed once for both of the start's sweeps (a cache of
/// hundreds of thousands of files takes seconds to list): first the writes cut short, before anything writes
/// there, then, once the working Folio is known, the files nothing names. A file written into the folder after
/// the listing is not seen by the second sweep, so only what the Folio the start applies names may be written
/// there between the two. One thread.
class CacheSweep {
public:
    /// Lists nothing yet: the folder is listed the first time a sweep needs it.
    explicit CacheSweep(QString folder);

    const QString& folder() const { return m_folder; }

    /// Deletes the files in the folder itself (not below it) whose names are temporary ones
    /// (platform::isTemporaryName), whatever names them. Failures are ignored. Gives the number deleted.
    int removeTemporaryFiles();

    /// Deletes every other file in the folder itself (not below it) whose name `isNamed` does not hold, whatever
    /// that name is. Folders and links stay. Failures are ignored. Gives the number of files deleted.
    int removeUnnamedFiles(const std::function<bool(const QString& fileName)>& isNamed);

private:
    /// The names of the folder's files not deleted yet; listed on the first call.
    QStringList& files();

    QString m_folder;
    std::optional<QStringList> m_files;
};

}  // namespace corvane
