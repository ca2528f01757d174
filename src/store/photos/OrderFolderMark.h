#pragma once
// The mark of an order folder: a small hidden file that the Make run leaves in every order folder it makes.
// Such a folder holds copies of a shoot's photos, often inside the shoot's own folder, so the import's walk
// of a chosen folder leaves out every sub-folder that carries the mark: the copies are never taken for
// originals. A folder is recognised by the mark alone, never by its name. The mark also names the order
// whose run made the folder, so that another order's run never writes into it (marks written before it
// named anyone are still marks, of no known order). Free functions, any thread.

#include "model/JsonFwd.h"

#include <QString>
#include <QUuid>

#include <expected>
#include <optional>

namespace corvane {

/// The mark's file name inside an order folder.
inline constexpr char16_t kOrderFolderMarkName[] = u".corvane-order";

/// The order a run was made for: the customer order's identifier, which the Folio and its copies keep, and
/// the customer's name as the run took it.
struct OrderFolderOwner {
    QUuid orderID;
    QString customerName;
    bool operator==(const OrderFolderOwner&) const = default;
};
void readJson(const json::Reader& r, OrderFolderOwner& out);
void writeJson(json::Writer& w, const OrderFolderOwner& value);

/// True when `folder` holds the mark: a regular file of the mark's name (a link of that name is no mark).
bool hasOrderFolderMark(const QString& folder);

/// The order the mark in `folder` names; none when there is no mark, or when it names no order (a mark of
/// an earlier version, or one that cannot be read).
std::optional<OrderFolderOwner> orderFolderOwner(const QString& folder);

/// Leaves the mark in `folder` (an existing folder), naming `owner` when given, replacing an earlier one;
/// never writes through a link. The reason on failure.
std::expected<void, QString> markOrderFolder(const QString& folder,
                                             const std::optional<OrderFolderOwner>& owner = std::nullopt);

}  // namespace corvane
