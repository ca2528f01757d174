#pragma once
// The mark of an order folder: a small hidden file that the Make run leaves in every order folder it makes.
// Such a folder holds copies of a shoot's photos, often inside the shoot's own folder, so the import's walk
// of a chosen folder leaves out every sub-folder that carries the mark: the copies are never taken for
// originals. A folder is recognised by the mark alone, never by its name. Free functions, any thread.

#include <QString>

#include <expected>

namespace corvane {

/// The mark's file name inside an order folder.
inline constexpr char16_t kOrderFolderMarkName[] = u".corvane-order";

/// True when `folder` holds the mark: a regular file of the mark's name (a link of that name is no mark).
bool hasOrderFolderMark(const QString& folder);

/// Leaves the mark in `folder` (an existing folder), replacing an earlier one; never writes through a link.
/// The reason on failure.
std::expected<void, QString> markOrderFolder(const QString& folder);

}  // namespace corvane
