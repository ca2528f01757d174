#pragma once
// The application's built-in release notes: one ChangeEntry per released version, newest first. Built
// once per process on first use (thread-safe) and read-only afterwards; never stored.

#include "model/Date.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace corvane {

struct ChangeEntry {
    QString version;      ///< dotted decimal numbers such as "1.61"; unique within the log
    Date date;            ///< 00:00 of the release day in the user's calendar and time zone
    QStringList changes;  ///< the change lines, in display order

    /// The entries of changeLog() newer than `version` (by isVersion), in the log's order; empty when none.
    static std::vector<ChangeEntry> entries(QStringView since);

    bool operator==(const ChangeEntry&) const = default;
};

/// The 41 entries from 1.61 down to 1.6, newest first.
const std::vector<ChangeEntry>& changeLog();

}  // namespace corvane
