/*
 * Finds the name of a kept copy in a status text and reads such a copy from disk as a sync
 * payload. The name the first function returns is what the second one takes, so they are called in
 * that order.
 */
#include "SoakHistory.h"

#include "model/Json.h"

#include <QFile>

namespace corvane::test::soak {

std::optional<QString> keptCopyNamed(const QString& status) {
    const QString opening = QStringLiteral("kept in the sync history (syncHistory/");
    const qsizetype start = status.indexOf(opening);
    if (start < 0) return std::nullopt;
    const qsizetype from = start + opening.size();
    // File names end in ".json": the ")" after that closes the name, whatever the name holds.
    const qsizetype end = status.indexOf(QStringLiteral(".json)"), from);
    if (end < 0) return std::nullopt;
    // The 5 is the length of ".json", so the name keeps its ending and loses the bracket:
    // "(syncHistory/a.json)" gives "a.json".
    return status.mid(from, end + 5 - from);
}

std::expected<store::SyncPayload, QString> keptCopy(const QString& dataRoot, const QString& name) {
    QFile file(dataRoot + QStringLiteral("/syncHistory/") + name);
    if (!file.open(QIODevice::ReadOnly)) return std::unexpected(QStringLiteral("is gone"));
    auto payload = json::parse<store::SyncPayload>(file.readAll());
    if (!payload) return std::unexpected(QStringLiteral("does not read: ") + payload.error().text());
    return std::move(*payload);
}

}  // namespace corvane::test::soak
