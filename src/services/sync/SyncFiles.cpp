#include "services/sync/SyncFiles.h"

#include "model/Json.h"
#include "platform/AtomicWrite.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SyncBackend.h"
#include "store/core/AtomicFile.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QFile>
#include <QLocale>

#include <algorithm>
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

std::expected<void, QString> writeSyncBase(const QString& path, const QByteArray& bytes) {
    return store::writeFileAtomically(path, bytes);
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

std::expected<void, QString> writeRowWrite(const QString& path, const RowWrite& write) {
    const QJsonObject record{{QStringLiteral("updatedAt"), QString::number(write.updatedAtMs)},
                             {QStringLiteral("payload"), QString::fromLatin1(write.payload.toBase64())}};
    return store::writeFileAtomically(path, QJsonDocument(record).toJson(QJsonDocument::Compact));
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

void archiveReplacedSettings(const QString& folder, const store::SyncPayload& payload, const QString& tag,
                             const QDateTime& now) {
    const std::optional<QByteArray> bytes = syncBytes(payload);
    if (!bytes) return;
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) return;
    // Western digits and the 24-hour clock whatever the user's locale, so names sort by time.
    const QString stamp = QLocale(QLocale::English, QLocale::UnitedKingdom)
                              .toString(now.toLocalTime(), QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    (void)store::writeFileAtomically(dir.filePath(stamp + QLatin1Char(' ') + tag + QStringLiteral(".json")), *bytes);

    QStringList names;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.endsWith(QStringLiteral(".json"), Qt::CaseSensitive)) names.append(name);
    std::stable_sort(names.begin(), names.end());
    for (qsizetype i = 0; i + kArchiveKeep < names.size(); ++i) QFile::remove(dir.filePath(names[i]));
}

namespace {

QString stagedName(const QString& path) { return path + QStringLiteral(".receiving"); }

/// Opens `folder` for a sync call; -1 when it cannot.
int openFolder(const QString& folder) { return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY); }

/// Removes `from` after the name it was to take turned out to be taken.
std::expected<Placed, QString> dropped(const QByteArray& from) {
    if (::unlink(from.constData()) != 0 && errno != ENOENT) return std::unexpected(qt_error_string(errno));
    return Placed::nameTaken;
}

}  // namespace

std::expected<Placed, QString> placeByLinking(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    // Making a link never replaces what is there: an existing name fails it.
    if (::link(source.constData(), QFile::encodeName(to).constData()) != 0)
        return errno == EEXIST ? dropped(source) : std::unexpected(qt_error_string(errno));
    if (::unlink(source.constData()) != 0) return std::unexpected(qt_error_string(errno));
    return Placed::moved;
}

std::expected<Placed, QString> placeWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, QFile::encodeName(to).constData(), RENAME_NOREPLACE) == 0)
        return Placed::moved;
    if (errno == EEXIST) return dropped(source);
    // A file system (or kernel) without the no-replace rename says so with one of these.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return placeByLinking(from, to);
    return std::unexpected(qt_error_string(errno));
}

std::expected<Placed, QString> placeOverCutCopy(const QString& from, const QString& to, const QByteArray& cut) {
    const QString aside = to + QStringLiteral(".cut");
    const QByteArray target = QFile::encodeName(to);
    const QByteArray moved = QFile::encodeName(aside);
    if (::rename(target.constData(), moved.constData()) != 0) {
        if (errno == ENOENT) return placeWithoutReplacing(from, to);
        return std::unexpected(qt_error_string(errno));
    }
    const auto held = store::readWholeFile(aside);
    if (held && *held == cut) {
        ::unlink(moved.constData());
        return placeWithoutReplacing(from, to);
    }
    // Not the cut copy any more: the file there goes back to its name. Should yet another have taken the name
    // in the meantime, the one moved aside stays under its ".cut" name rather than go.
    if (::renameat2(AT_FDCWD, moved.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0 &&
        errno != EEXIST)
        return std::unexpected(qt_error_string(errno));
    return dropped(QFile::encodeName(from));
}

StagedFiles::~StagedFiles() {
    for (const Staged& file : m_files) QFile::remove(stagedName(file.path));
}

std::expected<void, QString> StagedFiles::write(const QString& path, const QByteArray& bytes,
                                                std::optional<QByteArray> replacing) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray staged = QFile::encodeName(stagedName(path));
    const int fd = ::open(staged.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return std::unexpected(platform::systemErrorText(errno));
    // A disk that fills part-way takes the first part of the file and refuses the rest: the part written must
    // never be taken for the file, so it goes at once.
    int error = platform::writeAll(fd, bytes);
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error != 0) {
        ::unlink(staged.constData());
        return std::unexpected(platform::systemErrorText(error));
    }
    m_files.push_back(Staged{path, std::move(replacing)});
    return {};
}

std::expected<void, QString> StagedFiles::commit() {
    std::set<QString> folders;
    for (const Staged& file : m_files) folders.insert(QFileInfo(file.path).absolutePath());
    // One sync per file system the files are on (in practice one: the data folder's).
    std::set<dev_t> synced;
    for (const QString& folder : folders) {
        const int fd = openFolder(folder);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) {
            const int error = errno;
            if (fd >= 0) ::close(fd);
            return std::unexpected(QStringLiteral("Cannot open ") + folder + QStringLiteral(": ") +
                                   platform::systemErrorText(error));
        }
        const bool ok = synced.contains(info.st_dev) || ::syncfs(fd) == 0;
        const int error = errno;
        synced.insert(info.st_dev);
        ::close(fd);
        if (!ok) return std::unexpected(platform::systemErrorText(error));
    }
    std::vector<Staged> files = std::move(m_files);
    m_files.clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Staged& file = files[i];
        const QString from = stagedName(file.path);
        auto placed = file.replacing ? placeOverCutCopy(from, file.path, *file.replacing)
                                     : placeWithoutReplacing(from, file.path);
        if (!placed) {
            m_files.assign(files.begin() + std::ptrdiff_t(i), files.end());
            return std::unexpected(QStringLiteral("Cannot move a received file to ") + file.path +
                                   QStringLiteral(": ") + placed.error());
        }
    }
    // The renames themselves last once their folders are synced, as every whole-file write's do: each folder
    // once, by a file placed in it.
    std::set<QString> placedIn;
    for (const Staged& file : files)
        if (placedIn.insert(QFileInfo(file.path).absolutePath()).second) (void)platform::syncFolderOf(file.path);
    return {};
}

}  // namespace corvane::services::sync
