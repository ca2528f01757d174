#include "store/core/SyncBaseAside.h"

#include "model/Json.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "store/core/AtomicFile.h"
#include "store/core/SyncAdoptionWrites.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane::store {

void readJson(const json::Reader& r, SyncBaseAside& out) {
    r.field("why", out.why)
        .field("startedFrom", out.startedFrom)
        .field("settingsMadeAnew", out.settingsMadeAnew)
        .field("rowDate", out.rowDate);
}

void writeJson(json::Writer& w, const SyncBaseAside& value) {
    w.field("why", value.why)
        .optional("startedFrom", value.startedFrom)
        .field("settingsMadeAnew", value.settingsMadeAnew)
        .optional("rowDate", value.rowDate);
}

namespace {

/// Writes the mark whole; whether it is on the disk.
bool writeMark(const SyncBaseAside& mark) {
    auto bytes = json::serialize(mark);
    if (!bytes) {
        platform::logLine(QStringLiteral("Corvane: the sync base's mark cannot be written: ") + bytes.error().text());
        return false;
    }
    if (auto written = writeFileAtomically(syncBaseAsideFile(), *bytes); !written) {
        platform::logLine(QStringLiteral("Corvane: could not write ") + QFileInfo(syncBaseAsideFile()).fileName() +
                          QStringLiteral(": ") + written.error());
        return false;
    }
    return true;
}

}  // namespace

namespace {

/// The mark that sets the base aside for `why`, over the `earlier` one.
SyncBaseAside markFor(const QString& why, std::optional<std::int64_t> rowDate,
                      const std::optional<SyncBaseAside>& earlier) {
    SyncBaseAside mark = earlier.value_or(SyncBaseAside{});
    mark.why = why;
    // A mark set for another reason (settings lost, a file that did not read) says more than the date would.
    mark.rowDate = !earlier || earlier->rowDate ? rowDate : std::nullopt;
    return mark;
}

/// Writes `mark`, then moves the base aside; `keptWithoutMark`: the base stays where it is when its mark could not
/// be written. Whether it stayed so.
bool setAside(const SyncBaseAside& mark, bool keptWithoutMark) {
    const QString& why = mark.why;
    const bool marked = writeMark(mark);
    const QFileInfo base(syncBaseFile());
    if (!base.exists()) return false;
    if (!marked && keptWithoutMark) return true;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base.dir().filePath(QStringLiteral("syncBase.set-aside-") + stamp + QStringLiteral(".json"));
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base.dir().filePath(QStringLiteral("syncBase.set-aside-") + stamp + QLatin1Char('-') +
                                     QString::number(n) + QStringLiteral(".json"));
    // Left in place, the base is still passed over while the mark is there.
    if (!renameLastingly(base.filePath(), target)) {
        platform::logLine(QStringLiteral("Corvane: could not set the sync base aside (") + why + u')');
        return false;
    }
    platform::logLine(QStringLiteral("Corvane: ") + why + QStringLiteral("; the sync base is kept as ") +
                      QFileInfo(target).fileName() + QStringLiteral(" and the next sync takes the shared settings"));
    return false;
}

}  // namespace

void setSyncBaseAside(const QString& why, std::optional<std::int64_t> rowDate) {
    setAside(markFor(why, rowDate, readSyncBaseAside()), false);
}

void setUnwrittenBaseAside(const QString& why, std::optional<std::int64_t> rowDate) {
    // Without its mark a base moved aside would leave a start after a stop with neither, and it would take the
    // settings as they stand for a stand-in: every edit since the last base would give way to the row. The base
    // stays where it is then.
    if (setAside(markFor(why, rowDate, readSyncBaseAside()), true))
        platform::logLine(QStringLiteral("Corvane: ") + why +
                          QStringLiteral("; the sync base stays, as its mark could not be written"));
}

std::expected<void, platform::WriteError> writeSyncBaseOrSetItAside(const QByteArray& bytes,
                                                                    std::optional<std::int64_t> rowDate) {
    const QString path = syncBaseFile();
    const auto written = platform::writeWholeFile(path, bytes);
    if (written) return written;
    // The old base no longer describes the settings file, written before it. Read by a start, it would make every
    // difference between the two pass for this computer's edit, a value taken from the row among them, written back
    // over a newer one: it is set aside, and gives its room to the new base, which is written again in it.
    const QString why = QFileInfo(path).fileName() + QStringLiteral(" could not be written");
    const SyncBaseAside mark = markFor(why, rowDate, readSyncBaseAside());
    const QString markPath = syncBaseAsideFile();
    bool marked = writeMark(mark);
    if (marked) {
        // Passed over while the mark is there, it describes nothing any more.
        (void)removeLastingly(path);
    } else {
        // Nor does the mark fit: the disk has nothing left. The old base becomes the mark itself (a rename takes no
        // room), emptied, which reads as a mark without a date, so that a start finds the base set aside at every
        // moment from here on. A mark already there (set for another reason) stays, and the base it passes over goes.
        // A computer's first base has no old one: the journal of the settings file it describes, written before that
        // file and done with once the base or its mark is on the disk, gives its room instead. Left without either,
        // a start would merge the settings file against the view this computer started from, and every value it
        // took from the row would pass for its own edit. Outside an adoption (a base taken back, or a push's), the
        // journal kept for the base set aside gives it: it holds that base, or one the base written now replaces.
        // Left as it is, under a mark that still names its row, a start would take that older base back.
        QString room = path;
        for (const QString& candidate : {afterGlobalsJournalFile(), keptAfterGlobalsJournalFile()})
            if (!QFileInfo::exists(room)) room = candidate;
        if (!QFileInfo::exists(room)) return written;
        const auto placed = platform::placeWithoutReplacing(room, markPath);
        if (!placed) {
            platform::logLine(QStringLiteral("Corvane: ") + why +
                              QStringLiteral("; the sync base stays, as neither its mark nor its room could be had"));
            return written;
        }
        if (*placed == platform::Placed::moved) (void)QFile::resize(markPath, 0);
        (void)platform::syncFolderOf(markPath);
    }
    if (auto again = platform::writeWholeFile(path, bytes)) {
        clearSyncBaseAside();
        platform::logLine(QStringLiteral("Corvane: ") + why +
                          QStringLiteral(" until a file it replaces gave its room"));
        return again;
    }
    // Written whole, the mark says which row the base was, which a start takes back while the row or the record of
    // this computer's write still holds it.
    if (!marked) marked = writeMark(mark);
    platform::logLine(QStringLiteral("Corvane: ") + why + QStringLiteral("; the sync base is set aside") +
                      (marked ? QString() : QStringLiteral(" by a mark without a date")) +
                      QStringLiteral(" and the next sync takes the shared settings"));
    return written;
}

void recordSyncBaseAsideView(const SyncPayload& view) {
    std::optional<SyncBaseAside> mark = readSyncBaseAside();
    // Only settings made anew hold items that are no one's: where the settings file stayed, every item in it that
    // the row lacks and no deletion names is the person's addition, also one made after the base went aside.
    if (!mark || mark->startedFrom || !mark->settingsMadeAnew) return;
    mark->startedFrom = view;
    writeMark(*mark);
}

std::optional<SyncBaseAside> readSyncBaseAside() {
    const QString path = syncBaseAsideFile();
    if (!QFileInfo::exists(path)) return std::nullopt;
    auto bytes = readWholeFile(path);
    if (!bytes) return SyncBaseAside{};
    auto mark = json::parse<SyncBaseAside>(*bytes);
    return mark ? std::move(*mark) : SyncBaseAside{};
}

void clearSyncBaseAside() { removeLastingly(syncBaseAsideFile()); }

void forgetSyncOfLostSettings(platform::Preferences& prefs) {
    const QString dateKey = QString::fromLatin1(kLocalChangeDateKey);
    // The dates of single fields describe changes of the settings that are gone, as the change date does.
    const QString fieldDatesKey = QString::fromLatin1(kChangeDatesKey);
    const bool remembered = prefs.contains(dateKey) || prefs.contains(fieldDatesKey);
    prefs.remove(dateKey);
    prefs.remove(fieldDatesKey);
    // Gone before the new settings file is there: a stop in between must not leave that file with the old date.
    if (remembered && !prefs.sync())
        platform::logLine(QStringLiteral("Corvane: the date of the last synced change could not be forgotten"));
    removeLastingly(syncBaseStandInFile());
    // The view of an earlier fall-back holds built-in items this start no longer has; this start's own items would
    // read as the person's additions against it.
    if (std::optional<SyncBaseAside> mark = readSyncBaseAside()) {
        mark->startedFrom.reset();
        mark->settingsMadeAnew = true;
        mark->rowDate.reset();
        writeMark(*mark);
    }
}

}  // namespace corvane::store
