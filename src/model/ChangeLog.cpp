#include "model/ChangeLog.h"

#include "model/ChangeLogEntries.h"
#include "model/Version.h"

#include <QDate>

namespace corvane {

namespace {

/// 00:00 of the release day in the user's calendar and time zone; now when that day has no date there.
Date releaseDay(int year, int month, int day) {
    const QDate date(year, month, day);
    const QDateTime start = date.isValid() ? date.startOfDay() : QDateTime();
    return start.isValid() ? Date::fromDateTime(start) : Date::now();
}

}  // namespace

const std::vector<ChangeEntry>& changeLog() {
    // A function-local static is initialised once, safely when first used from several threads.
    static const std::vector<ChangeEntry> log = [] {
        const std::vector<changelog::Release> releases = changelog::releases();
        std::vector<ChangeEntry> entries;
        entries.reserve(releases.size());
        for (const changelog::Release& release : releases) {
            ChangeEntry entry;
            entry.version = QString::fromUtf8(release.version);
            entry.date = releaseDay(release.year, release.month, release.day);
            for (const char* line : release.changes) entry.changes.append(QString::fromUtf8(line));
            entries.push_back(std::move(entry));
        }
        return entries;
    }();
    return log;
}

std::vector<ChangeEntry> ChangeEntry::entries(QStringView since) {
    std::vector<ChangeEntry> newer;
    for (const ChangeEntry& entry : changeLog())
        if (isVersion(since, entry.version)) newer.push_back(entry);
    return newer;
}

}  // namespace corvane
