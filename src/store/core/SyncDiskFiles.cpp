#include "store/core/SyncDiskFiles.h"

#include "model/Date.h"
#include "platform/AtomicWrite.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace corvane::store {

QString heldSyncItemsFile() { return platform::DataFolders::dataFile(QStringLiteral("syncHeld.json")); }

QString heldSyncItemsBeforeFile() { return platform::DataFolders::dataFile(QStringLiteral("syncHeld.before.json")); }

QString afterGlobalsJournalFile() { return platform::DataFolders::dataFile(QStringLiteral("globals.after.json")); }

QString keptAfterGlobalsJournalFile() {
    return platform::DataFolders::dataFile(QStringLiteral("globals.after.kept.json"));
}

QString syncBaseFile() { return platform::DataFolders::dataFile(QStringLiteral("syncBase.json")); }

QString syncBaseAsideFile() { return platform::DataFolders::dataFile(QStringLiteral("syncBaseSetAside.json")); }

QString syncBaseStandInFile() { return platform::DataFolders::dataFile(QStringLiteral("syncBaseStandIn.json")); }

QString syncRowWriteFile() { return platform::DataFolders::dataFile(QStringLiteral("syncRowWrite.json")); }

namespace {

/// Logs a change of the sync's files that may not outlast a power cut: its folder could not be synced.
void logUnsynced(const QString& what, const QString& path, const QString& unsynced) {
    if (!unsynced.isEmpty())
        platform::logLine(QStringLiteral("Corvane: ") + what + QStringLiteral(" of ") + QFileInfo(path).fileName() +
                          QStringLiteral(" may not outlast a power cut: ") + unsynced);
}

}  // namespace

std::expected<Removal, int> removeLastingly(const QString& path) {
    QString unsynced;
    if (auto removed = platform::removeLastingly(path, &unsynced); !removed) {
        if (removed.error() == ENOENT) return Removal::nothingThere;
        platform::logLine(QStringLiteral("Corvane: could not remove ") + QFileInfo(path).fileName() +
                          QStringLiteral(": ") + platform::systemErrorText(removed.error()));
        return std::unexpected(removed.error());
    }
    // The name is gone, but a power cut may bring it back: for what follows in the order, the step is not made.
    if (!unsynced.isEmpty()) {
        logUnsynced(QStringLiteral("the removal"), path, unsynced);
        return std::unexpected(EIO);
    }
    return Removal::removed;
}

bool renameLastingly(const QString& from, const QString& to) {
    QString unsynced;
    if (auto renamed = platform::renameLastingly(from, to, &unsynced); !renamed) {
        errno = renamed.error();
        return false;
    }
    logUnsynced(QStringLiteral("the rename"), to, unsynced);
    return true;
}

std::expected<void, StoppedRemoval> removeWhatALandedBaseReplaces() {
    for (const QString& path :
         {syncBaseAsideFile(), keptAfterGlobalsJournalFile(), afterGlobalsJournalFile(), syncBaseStandInFile()}) {
        const std::expected<Removal, int> removed = removeLastingly(path);
        if (removed) continue;
        platform::logLine(QStringLiteral("Corvane: a landed sync base left ") + QFileInfo(path).fileName() +
                          QStringLiteral(" and what follows it in place"));
        return std::unexpected(
            StoppedRemoval{QFileInfo(path).fileName(), platform::writeFailure(path, removed.error())});
    }
    return {};
}

namespace {

/// The history's index, beside its copies: hidden, and of no ".json" extension, so that no earlier version counts or
/// prunes it.
const QString kHistoryIndex = QStringLiteral(".history");

constexpr double kSecondsPerDay = 86400.0;

/// A copy the history recorded: its file's name, its place in the order of recording, when (seconds since 2001), and
/// whether a status named it kept.
struct HistoryEntry {
    QString name;
    qint64 order = 0;
    double recordedAt = 0;
    bool kept = false;
};

/// The index: the copies in the order recorded, and the place of the next.
struct HistoryIndex {
    qint64 next = 1;
    std::vector<HistoryEntry> copies;

    HistoryEntry* find(const QString& name) {
        const auto found = std::ranges::find(copies, name, &HistoryEntry::name);
        return found == copies.end() ? nullptr : &*found;
    }
};

QString indexPath(const QString& folder) { return QDir(folder).filePath(kHistoryIndex); }

/// The index of `folder`; an empty one when there is none; the reason when the one there does not read.
std::expected<HistoryIndex, QString> readHistoryIndex(const QString& folder) {
    const QString path = indexPath(folder);
    HistoryIndex index;
    if (!QFileInfo::exists(path)) return index;
    const auto bytes = readWholeFile(path);
    if (!bytes) return std::unexpected(bytes.error());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    const QJsonObject record = document.object();
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        !record.value(QStringLiteral("copies")).isArray())
        return std::unexpected(error.error != QJsonParseError::NoError ? error.errorString()
                                                                       : QStringLiteral("not a history index"));
    for (const QJsonValue& value : record.value(QStringLiteral("copies")).toArray()) {
        const QJsonObject copy = value.toObject();
        HistoryEntry entry{
            copy.value(QStringLiteral("name")).toString(), qint64(copy.value(QStringLiteral("order")).toDouble()),
            copy.value(QStringLiteral("recordedAt")).toDouble(), copy.value(QStringLiteral("kept")).toBool()};
        if (entry.name.isEmpty() || QFileInfo(entry.name).fileName() != entry.name) continue;
        index.next = std::max(index.next, entry.order + 1);
        index.copies.push_back(std::move(entry));
    }
    index.next = std::max(index.next, qint64(record.value(QStringLiteral("next")).toDouble()));
    return index;
}

std::expected<void, platform::WriteError> writeHistoryIndex(const QString& folder, const HistoryIndex& index) {
    QJsonArray copies;
    for (const HistoryEntry& entry : index.copies) {
        QJsonObject copy{{QStringLiteral("name"), entry.name},
                         {QStringLiteral("order"), double(entry.order)},
                         {QStringLiteral("recordedAt"), entry.recordedAt}};
        if (entry.kept) copy.insert(QStringLiteral("kept"), true);
        copies.append(copy);
    }
    const QJsonObject record{{QStringLiteral("next"), double(index.next)}, {QStringLiteral("copies"), copies}};
    return platform::writeWholeFile(indexPath(folder), QJsonDocument(record).toJson(QJsonDocument::Compact));
}

/// The index of `folder` to add to: one that does not read is moved aside for a person, and the copies it named are
/// pruned by age alone from then on.
HistoryIndex historyIndexToWrite(const QString& folder) {
    auto index = readHistoryIndex(folder);
    if (index) return std::move(*index);
    moveAsideUnreadable(indexPath(folder), index.error());
    return {};
}

/// A free name for a copy recorded at `now` under `tag`: no copy is ever written over another.
QString freeCopyName(const QDir& dir, HistoryIndex& index, const QString& tag, const QDateTime& now) {
    // Western digits and the 24-hour clock whatever the user's locale.
    const QString stem = QLocale(QLocale::English, QLocale::UnitedKingdom)
                             .toString(now.toLocalTime(), QStringLiteral("yyyy-MM-dd HH-mm-ss")) +
                         QLatin1Char(' ') + tag;
    QString name = stem + QStringLiteral(".json");
    for (int n = 2; QFileInfo::exists(dir.filePath(name)) || index.find(name); ++n)
        name = stem + QLatin1Char(' ') + QString::number(n) + QStringLiteral(".json");
    return name;
}

/// The copies of `dir` the rule lets go, `recorded` (just written) aside; the index keeps the others.
QStringList prunedCopies(const QDir& dir, HistoryIndex& index, const QString& recorded, const QDateTime& now,
                         const HeldByRow& heldByRow) {
    const double nowSeconds = Date::fromDateTime(now).sinceReference;
    const double longAgo = nowSeconds - kSyncHistoryKeptDays * kSecondsPerDay;
    // What the index names and is no longer there describes nothing.
    std::erase_if(index.copies,
                  [&](const HistoryEntry& entry) { return !QFileInfo::exists(dir.filePath(entry.name)); });
    std::ranges::sort(index.copies, std::ranges::greater{}, &HistoryEntry::order);
    const auto heldNow = [&](const HistoryEntry& entry) {
        if (!heldByRow) return false;
        const auto bytes = readWholeFile(dir.filePath(entry.name));
        return bytes && heldByRow(*bytes);
    };
    QStringList pruned;
    std::vector<HistoryEntry> stay;
    int ordinary = 0;
    // Newest first: the one just recorded is always among the ordinary copies that stay.
    for (HistoryEntry& entry : index.copies) {
        const bool goes = !entry.kept ? ++ordinary > kSyncHistoryOrdinaryCopies
                                      : entry.name != recorded && (entry.recordedAt < longAgo || heldNow(entry));
        if (goes)
            pruned << entry.name;
        else
            stay.push_back(std::move(entry));
    }
    index.copies = std::move(stay);
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = file.fileName();
        if (!name.endsWith(QStringLiteral(".json"), Qt::CaseSensitive) || name == recorded || index.find(name) ||
            pruned.contains(name))
            continue;
        if (Date::fromDateTime(file.lastModified()).sinceReference < longAgo) pruned << name;
    }
    return pruned;
}

}  // namespace

std::expected<QString, platform::WriteError> recordInSyncHistory(const QString& folder, const QByteArray& bytes,
                                                                 const QString& tag, const QDateTime& now, bool kept,
                                                                 const HeldByRow& heldByRow) {
    const QDir dir(folder);
    // A folder that cannot be made fails the copy's write, which says why.
    (void)dir.mkpath(QStringLiteral("."));
    HistoryIndex index = historyIndexToWrite(folder);
    const QString name = freeCopyName(dir, index, tag, now);
    // The copy first, then the index that names it.
    if (auto written = platform::writeWholeFile(dir.filePath(name), bytes); !written)
        return std::unexpected(written.error());
    index.copies.push_back(HistoryEntry{name, index.next++, Date::fromDateTime(now).sinceReference, kept});
    // A copy that goes before the index stops naming it leaves at worst an entry without its file, which the next
    // record drops.
    for (const QString& old : prunedCopies(dir, index, name, now, heldByRow))
        if (!QFile::remove(dir.filePath(old)))
            platform::logLine(QStringLiteral("Corvane: could not prune syncHistory/") + old);
    std::ranges::sort(index.copies, {}, &HistoryEntry::order);
    if (auto written = writeHistoryIndex(folder, index); !written) return std::unexpected(written.error());
    return name;
}

std::expected<void, platform::WriteError> keepInSyncHistory(const QString& folder, const QString& name) {
    auto index = readHistoryIndex(folder);
    if (!index) return std::unexpected(platform::WriteError{EIO, index.error()});
    HistoryEntry* entry = index->find(name);
    if (!entry || !QFileInfo::exists(QDir(folder).filePath(name)))
        return std::unexpected(platform::writeFailure(QDir(folder).filePath(name), ENOENT));
    if (entry->kept) return {};
    entry->kept = true;
    return writeHistoryIndex(folder, *index);
}

}  // namespace corvane::store
