#pragma once
// The start's sweep of the copies the settings pages make of a chosen logo, print-box logo, welcome picture or
// intro song ("logo-<UUID>.png", "boxlogo-…", "welcome-…", in the "branding" and "music" folders): a copy that a
// replacement or removal left because the run ended before its settings file landed, or before the file went, is
// named by nothing. Plain functions; the main thread at start, before the settings sync runs.

#include "store/core/LibraryFileNames.h"

#include <QString>

#include <functional>

namespace corvane::store {

/// Whether `name` (a bare file name) has the form of such a copy: a prefix the settings pages give, an upper-case
/// UUID, a dot and an extension of lower-case letters and digits.
bool isLibraryCopyName(const QString& name);

/// Removes every copy in the "branding" and "music" folders that nothing names: neither `named` (what the store
/// holds now: its settings, frames and held items) nor the text of a record of the data folder that may hold
/// settings (the settings file, its copies set aside, the sync's base, stand-in and journals, the held items, the
/// record of a row write, and every copy of the sync history), whatever their version. A record that cannot be
/// read keeps every copy. Returns how many went.
int removeUnnamedLibraryCopies(const std::function<bool(const QString& name, LibraryFolder folder)>& named);

}  // namespace corvane::store
