#include "store/core/SyncAdoptionWrites.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "store/core/AtomicFile.h"
#include "store/core/StoreRecords.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane::store {
namespace {

QString digestOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

/// Writes the journal of `writes`, which belong with the settings file whose bytes are `globals`; false when
/// it could not be written (nothing that belongs with that file is then written).
bool writeAfterGlobalsJournal(const QByteArray& globals, const AfterGlobalsWrites& writes) {
    QJsonArray files;
    for (const auto& [name, bytes] : writes.files)
        files.append(QJsonObject{{QStringLiteral("name"), name},
                                 {QStringLiteral("data"), QString::fromLatin1(bytes.toBase64())}});
    QJsonArray preferences;
    for (const auto& [key, value] : writes.preferences)
        preferences.append(QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
    const QJsonObject journal{{QStringLiteral("globalsSha256"), digestOf(globals)},
                              {QStringLiteral("files"), files},
                              {QStringLiteral("preferences"), preferences}};
    return writeFileAtomically(afterGlobalsJournalFile(), QJsonDocument(journal).toJson(QJsonDocument::Compact))
        .has_value();
}

/// Writes already encoded bytes; a failure is told to `failed`. Whether the file was written.
bool writeBytes(const QByteArray& bytes, const QString& path, const QString& operation, const WriteFailure& failed) {
    if (auto written = writeFileAtomically(path, bytes); !written) {
        failed(operation, written.error());
        return false;
    }
    return true;
}

/// Encodes and writes one record; a failure is told to `failed`. Whether the file was written.
template <class Record>
bool writeRecord(const Record& record, const QString& path, const QString& operation, const WriteFailure& failed) {
    auto bytes = json::serialize(record);
    if (!bytes) {
        failed(operation, bytes.error().text());
        return false;
    }
    return writeBytes(*bytes, path, operation, failed);
}

}  // namespace

QString afterGlobalsJournalFile() { return platform::DataFolders::dataFile(QStringLiteral("globals.after.json")); }

void writeSyncAdoption(const SyncAdoptionWrites& writes, platform::Preferences& preferences, const WriteFailure& failed,
                       const WriteStep& step) {
    const auto told = [&](const char* name) {
        if (step) step(name);
    };
    const QString saveGlobals = QStringLiteral("saveGlobals");
    const QString saveHeld = QStringLiteral("saveHeldSyncItems");
    const SyncPayload& working = *writes.working;
    auto globals = json::serialize(Globals{working.settings, working.frames, working.customLayouts});
    if (!globals) return failed(saveGlobals, globals.error().text());
    const QString heldPath = heldSyncItemsFile();
    const AfterGlobalsWrites& after = writes.after;
    const bool journaled = !after.empty() && writeAfterGlobalsJournal(*globals, after);
    if (journaled) told("journal");
    writeRecord(uniteHeld(writes.heldBefore, writes.held), heldPath, saveHeld, failed);
    told("held");
    const bool wrote = writeBytes(*globals, platform::DataFolders::globalsFile(), saveGlobals, failed);
    told("globals");
    writeRecord(writes.held, heldPath, saveHeld, failed);
    told("held");
    if (!journaled) return;
    if (wrote) {
        performAfterGlobalsWrites(after, after.preferenceStore ? *after.preferenceStore : preferences);
        told("after-globals");
    }
    QFile::remove(afterGlobalsJournalFile());
    told("journal-removed");
}

void performAfterGlobalsWrites(const AfterGlobalsWrites& writes, platform::Preferences& preferences) {
    const QString folder = platform::DataFolders::dataRoot();
    for (const auto& [name, bytes] : writes.files) {
        const std::optional<QString> path = platform::fileInFolder(folder, name);
        if (!path || platform::bareName(name) != name) continue;
        if (auto written = writeFileAtomically(*path, bytes); !written)
            platform::logLine(QStringLiteral("Corvane: ") + name + QStringLiteral(" failed: ") + written.error());
    }
    if (writes.preferences.empty()) return;
    for (const auto& [key, value] : writes.preferences)
        if (key.startsWith(QLatin1String("vmv."))) preferences.setValue(key, value);
    preferences.sync();
}

bool completeAfterGlobalsJournal(platform::Preferences& preferences) {
    const QString path = afterGlobalsJournalFile();
    if (!QFileInfo::exists(path)) return false;
    const auto journalBytes = readWholeFile(path);
    const auto globals = readWholeFile(platform::DataFolders::globalsFile());
    const QJsonObject journal = journalBytes ? QJsonDocument::fromJson(*journalBytes).object() : QJsonObject();
    const bool landed = globals && !journal.isEmpty() &&
                        journal.value(QStringLiteral("globalsSha256")).toString() == digestOf(*globals);
    if (landed) {
        AfterGlobalsWrites writes;
        for (const QJsonValue& file : journal.value(QStringLiteral("files")).toArray())
            writes.files.emplace_back(file[QStringLiteral("name")].toString(),
                                      QByteArray::fromBase64(file[QStringLiteral("data")].toString().toLatin1()));
        for (const QJsonValue& preference : journal.value(QStringLiteral("preferences")).toArray())
            writes.preferences.emplace_back(preference[QStringLiteral("key")].toString(),
                                            preference[QStringLiteral("value")].toString());
        performAfterGlobalsWrites(writes, preferences);
    }
    QFile::remove(path);
    return landed;
}

}  // namespace corvane::store
