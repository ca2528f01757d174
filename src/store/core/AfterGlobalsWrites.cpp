/*
 * Binds a set of side writes to one exact state of the settings file through the SHA-256 digest of
 * its bytes. The journal carries that digest together with the full contents of the writes, so a
 * later start can repeat them from the journal alone. Start-up compares the digest with the
 * settings file on disk and, on a match, hands the rebuilt writes to the same function that
 * performs them in a normal save. Files are replaced whole and preferences set to fixed values, so
 * repeating a half-finished run ends in the same state.
 */
#include "store/core/AfterGlobalsWrites.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "store/core/AtomicFile.h"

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

}  // namespace

QString afterGlobalsJournalFile() { return platform::DataFolders::dataFile(QStringLiteral("globals.after.json")); }

bool writeAfterGlobalsJournal(const QByteArray& globals, const AfterGlobalsWrites& writes) {
    QJsonArray files;
    // File contents go in as Base64, because a JSON string cannot carry arbitrary bytes.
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

void performAfterGlobalsWrites(const AfterGlobalsWrites& writes, platform::Preferences& preferences) {
    const QString folder = platform::DataFolders::dataRoot();
    for (const auto& [name, bytes] : writes.files) {
        const std::optional<QString> path = platform::fileInFolder(folder, name);
        // The name must resolve inside the data folder and also equal its own bare form; otherwise
        // the entry is skipped and the rest go on.
        if (!path || platform::bareName(name) != name) continue;
        // A failed file is logged and the loop continues, so the caller is not told of it.
        if (auto written = writeFileAtomically(*path, bytes); !written)
            platform::logLine(QStringLiteral("Corvane: ") + name + QStringLiteral(" failed: ") + written.error());
    }
    if (writes.preferences.empty()) return;
    // Keys without the "vmv." prefix are dropped silently.
    for (const auto& [key, value] : writes.preferences)
        if (key.startsWith(QLatin1String("vmv."))) preferences.setValue(key, value);
    preferences.sync();
}

bool completeAfterGlobalsJournal(platform::Preferences& preferences) {
    const QString path = afterGlobalsJournalFile();
    if (!QFileInfo::exists(path)) return false;
    const auto journalBytes = readWholeFile(path);
    const auto globals = readWholeFile(platform::DataFolders::globalsFile());
    // An unreadable or malformed journal becomes an empty object, which the test below counts as
    // not landed.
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
    // Removed only after the writes, so a stop in the middle of them leaves the journal for
    // another start to repeat.
    QFile::remove(path);
    return landed;
}

}  // namespace corvane::store
