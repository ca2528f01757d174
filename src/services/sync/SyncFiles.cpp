#include "services/sync/SyncFiles.h"

#include "model/Json.h"
#include "services/sync/SettingsMerge.h"
#include "store/core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>

namespace corvane::services::sync {

std::optional<store::SyncPayload> readSyncBase(const QString& path) {
    auto bytes = store::readWholeFile(path);
    if (!bytes) return std::nullopt;
    auto payload = json::parse<store::SyncPayload>(*bytes);
    if (!payload) return std::nullopt;
    return std::move(*payload);
}

void writeSyncBase(const QString& path, const QByteArray& bytes) { (void)store::writeFileAtomically(path, bytes); }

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

}  // namespace corvane::services::sync
