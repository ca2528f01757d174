#pragma once
// What the soak reads of a computer's sync history: the copy a status names as kept there, and what it holds. Plain
// functions; the driver's thread.

#include "store/core/StoreRecords.h"

#include <QString>

#include <expected>
#include <optional>

namespace corvane::test::soak {

/// The file a status names as kept in the sync history ("… kept in the sync history (syncHistory/2025-03-03 14-05-09
/// local-before-pull.json)"): "2025-03-03 14-05-09 local-before-pull.json"; none when it names none.
std::optional<QString> keptCopyNamed(const QString& status);
/// The settings the copy `name` in the sync history of the data folder `dataRoot` holds; fails saying why not ("is
/// gone", "does not read: …").
std::expected<store::SyncPayload, QString> keptCopy(const QString& dataRoot, const QString& name);

}  // namespace corvane::test::soak
