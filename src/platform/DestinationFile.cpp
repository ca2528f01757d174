#include "platform/DestinationFile.h"

#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace corvane::platform {

namespace {

DestinationFailure destinationFailed(QString text) { return {false, std::move(text)}; }

}  // namespace

std::expected<void, QString> checkWritableDestination(const QString& path) {
    struct stat status {};
    // Nothing there (or nothing that can be looked at, which the write itself then reports): a new name.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return {};
    const QString name = isolated(QFileInfo(path).fileName());
    if (S_ISLNK(status.st_mode))
        return std::unexpected(
            QStringLiteral("“%1” is a link to another place; nothing was written through it.").arg(name));
    if (!S_ISREG(status.st_mode))
        return std::unexpected(
            QStringLiteral("“%1” is not a regular file; nothing was written in its place.").arg(name));
    return {};
}

DestinationFile::DestinationFile(QString path, QString temporary, int fd, UnfinishedWrite unfinished)
    : m_path(std::move(path)),
      m_temporary(std::move(temporary)),
      m_file(std::make_unique<QFile>()),
      m_unfinished(std::move(unfinished)) {
    m_file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
}

std::expected<std::unique_ptr<DestinationFile>, DestinationFailure> DestinationFile::create(const QString& path) {
    if (auto writable = checkWritableDestination(path); !writable)
        return std::unexpected(DestinationFailure{true, writable.error()});
    // The destination's folder is the person's, which no start lists: what a killed write of this file left goes.
    // Should this write be killed, the next start removes its file, known by the note's token.
    removeLeftoversOf(path);
    UnfinishedWrite unfinished = UnfinishedWrite::begin({QFileInfo(path).path()});
    auto created = createTemporaryBeside(path, 0666, unfinished.token());
    if (!created) return std::unexpected(destinationFailed(systemErrorText(created.error())));
    return std::unique_ptr<DestinationFile>(
        new DestinationFile(path, created->path, created->fd, std::move(unfinished)));
}

DestinationFile::~DestinationFile() { discard(); }

QIODevice& DestinationFile::device() { return *m_file; }

std::expected<void, DestinationFailure> DestinationFile::commit() {
    if (m_done) return std::unexpected(destinationFailed(QStringLiteral("the file was already closed")));
    std::expected<void, DestinationFailure> outcome;
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError) {
        outcome = std::unexpected(destinationFailed(m_file->errorString()));
    } else if (auto writable = checkWritableDestination(m_path); !writable) {
        // Something was put in the destination's place while the file was written.
        outcome = std::unexpected(DestinationFailure{true, writable.error()});
    } else {
        // A file that is replaced keeps its permissions, as an edit in place would.
        struct stat replaced {};
        if (::lstat(QFile::encodeName(m_path).constData(), &replaced) == 0)
            ::fchmod(m_file->handle(), replaced.st_mode & 07777);
    }
    m_file->close();
    m_done = true;
    if (!outcome) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_unfinished.end();
        return outcome;
    }
    // Flushed to the disk, put in the destination's place and its folder synced, as every whole file is.
    auto placed = placeWritten(m_temporary, m_path);
    m_unfinished.end();
    if (!placed) return std::unexpected(destinationFailed(systemErrorText(placed.error())));
    return {};
}

void DestinationFile::discard() {
    if (std::exchange(m_done, true)) return;
    m_file->close();
    ::unlink(QFile::encodeName(m_temporary).constData());
    m_unfinished.end();
}

std::expected<void, DestinationFailure> writeDestinationFile(const QString& path, const QByteArray& bytes) {
    auto file = DestinationFile::create(path);
    if (!file) return std::unexpected(file.error());
    if ((*file)->device().write(bytes) != bytes.size()) {
        const QString error = (*file)->device().errorString();
        (*file)->discard();
        return std::unexpected(destinationFailed(error));
    }
    return (*file)->commit();
}

}  // namespace corvane::platform
