#pragma once
// Writing a file whole at a destination, never through what is already there. The destination must be a
// regular file, which is replaced, or a new name: a symbolic link is refused (it could lead anywhere, so a
// file written through it lands outside the folder chosen), and so is a folder, a pipe, a socket or a
// device. The bytes go into a temporary file with a short hidden name beside the destination, created
// without following links, which takes the destination's place by rename only once it is whole; a failure
// or a discard leaves the destination as it was and no temporary file, and what a killed write left beside it goes at
// the next start (UnfinishedWrites.h), or when the next write of the same destination starts. Order documents (the
// order PDF, the Light Blue file) are written through here, wherever the person or the make run puts them. Any thread;
// one writer per file.

#include "platform/AtomicWrite.h"
#include "platform/UnfinishedWrites.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <memory>

class QFile;
class QIODevice;

namespace corvane::platform {

/// Why a destination was not written: refused (a link, or not a file: the sentence names it) or the write
/// failed (what the system said).
struct DestinationFailure {
    bool refused = false;
    QString text;
};

/// Nothing when `path` names nothing yet or a regular file (not a link to one). Otherwise the sentence why it
/// may not be written, naming the file: it is a link, or something other than a file (a folder, a pipe…).
/// Looks at the entry itself (lstat); never opens it.
std::expected<void, QString> checkWritableDestination(const QString& path);

class DestinationFile {
public:
    /// Checks `path` (checkWritableDestination, refused), removes what killed writes of it left
    /// (removeLeftoversOf) and creates the temporary file beside it (failed, when the folder cannot take it).
    static std::expected<std::unique_ptr<DestinationFile>, DestinationFailure> create(const QString& path);
    ~DestinationFile();
    DestinationFile(const DestinationFile&) = delete;
    DestinationFile& operator=(const DestinationFile&) = delete;

    /// Where the bytes go, open for writing.
    QIODevice& device();
    /// Flushes the bytes to the disk and puts the file in the destination's place (keeping the permission
    /// bits of a file it replaces), then syncs the folder so that the new name lasts. Fails, leaving the
    /// destination as it was, when a write failed, the disk is full, or the destination has meanwhile become
    /// something that may not be replaced.
    std::expected<void, DestinationFailure> commit();
    /// Drops the temporary file; the destination stays as it was. What the destructor does unless committed.
    void discard();

private:
    DestinationFile(QString path, QString temporary, int fd, UnfinishedWrite unfinished);

    QString m_path;
    QString m_temporary;
    std::unique_ptr<QFile> m_file;
    UnfinishedWrite m_unfinished;  ///< noted from before the temporary file is made until it is named or gone
    bool m_done = false;
};

/// Writes `bytes` whole at `path` through a DestinationFile.
std::expected<void, DestinationFailure> writeDestinationFile(const QString& path, const QByteArray& bytes);

}  // namespace corvane::platform
