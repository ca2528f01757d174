#pragma once
// The record that one item of a synchronised settings list was deleted: it keeps the deletion holding on
// every Mac and lets the photographer restore the item from the recycle bin. Plain value held in the
// settings record's `syncTombstones`.

#include "model/Date.h"
#include "model/JsonFwd.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {

struct SyncTombstone {
    QUuid id = QUuid::createUuid();  ///< the deleted item's own id
    Date deletedAt = Date::now();
    std::optional<Date> restoredAt;
    std::optional<Date> purgedAt;
    QString collection;                 ///< key of the settings list that held the item, such as "frames"
    QString name;                       ///< the item's name at deletion
    std::optional<QByteArray> payload;  ///< the item's own JSON record; dropped when the bin is emptied

    /// The latest of deletedAt, restoredAt and purgedAt (an absent date counts as the distant past). Every
    /// event makes it later; the sync merge keeps the copy with the later date and ages tombstones by it.
    Date lastEventDate() const;
    /// True while the item has been neither restored nor purged.
    bool isInRecycleBin() const;
    /// The label of `collection`, such as "Frame moulding"; "Item" for a key it does not know.
    QString itemKindLabel() const;

    bool operator==(const SyncTombstone&) const = default;
};

// Every key is optional on reading (a missing "deletedAt" is the moment of reading); "restoredAt",
// "purgedAt" and "payload" are written only when present.
void readJson(const json::Reader& r, SyncTombstone& out);
void writeJson(json::Writer& w, const SyncTombstone& value);

}  // namespace corvane
