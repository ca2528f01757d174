#include "services/sync/SyncFiles.h"

#include "model/Json.h"
#include "platform/AtomicWrite.h"
#include "services/sync/ChangeDates.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SyncBackend.h"
#include "store/core/AtomicFile.h"
#include "store/core/SyncDiskFiles.h"
#include "store/core/SyncedLists.h"

#include <QDir>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include <cerrno>
#include <cstdio>  // renameat2

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::services::sync {

namespace {

/// A payload file's tree and the payload it holds; none when there is no file.
struct PayloadFile {
    json::Value tree;
    store::SyncPayload payload;
};

// Parsed once: the payload and the marks beside its keys come from the same tree.
std::expected<std::optional<PayloadFile>, QString> readPayloadFile(const QString& path) {
    if (!QFileInfo::exists(path)) return std::nullopt;
    auto bytes = store::readWholeFile(path);
    if (!bytes) return std::unexpected(bytes.error());
    auto tree = json::parseText(*bytes);
    if (!tree) return std::unexpected(tree.error().text());
    auto payload = json::decode<store::SyncPayload>(*tree);
    if (!payload) return std::unexpected(payload.error().text());
    return PayloadFile{std::move(*tree), std::move(*payload)};
}

}  // namespace

std::expected<std::optional<SyncBase>, QString> readSyncBase(const QString& path) {
    auto file = readPayloadFile(path);
    if (!file) return std::unexpected(file.error());
    if (!*file) return std::nullopt;
    return SyncBase{std::move((*file)->payload), forcedMarkOf((*file)->tree)};
}

std::expected<void, platform::WriteError> writeSyncBase(const QString& path, const QByteArray& bytes) {
    return platform::writeWholeFile(path, bytes);
}

namespace {

constexpr std::string_view kFirstCopyKey = "firstCopy";

}  // namespace

std::expected<std::optional<StandIn>, QString> readStandIn(const QString& path) {
    auto file = readPayloadFile(path);
    if (!file) return std::unexpected(file.error());
    if (!*file) return std::nullopt;
    const json::Value& tree = (*file)->tree;
    const auto mark = tree.find(kFirstCopyKey);
    return StandIn{std::move((*file)->payload), mark != tree.end() && mark->is_boolean() && mark->get<bool>()};
}

std::optional<QByteArray> standInBytes(const store::SyncPayload& payload, bool firstCopy) {
    std::optional<QByteArray> bytes = syncBytes(payload);
    // The mark leads the payload's keys, as the forced upload's does in a base.
    if (bytes && firstCopy && bytes->startsWith('{'))
        bytes = "{\"" + QByteArray(kFirstCopyKey.data(), qsizetype(kFirstCopyKey.size())) + "\":true" +
                (*bytes == "{}" ? QByteArray() : QByteArray(",")) + bytes->mid(1);
    return bytes;
}

std::expected<void, platform::WriteError> writeRowWrite(const QString& path, const RowWrite& write) {
    const QJsonObject record{{QStringLiteral("updatedAt"), QString::number(write.updatedAtMs)},
                             {QStringLiteral("payload"), QString::fromLatin1(write.payload.toBase64())}};
    return platform::writeWholeFile(path, QJsonDocument(record).toJson(QJsonDocument::Compact));
}

std::optional<RowWrite> readRowWrite(const QString& path) {
    auto bytes = store::readWholeFile(path);
    if (!bytes) return std::nullopt;
    const QJsonObject record = QJsonDocument::fromJson(*bytes).object();
    bool ok = false;
    RowWrite write;
    write.updatedAtMs = record.value(QStringLiteral("updatedAt")).toString().toLongLong(&ok);
    if (!ok) return std::nullopt;
    write.payload = QByteArray::fromBase64(record.value(QStringLiteral("payload")).toString().toLatin1());
    return write;
}

std::expected<QString, platform::WriteError> archiveReplacedSettings(const QString& folder,
                                                                     const store::SyncPayload& payload,
                                                                     const QString& tag, const QDateTime& now,
                                                                     const store::SyncPayload* row, bool kept) {
    const std::optional<QByteArray> bytes = syncBytes(payload);
    if (!bytes) return std::unexpected(platform::WriteError{0, QStringLiteral("the settings cannot be written")});
    store::HeldByRow heldByRow;
    if (row)
        heldByRow = [row](const QByteArray& copy) {
            const auto read = store::readSyncPayload(copy);
            return read && holdsEveryValueOf(*row, *read);
        };
    return store::recordInSyncHistory(folder, *bytes, tag, now, kept, heldByRow);
}

bool holdsEveryValueOf(const store::SyncPayload& row, const store::SyncPayload& copy) {
    const std::vector<QString> differing = ChangeDates::changedFields(copy, row);
    if (std::ranges::any_of(differing, [](const QString& field) { return field.startsWith(u"settings/"); }))
        return false;
    bool held = true;
    store::forEachSyncedList([&](std::size_t, auto list, auto) {
        QHash<QUuid, const typename std::decay_t<decltype(list(row))>::value_type*> inRow;
        for (const auto& item : list(row)) inRow.insert(item.id, &item);
        for (const auto& item : list(copy)) {
            const auto found = inRow.constFind(item.id);
            if (found == inRow.cend() || !(**found == item)) held = false;
        }
    });
    return held;
}

namespace {

/// Opens `folder` for a sync call; -1 when it cannot.
int openFolder(const QString& folder) { return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY); }

/// The system's error `error` with its sentence alone.
platform::WriteError systemError(int error) { return platform::WriteError{error, platform::systemErrorText(error)}; }

/// Names `received` its file's name unless that is taken (then it is dropped); the error on failure.
std::expected<Placed, platform::WriteError> placedFreely(platform::WholeFile& received) {
    const auto placed = received.placeWithoutReplacing();
    if (!placed) return std::unexpected(systemError(placed.error()));
    return *placed;
}

}  // namespace

std::expected<Placed, platform::WriteError> placeOverCutCopy(platform::WholeFile& received, const QByteArray& cut) {
    // Moved aside under the short temporary name, so that a name as long as the file system takes is mended too,
    // and a stop meanwhile leaves a file the next start's clean-up knows.
    const QString& to = received.target();
    const QString aside = platform::temporaryPathBeside(to);
    const QByteArray target = QFile::encodeName(to);
    const QByteArray moved = QFile::encodeName(aside);
    if (::rename(target.constData(), moved.constData()) != 0) {
        if (errno == ENOENT) return placedFreely(received);
        return std::unexpected(systemError(errno));
    }
    const auto held = store::readWholeFile(aside);
    if (held && *held == cut) {
        ::unlink(moved.constData());
        return placedFreely(received);
    }
    // Not the cut copy any more: the file there goes back to its name, and the received one is dropped (with its
    // object). Should yet another have taken the name in the meantime, the one moved aside stays under its
    // temporary name rather than go.
    if (::renameat2(AT_FDCWD, moved.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0 &&
        errno != EEXIST)
        return std::unexpected(systemError(errno));
    return Placed::nameTaken;
}

std::expected<void, platform::WriteError> StagedFiles::write(const QString& path, const QByteArray& bytes,
                                                             std::optional<QByteArray> replacing) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto file = platform::WholeFile::start(path);
    if (!file) return std::unexpected(systemError(file.error()));
    // A disk that fills part-way takes the first part of the file and refuses the rest: the part written must
    // never be taken for the file, so it goes at once (with the object). Its bytes reach the disk with the one
    // sync of the whole pass (commit).
    int error = file->write(bytes);
    if (error == 0) error = file->finish(platform::WholeFile::Flush::byFileSystem);
    if (error != 0) return std::unexpected(systemError(error));
    m_files.push_back(Staged{std::move(*file), std::move(replacing)});
    return {};
}

std::expected<void, platform::WriteError> StagedFiles::commit() {
    std::set<QString> folders;
    for (const Staged& staged : m_files) folders.insert(QFileInfo(staged.file.target()).absolutePath());
    // One sync per file system the files are on (in practice one: the data folder's).
    std::set<dev_t> synced;
    for (const QString& folder : folders) {
        const int fd = openFolder(folder);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) {
            const int error = errno;
            if (fd >= 0) ::close(fd);
            return std::unexpected(platform::WriteError{
                error,
                QStringLiteral("Cannot open ") + folder + QStringLiteral(": ") + platform::systemErrorText(error)});
        }
        const bool ok = synced.contains(info.st_dev) || ::syncfs(fd) == 0;
        const int error = errno;
        synced.insert(info.st_dev);
        ::close(fd);
        if (!ok) return std::unexpected(systemError(error));
    }
    std::vector<Staged> files = std::move(m_files);
    m_files.clear();
    std::map<QString, QString> placedIn;  ///< folder → a file placed in it
    for (std::size_t i = 0; i < files.size(); ++i) {
        Staged& staged = files[i];
        const QString path = staged.file.target();
        auto placed = staged.replacing ? placeOverCutCopy(staged.file, *staged.replacing) : placedFreely(staged.file);
        if (!placed) {
            // The files not yet moved go with the object, as files never committed do.
            for (std::size_t rest = i; rest < files.size(); ++rest) m_files.push_back(std::move(files[rest]));
            return std::unexpected(platform::WriteError{
                placed.error().code,
                QStringLiteral("Cannot move a received file to ") + path + QStringLiteral(": ") + placed.error().text});
        }
        placedIn.emplace(QFileInfo(path).absolutePath(), path);
    }
    // The renames themselves last once their folders are synced, as every whole-file write's do: each folder
    // once.
    for (const auto& [folder, placedFile] : placedIn) (void)platform::syncFolderOf(placedFile);
    return {};
}

}  // namespace corvane::services::sync
