#pragma once
// Clearing the cache folder of the files nothing names any more: those an import made for photos that never
// reached the working Folio (the application was killed or crashed during it), those unpacked from a Folio
// opened since, whatever name they were unpacked under, and whole-file writes cut short. What a working copy
// set aside as unreadable names stays: it may be the only record of a viewing, and for photos whose originals
// are gone its pictures are the only ones left. Free functions and a value type, safe on any thread; the store
// runs the sweep as it starts, before anything else writes into the folder.

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>

#include <functional>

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

/// Deletes every file in `cacheFolder` itself (not below it) whose name `isNamed` does not hold, whatever that
/// name is. Folders and links stay. Failures are ignored. Gives the number of files deleted.
int removeUnnamedFiles(const QString& cacheFolder, const std::function<bool(const QString& fileName)>& isNamed);

}  // namespace corvane
