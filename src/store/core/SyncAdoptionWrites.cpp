#include "store/core/SyncAdoptionWrites.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "store/core/AtomicFile.h"
#include "store/core/StoreRecords.h"
#include "store/core/SyncBaseAside.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace corvane::store {
namespace {

QString digestOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

/// Writes the journal of `writes`, which belong with the settings file whose bytes are `globals`.
std::expected<void, platform::WriteError> writeAfterGlobalsJournal(const QByteArray& globals,
                                                                   const AfterGlobalsWrites& writes) {
    QJsonArray files;
    for (const auto& [name, bytes] : writes.files)
        files.append(QJsonObject{{QStringLiteral("name"), name},
                                 {QStringLiteral("data"), QString::fromLatin1(bytes.toBase64())}});
    QJsonArray preferences;
    for (const auto& [key, value] : writes.preferences)
        preferences.append(QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
    QJsonObject journal{{QStringLiteral("globalsSha256"), digestOf(globals)},
                        {QStringLiteral("files"), files},
                        {QStringLiteral("preferences"), preferences}};
    if (writes.rowDate) journal.insert(QStringLiteral("rowDate"), QString::number(*writes.rowDate));
    return platform::writeWholeFile(afterGlobalsJournalFile(), QJsonDocument(journal).toJson(QJsonDocument::Compact));
}

/// The journal at `path` as it was written; none when it cannot be read or is not whole (a write the system
/// never finished), with the reason in `why`.
std::optional<QJsonObject> readAfterGlobalsJournal(const QString& path, QString& why) {
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        why = bytes.error();
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    const QJsonObject journal = document.object();
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        journal.value(QStringLiteral("globalsSha256")).toString().size() != 64 ||
        !journal.value(QStringLiteral("files")).isArray() || !journal.value(QStringLiteral("preferences")).isArray()) {
        why = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a whole journal");
        return std::nullopt;
    }
    return journal;
}

/// A journal a power cut brought back would later be completed over what describes a newer settings file.
void removeJournal() { removeLastingly(afterGlobalsJournalFile()); }

/// The date of the row whose base the journal holds; none when it names none.
std::optional<std::int64_t> rowDateOf(const QJsonObject& journal) {
    bool dated = false;
    const qint64 rowDate = journal.value(QStringLiteral("rowDate")).toString().toLongLong(&dated);
    return dated ? std::optional<std::int64_t>(rowDate) : std::nullopt;
}

/// Whether the mark sets aside the base of the row of `rowDate` as that row's: a journal holding that base, written
/// for a settings file the base could not follow onto the disk, then holds the only copy of it there, which a start
/// after a stop takes back as the base (`baseKeptForRow`). Without it, once the row has moved on, every value this
/// computer changed and saved since would give way to the row's.
bool markKeepsBaseOf(std::optional<std::int64_t> rowDate) {
    if (!rowDate) return false;
    const std::optional<SyncBaseAside> mark = readSyncBaseAside();
    return mark && mark->rowDate == rowDate;
}

/// Whether the journal of the settings file, written for the base of the row of `rowDate`, is to stay (above).
bool keptForBaseSetAside(std::optional<std::int64_t> rowDate) {
    return QFileInfo::exists(afterGlobalsJournalFile()) && markKeepsBaseOf(rowDate);
}

/// The base ("syncBase.json"'s bytes, as the journal encodes them) that `journal` holds; none.
std::optional<QJsonValue> baseIn(const QJsonObject& journal) {
    const QString baseName = QFileInfo(syncBaseFile()).fileName();
    for (const QJsonValue& file : journal.value(QStringLiteral("files")).toArray())
        if (file[QStringLiteral("name")].toString() == baseName) return file[QStringLiteral("data")];
    return std::nullopt;
}

bool carriesBase(const QJsonObject& journal) { return baseIn(journal).has_value(); }

/// Moves the journal to the kept name, over a kept one the mark no longer names: a rename, which a full disk allows.
/// Left under the journal's name where the rename fails, it is still found there (`baseKeptForRow`).
void keepJournalAside() {
    const QString path = afterGlobalsJournalFile();
    const QString kept = keptAfterGlobalsJournalFile();
    if (!renameLastingly(path, kept))
        platform::logLine(QStringLiteral("Corvane: could not keep ") + QFileInfo(path).fileName() +
                          QStringLiteral(" as ") + QFileInfo(kept).fileName() + QStringLiteral(": ") +
                          platform::systemErrorText(errno));
}

/// A journal of an earlier run left under the journal's name (by a version that kept it there, or where moving it
/// failed) that the mark keeps goes to the kept name, before a new journal takes that name.
void keepEarlierJournalAside() {
    const QString path = afterGlobalsJournalFile();
    if (!QFileInfo::exists(path)) return;
    QString why;
    const std::optional<QJsonObject> journal = readAfterGlobalsJournal(path, why);
    if (journal && markKeepsBaseOf(rowDateOf(*journal))) keepJournalAside();
}

/// A settings file holding a base of its own reached the disk: a journal kept for an older base describes nothing
/// any more (taken back as the base, it would make every value taken since pass for this computer's edit).
void dropKeptJournal() { removeLastingly(keptAfterGlobalsJournalFile()); }

/// Keeps the held file as it stands under its second name (heldSyncItemsBeforeFile): a link to the same file, which
/// takes no room on the disk, or an empty file when there was no held file. The system's error when that cannot be
/// done, else 0.
int keepHeldFileBefore() {
    const QByteArray held = QFile::encodeName(heldSyncItemsFile()), kept = QFile::encodeName(heldSyncItemsBeforeFile());
    if (::unlink(kept.constData()) != 0 && errno != ENOENT) return errno;
    if (QFileInfo(heldSyncItemsFile()).isFile()) {
        if (::link(held.constData(), kept.constData()) == 0) return 0;
        // A file system without links gets a copy, which needs the room of the file.
        const auto bytes = readWholeFile(heldSyncItemsFile());
        if (!bytes) return EIO;
        const auto copied = platform::writeWholeFile(heldSyncItemsBeforeFile(), *bytes);
        return copied ? 0 : (copied.error().code != 0 ? copied.error().code : EIO);
    }
    const int fd = ::open(kept.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

/// An adoption whose settings file was not written: the held file goes back to what it held before, by a rename,
/// which needs no room either. The held items the adoption added are items of a view this computer never took: left
/// in the held file, the next start would put them back as its own copies, which no base holds, and a push would
/// send them over the studio's newer versions.
void putHeldFileBack() {
    const QString kept = heldSyncItemsBeforeFile();
    if (!QFileInfo::exists(kept)) return;
    if (QFileInfo(kept).size() == 0) {
        removeLastingly(heldSyncItemsFile());
        removeLastingly(kept);
    } else if (!renameLastingly(kept, heldSyncItemsFile())) {
        platform::logLine(QStringLiteral("Corvane: syncHeld.json could not be put back: ") +
                          platform::systemErrorText(errno));
    }
}

/// The settings file holds the adoption: the held file it was written with stands.
void dropHeldFileBefore() { removeLastingly(heldSyncItemsBeforeFile()); }

/// Writes already encoded bytes; a failure is told to `failed`. The reason when the file was not written.
std::optional<platform::WriteError> writeBytes(const QByteArray& bytes, const QString& path, const QString& operation,
                                               const WriteFailure& failed) {
    if (auto written = platform::writeWholeFile(path, bytes); !written) {
        failed(operation, written.error().text);
        return written.error();
    }
    return std::nullopt;
}

/// Encodes and writes one record; a failure is told to `failed`. The reason when the file was not written.
template <class Record>
std::optional<platform::WriteError> writeRecord(const Record& record, const QString& path, const QString& operation,
                                                const WriteFailure& failed) {
    auto bytes = json::serialize(record);
    if (!bytes) {
        failed(operation, bytes.error().text());
        return platform::WriteError{0, bytes.error().text()};
    }
    return writeBytes(*bytes, path, operation, failed);
}

}  // namespace

SyncWriteOutcome writeSyncAdoption(const SyncAdoptionWrites& writes, platform::Preferences& preferences,
                                   const WriteFailure& failed, const WriteStep& step) {
    const auto told = [&](const char* name) {
        if (step) step(name);
    };
    const QString saveGlobals = QStringLiteral("saveGlobals");
    const QString saveHeld = QStringLiteral("saveHeldSyncItems");
    const QString globalsPath = platform::DataFolders::globalsFile();
    const QString heldPath = heldSyncItemsFile();
    const auto stopped = [&](const QString& path, const platform::WriteError& reason, bool applied = false) {
        return std::unexpected(SyncWriteFailure{QFileInfo(path).fileName(), reason, applied});
    };
    const SyncPayload& working = *writes.working;
    auto globals = json::serialize(Globals{working.settings, working.frames, working.customLayouts});
    if (!globals) {
        failed(saveGlobals, globals.error().text());
        return stopped(globalsPath, platform::WriteError{0, globals.error().text()});
    }
    // Nothing is written that the journal cannot complete or drop: without it, the adoption is not made.
    const AfterGlobalsWrites& after = writes.after;
    const bool journaled = !after.empty();
    if (journaled) {
        keepEarlierJournalAside();
        if (auto written = writeAfterGlobalsJournal(*globals, after); !written) {
            failed(QStringLiteral("saveSyncJournal"), written.error().text);
            return stopped(afterGlobalsJournalFile(), written.error());
        }
        told("journal");
        if (const int error = keepHeldFileBefore(); error != 0) {
            const platform::WriteError reason = platform::writeFailure(heldSyncItemsBeforeFile(), error);
            failed(saveHeld, reason.text);
            removeJournal();
            return stopped(heldSyncItemsBeforeFile(), reason);
        }
    }
    // A file that fails stops the adoption where the disk still keeps both rules: the settings file and the
    // held file as they were, no journal.
    if (auto error = writeRecord(uniteHeld(writes.heldBefore, writes.held), heldPath, saveHeld, failed)) {
        if (journaled) {
            putHeldFileBack();
            removeJournal();
        }
        return stopped(heldPath, *error);
    }
    told("held");
    if (auto error = writeBytes(*globals, globalsPath, saveGlobals, failed)) {
        if (journaled) {
            putHeldFileBack();
            removeJournal();
        }
        return stopped(globalsPath, *error);
    }
    if (journaled) dropHeldFileBefore();
    told("globals");
    const QString baseName = QFileInfo(syncBaseFile()).fileName();
    const bool carriesItsBase =
        std::ranges::any_of(after.files, [&](const auto& file) { return file.first == baseName; });
    if (carriesItsBase) dropKeptJournal();
    // Left holding the old held items as well, the held file names items the settings file holds too, which
    // the next start puts back only once; the rules hold, so the adoption goes on.
    (void)writeRecord(writes.held, heldPath, saveHeld, failed);
    told("held");
    if (!journaled) return {};
    SyncWriteOutcome outcome =
        performAfterGlobalsWrites(after, after.preferenceStore ? *after.preferenceStore : preferences);
    if (outcome) told("after-globals");
    // Its base landed: what that base replaces goes while the journal is still there, so that a start after a stop in
    // between completes the journal again rather than finding a mark beside the base. A step that failed leaves the
    // journal as well, for the next start to complete and try again.
    if (outcome && carriesItsBase && !removeWhatALandedBaseReplaces()) return outcome;
    if (!outcome && keptForBaseSetAside(after.rowDate)) {
        keepJournalAside();
        return outcome;
    }
    removeJournal();
    told("journal-removed");
    return outcome;
}

SyncWriteOutcome performAfterGlobalsWrites(const AfterGlobalsWrites& writes, platform::Preferences& preferences) {
    const QString folder = platform::DataFolders::dataRoot();
    SyncWriteOutcome outcome;
    const QString baseName = QFileInfo(syncBaseFile()).fileName();
    for (const auto& [name, bytes] : writes.files) {
        const std::optional<QString> path = platform::fileInFolder(folder, name);
        if (!path || platform::bareName(name) != name) continue;
        // What no longer describes the settings file is set aside, so that no sync reads the difference between the
        // two as this computer's edits; the settings file holds the copy it was to describe.
        const bool isBase = name == baseName;
        if (auto written =
                isBase ? writeSyncBaseOrSetItAside(bytes, writes.rowDate) : platform::writeWholeFile(*path, bytes);
            !written) {
            platform::logLine(QStringLiteral("Corvane: ") + name + QStringLiteral(" failed: ") + written.error().text);
            if (!isBase) setUnwrittenBaseAside(name + QStringLiteral(" could not be written"), writes.rowDate);
            if (outcome) outcome = std::unexpected(SyncWriteFailure{name, written.error(), true});
        }
    }
    if (writes.preferences.empty()) return outcome;
    for (const auto& [key, value] : writes.preferences)
        if (key.startsWith(QLatin1String("vmv."))) preferences.setValue(key, value);
    // A date that does not reach its file is written again with the next (Preferences.h), and meanwhile the one
    // there makes the next sync pull rather than push: it is not made a failure here.
    preferences.sync();
    return outcome;
}

namespace {

/// What a start does with one journal left at `path`: the last adoption's (the journal's name), or the one kept for a
/// base set aside. Completes it when "globals.json" holds the bytes it names, and removes it, unless the mark keeps
/// its base; one that cannot be read is moved aside, and the sync base set aside with it. True when it completed one.
bool completeJournal(const QString& path, platform::Preferences& preferences) {
    const bool lastAdoptions = path == afterGlobalsJournalFile();
    if (!QFileInfo::exists(path)) {
        if (lastAdoptions) dropHeldFileBefore();
        return false;
    }
    QString why;
    const std::optional<QJsonObject> journal = readAfterGlobalsJournal(path, why);
    if (!journal) {
        // The settings file may hold what the journal's lost base and date described, or not: neither can be
        // trusted to describe it any more. The journal is kept for a person to look at.
        moveAsideUnreadable(path, why);
        setSyncBaseAside(QFileInfo(path).fileName() + QStringLiteral(" could not be read"));
        return false;
    }
    const auto globals = readWholeFile(platform::DataFolders::globalsFile());
    const bool landed = globals && journal->value(QStringLiteral("globalsSha256")).toString() == digestOf(*globals);
    // A stop between the held file and the settings file: the adoption was not made, and neither were its held items.
    // (A kept journal's adoption landed long ago: the held file has moved on since.)
    if (lastAdoptions && landed)
        dropHeldFileBefore();
    else if (lastAdoptions)
        putHeldFileBack();
    const std::optional<std::int64_t> rowDate = rowDateOf(*journal);
    SyncWriteOutcome outcome;
    if (landed) {
        // A settings file with a base of its own: a base kept for an older one describes nothing any more.
        if (lastAdoptions && carriesBase(*journal)) dropKeptJournal();
        AfterGlobalsWrites writes;
        for (const QJsonValue& file : journal->value(QStringLiteral("files")).toArray())
            writes.files.emplace_back(file[QStringLiteral("name")].toString(),
                                      QByteArray::fromBase64(file[QStringLiteral("data")].toString().toLatin1()));
        for (const QJsonValue& preference : journal->value(QStringLiteral("preferences")).toArray())
            writes.preferences.emplace_back(preference[QStringLiteral("key")].toString(),
                                            preference[QStringLiteral("value")].toString());
        writes.rowDate = rowDate;
        outcome = performAfterGlobalsWrites(writes, preferences);
    }
    // The settings file changed since (the person's edits), or its base could not be written again: while the mark
    // sets that base aside as the row's, the journal keeps it, under the kept name.
    if ((!landed || !outcome) && markKeepsBaseOf(rowDate)) {
        if (lastAdoptions) keepJournalAside();
        return landed;
    }
    // Its base is on the disk now and describes the settings file: what it replaces goes (the mark first, whatever set
    // the older base aside), as when a base lands while the client runs.
    // One that did not all go leaves the journal too, completed again by the next start.
    if (landed && outcome && carriesBase(*journal) && !removeWhatALandedBaseReplaces()) return landed;
    (void)removeLastingly(path);
    return landed;
}

}  // namespace

bool completeAfterGlobalsJournal(platform::Preferences& preferences) {
    // The last adoption's journal first: a settings file it completes with a base of its own makes the kept one
    // describe nothing any more.
    const bool completed = completeJournal(afterGlobalsJournalFile(), preferences);
    return completeJournal(keptAfterGlobalsJournalFile(), preferences) || completed;
}

std::optional<QByteArray> baseKeptForRow(std::int64_t rowDate) {
    // Under the kept name; under the journal's where moving it there failed, or an earlier version kept it so.
    for (const QString& path : {keptAfterGlobalsJournalFile(), afterGlobalsJournalFile()}) {
        if (!QFileInfo::exists(path)) continue;
        QString why;
        const std::optional<QJsonObject> journal = readAfterGlobalsJournal(path, why);
        if (!journal || rowDateOf(*journal) != rowDate) continue;
        if (const std::optional<QJsonValue> base = baseIn(*journal))
            return QByteArray::fromBase64(base->toString().toLatin1());
    }
    return std::nullopt;
}

}  // namespace corvane::store
