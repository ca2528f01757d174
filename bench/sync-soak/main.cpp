// The settings-sync soak, long: two computers (each a program that is killed and started again now and then)
// make random additions, edits and deletions of mouldings, rooms, print sizes and settings fields and sync in
// random order against the backend program, whose fault switch answers a share of the settings row's and the
// asset bucket's requests with 503, 429, 500, cut answers and silence; once a run, one computer is made a new
// computer of the studio (its first sync refused, an item of its own added before one works), and once it loses
// its data folder while its preferences stay; the new computer's person changes its starter print sizes before
// its first sync, and the row loses keys by a hand edit while the other is away. Half way one computer uses
// "Upload this computer", the other edits a settings field and an item's field before its next sync (which must keep
// both), and then adds a room whose picture the storage refuses for good (403).
// Each seed runs twice, the order
// alternating between seeds: with the faults on beside the same rounds with them off (the reference), or with
// --overlap, the computers' operations overlapping (each computer's pushes falling due on their own, so that
// two writes of the row meet and one is refused and made again) beside the same rounds one at a time, both
// with the faults on.
// Now and then one computer's data folder, a small disk of its own, is nearly full for a round, so that the room
// photographs it downloads fail part-way; in half of those rounds it fills up wholly at one of the client's writes:
// as the row or the settings file is written, before the sync base, or, every other time, as the row is about to be
// written, before the record of that write.
// Printed: each run's figures, then a table of the two kinds of run: runs and rounds, rounds per minute as
// medians over the seeds, overlapping operations, writes of the row that landed, were refused and were made
// again, faults injected, kills, rounds with a nearly full disk, edits answered saved, unsaved (the disk full) and
// not made and what became of the unsaved ones, items and fields written and compared at the end,
// pictures compared whole, and what was lost. Exits 1 when any run lost anything.
//
//   bench_sync_soak [--seeds N] [--first-seed S] [--rounds N] [--share X] [--hold-ms MS] [--kill-chance X]
//                   [--step-kill-chance X] [--steps row,globals,…] [--disk-full-chance X] [--disk-room BYTES]
//                   [--overlap] [--no-renewals] [--no-upload] [--no-refused-picture] [--no-lost-base]
//                   [--syncs-after-set-aside N] [--clocks-apart-ms MS] [--keep DIR]

#include "BenchStats.h"
#include "driver/SoakRun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

#include <array>

namespace {

using namespace corvane;
using bench::Samples;
using test::soak::SoakFigures;
using test::soak::SoakOptions;

QTextStream out(stdout);

struct Totals {
    int runs = 0, rounds = 0, overlaps = 0, rowWrites = 0, refused = 0, refusedInserts = 0, retries = 0, left = 0,
        faults = 0, kills = 0, added = 0, edited = 0, deleted = 0, fieldWrites = 0, itemsCompared = 0,
        fieldsCompared = 0, losses = 0, newComputers = 0, lostDataFolders = 0, diskFullRounds = 0, endedOnFullDisk = 0,
        additionsRefused = 0, picturesCompared = 0, starterChanges = 0, starterChangesOfDeleted = 0,
        rowsLackingKeys = 0, rowsMadeWhole = 0, filledBeforeRow = 0, filledBeforeBase = 0, filledBeforeSettings = 0,
        uploads = 0, editsAfterUpload = 0, editsAfterUploadKept = 0, refusedPictures = 0, refusedPicturesNamed = 0,
        editsSaved = 0, editsUnsaved = 0, editsNotMade = 0, unsavedSavedLater = 0, unsavedGone = 0,
        unsavedUncertain = 0, lostBases = 0, setAsideNamed = 0, syncsAfterSetAside = 0, setAsideCopiesFound = 0;
    QString noSmallDisks;
    Samples perMinute;

    void add(const SoakFigures& f) {
        ++runs;
        rounds += f.rounds;
        overlaps += f.overlaps;
        rowWrites += f.rowWrites;
        refused += f.refusedWrites;
        refusedInserts += f.refusedInserts;
        retries += f.retries;
        left += f.leftToNextSync;
        faults += f.faults;
        kills += f.killsMidOperation + f.killsBetween + f.killsAtStep;
        added += f.itemsAdded;
        edited += f.itemsEdited;
        deleted += f.itemsDeleted;
        fieldWrites += f.fieldWrites;
        itemsCompared += f.itemsCompared;
        fieldsCompared += f.fieldsCompared;
        losses += int(f.losses.size());
        newComputers += f.newComputers;
        lostDataFolders += f.lostDataFolders;
        diskFullRounds += f.diskFullRounds;
        endedOnFullDisk += f.endedOnFullDisk;
        additionsRefused += f.additionsRefusedByDisk;
        picturesCompared += f.picturesCompared;
        starterChanges += f.starterChanges;
        starterChangesOfDeleted += f.starterChangesOfDeleted;
        rowsLackingKeys += f.rowsLackingKeys;
        rowsMadeWhole += f.rowsMadeWhole;
        filledBeforeRow += f.disksFilledBeforeTheRow;
        filledBeforeBase += f.disksFilledBeforeTheBase;
        filledBeforeSettings += f.disksFilledBeforeTheSettings;
        uploads += f.uploads;
        editsAfterUpload += f.editsAfterUpload;
        editsAfterUploadKept += f.editsAfterUploadKept;
        refusedPictures += f.refusedPictures;
        refusedPicturesNamed += f.refusedPicturesNamed;
        lostBases += f.lostBases;
        setAsideNamed += f.setAsideNamed;
        syncsAfterSetAside += f.syncsAfterSetAside;
        setAsideCopiesFound += f.setAsideCopiesFound;
        editsSaved += f.editsSaved;
        editsUnsaved += f.editsUnsaved;
        editsNotMade += f.editsNotMade;
        unsavedSavedLater += f.unsavedSavedLater;
        unsavedGone += f.unsavedGoneWithAKill;
        unsavedUncertain += f.unsavedUncertain;
        if (!f.noSmallDisks.isEmpty()) noSmallDisks = f.noSmallDisks;
        perMinute.add(f.roundsPerMinute());
    }
};

/// One line of the table: the label, then each kind's cell.
void row(const QString& label, const std::array<QString, 2>& cells) {
    out << "| " << label << " | " << cells[0] << " | " << cells[1] << " |\n";
}

QString number(int n) { return QLocale(QLocale::English).toString(n); }

void table(const std::array<QString, 2>& kinds, const std::array<Totals, 2>& t) {
    const auto each = [&](auto cell) { return std::array<QString, 2>{cell(t[0]), cell(t[1])}; };
    out << '\n';
    row(QString(), kinds);
    out << "|---|---|---|\n";
    row(QStringLiteral("runs × rounds"), each([](const Totals& k) {
            return QStringLiteral("%1 × %2").arg(k.runs).arg(k.runs ? k.rounds / k.runs : 0);
        }));
    row(QStringLiteral("rounds per minute, median (range)"), each([](const Totals& k) {
            return QStringLiteral("%1 (%2–%3)")
                .arg(k.perMinute.median(), 0, 'f', 1)
                .arg(k.perMinute.min(), 0, 'f', 1)
                .arg(k.perMinute.max(), 0, 'f', 1);
        }));
    row(QStringLiteral("operations overlapping the other computer's"),
        each([](const Totals& k) { return number(k.overlaps); }));
    row(QStringLiteral("row writes landed"), each([](const Totals& k) { return number(k.rowWrites); }));
    row(QStringLiteral("refused writes: over a row read (empty answer) / as a first copy (409)"),
        each([](const Totals& k) { return number(k.refused) + QStringLiteral(" / ") + number(k.refusedInserts); }));
    row(QStringLiteral("writes made again after a refusal"), each([](const Totals& k) { return number(k.retries); }));
    row(QStringLiteral("changes left to the next sync (refused five times)"),
        each([](const Totals& k) { return number(k.left); }));
    row(QStringLiteral("faults injected"), each([](const Totals& k) { return number(k.faults); }));
    row(QStringLiteral("kills"), each([](const Totals& k) { return number(k.kills); }));
    row(QStringLiteral("computers made new / data folders lost"), each([](const Totals& k) {
            return number(k.newComputers) + QStringLiteral(" / ") + number(k.lostDataFolders);
        }));
    row(QStringLiteral("rounds with a nearly full disk / operations that ended saying so / additions it refused"),
        each([](const Totals& k) {
            if (!k.noSmallDisks.isEmpty()) return QStringLiteral("none (") + k.noSmallDisks + u')';
            return number(k.diskFullRounds) + QStringLiteral(" / ") + number(k.endedOnFullDisk) +
                   QStringLiteral(" / ") + number(k.additionsRefused);
        }));
    row(QStringLiteral("starter items changed on a new computer: the studio's / ones it had deleted"),
        each([](const Totals& k) {
            return number(k.starterChanges) + QStringLiteral(" / ") + number(k.starterChangesOfDeleted);
        }));
    row(QStringLiteral("disks filled wholly at a write: the row's (its record) / the base's (after the row) / the "
                       "settings file's"),
        each([](const Totals& k) {
            if (!k.noSmallDisks.isEmpty()) return QStringLiteral("none");
            return number(k.filledBeforeRow) + QStringLiteral(" / ") + number(k.filledBeforeBase) +
                   QStringLiteral(" / ") + number(k.filledBeforeSettings);
        }));
    row(QStringLiteral("uses of \"Upload this computer\""), each([](const Totals& k) { return number(k.uploads); }));
    row(QStringLiteral("edits made after another computer's upload / kept by the next sync"), each([](const Totals& k) {
            return number(k.editsAfterUpload) + QStringLiteral(" / ") + number(k.editsAfterUploadKept);
        }));
    row(QStringLiteral("rows lacking keys / made whole by the next sync"), each([](const Totals& k) {
            return number(k.rowsLackingKeys) + QStringLiteral(" / ") + number(k.rowsMadeWhole);
        }));
    row(QStringLiteral("rooms whose picture the storage refuses / named by the last sync"), each([](const Totals& k) {
            return number(k.refusedPictures) + QStringLiteral(" / ") + number(k.refusedPicturesNamed);
        }));
    row(QStringLiteral("sync bases lost with an edit not sent / the edit set aside and named"),
        each([](const Totals& k) { return number(k.lostBases) + QStringLiteral(" / ") + number(k.setAsideNamed); }));
    row(QStringLiteral("syncs after a named copy of set-aside edits / the copy found whole"), each([](const Totals& k) {
            return number(k.syncsAfterSetAside) + QStringLiteral(" / ") + number(k.setAsideCopiesFound);
        }));
    row(QStringLiteral("items added / edited / deleted"), each([](const Totals& k) {
            return number(k.added) + QStringLiteral(" / ") + number(k.edited) + QStringLiteral(" / ") +
                   number(k.deleted);
        }));
    row(QStringLiteral("edits answered: saved / unsaved (the disk full) / not made"), each([](const Totals& k) {
            return number(k.editsSaved) + QStringLiteral(" / ") + number(k.editsUnsaved) + QStringLiteral(" / ") +
                   number(k.editsNotMade);
        }));
    row(QStringLiteral("unsaved edits: saved later / gone with a kill / perhaps sent before a kill"),
        each([](const Totals& k) {
            return number(k.unsavedSavedLater) + QStringLiteral(" / ") + number(k.unsavedGone) + QStringLiteral(" / ") +
                   number(k.unsavedUncertain);
        }));
    row(QStringLiteral("settings-field writes"), each([](const Totals& k) { return number(k.fieldWrites); }));
    row(QStringLiteral("compared at the end (both computers and the row): items / fields"), each([](const Totals& k) {
            return number(k.itemsCompared) + QStringLiteral(" / ") + number(k.fieldsCompared);
        }));
    row(QStringLiteral("pictures compared whole at the end (both computers and the bucket)"),
        each([](const Totals& k) { return number(k.picturesCompared); }));
    row(QStringLiteral("lost"), each([](const Totals& k) {
            return k.losses == 0 ? QStringLiteral("nothing") : QStringLiteral("%1 problems").arg(k.losses);
        }));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("seeds"), QStringLiteral("Seeds to run (each two ways)."), QStringLiteral("N"),
         QStringLiteral("4")},
        {QStringLiteral("first-seed"), QStringLiteral("The first seed; the others follow it."), QStringLiteral("S"),
         QStringLiteral("1")},
        {QStringLiteral("rounds"), QStringLiteral("Rounds per run."), QStringLiteral("N"), QStringLiteral("200")},
        {QStringLiteral("share"), QStringLiteral("Share of requests answered with a fault."), QStringLiteral("X"),
         QStringLiteral("0.2")},
        {QStringLiteral("hold-ms"), QStringLiteral("How long a request answered with silence is held."),
         QStringLiteral("MS"), QStringLiteral("1500")},
        {QStringLiteral("kill-chance"), QStringLiteral("Chance per round of a kill."), QStringLiteral("X"),
         QStringLiteral("0.15")},
        {QStringLiteral("step-kill-chance"),
         QStringLiteral("Chance that an operation kills its computer at one of the client's steps."),
         QStringLiteral("X"), QStringLiteral("0.1")},
        {QStringLiteral("steps"), QStringLiteral("The steps to kill at, by comma (default: all)."),
         QStringLiteral("LIST")},
        {QStringLiteral("disk-full-chance"),
         QStringLiteral("Chance per round that one computer's data folder is nearly full for that round."),
         QStringLiteral("X"), QStringLiteral("0.15")},
        {QStringLiteral("disk-room"), QStringLiteral("Bytes left on a nearly full disk."), QStringLiteral("BYTES"),
         QStringLiteral("262144")},
        {QStringLiteral("overlap"),
         QStringLiteral("Run each seed with the two computers' syncs and pushes overlapping (their pushes fall due "
                        "on their own) beside one at a time, both with faults on, instead of faults on beside off.")},
        {QStringLiteral("no-renewals"),
         QStringLiteral("Never make a computer new or take its data folder away during a run.")},
        {QStringLiteral("no-upload"), QStringLiteral("Never use \"Upload this computer\" during a run.")},
        {QStringLiteral("no-refused-picture"),
         QStringLiteral("Never add a room whose picture the storage refuses for good.")},
        {QStringLiteral("no-lost-base"),
         QStringLiteral("Never take a computer's sync base away while an edit of its own is not sent.")},
        {QStringLiteral("syncs-after-set-aside"),
         QStringLiteral("Syncs of the computer whose sync named a copy of set-aside edits, each taking a change of the "
                        "other's, before the copy is looked at."),
         QStringLiteral("N"), QStringLiteral("45")},
        {QStringLiteral("clocks-apart-ms"),
         QStringLiteral("How far one computer's own clock runs ahead of the backend's or behind it (0: none)."),
         QStringLiteral("MS"), QStringLiteral("300000")},
        {QStringLiteral("keep"), QStringLiteral("Keep every run's folders (and transcript) under DIR."),
         QStringLiteral("DIR")},
    });
    parser.process(app);
    const int seeds = std::max(1, parser.value(QStringLiteral("seeds")).toInt());
    const quint32 firstSeed = parser.value(QStringLiteral("first-seed")).toUInt();
    QTemporaryDir scratch;
    const QString keep = parser.value(QStringLiteral("keep"));
    const QString root = keep.isEmpty() ? scratch.path() : QDir(keep).absolutePath();
    const bool overlap = parser.isSet(QStringLiteral("overlap"));

    SoakOptions base;
    base.rounds = std::max(1, parser.value(QStringLiteral("rounds")).toInt());
    base.faultShare = parser.value(QStringLiteral("share")).toDouble();
    base.killChance = parser.value(QStringLiteral("kill-chance")).toDouble();
    base.faultHoldMs = parser.value(QStringLiteral("hold-ms")).toInt();
    base.stepKillChance = parser.value(QStringLiteral("step-kill-chance")).toDouble();
    base.renewals = !parser.isSet(QStringLiteral("no-renewals"));
    base.upload = !parser.isSet(QStringLiteral("no-upload"));
    base.refusedPicture = !parser.isSet(QStringLiteral("no-refused-picture"));
    base.lostBase = !parser.isSet(QStringLiteral("no-lost-base"));
    base.diskFullChance = parser.value(QStringLiteral("disk-full-chance")).toDouble();
    base.diskRoom = parser.value(QStringLiteral("disk-room")).toLongLong();
    base.syncsAfterSetAside = parser.value(QStringLiteral("syncs-after-set-aside")).toInt();
    base.clocksApartMs = parser.value(QStringLiteral("clocks-apart-ms")).toLongLong();
    if (parser.isSet(QStringLiteral("steps")))
        base.killSteps = parser.value(QStringLiteral("steps")).split(u',', Qt::SkipEmptyParts);
    // The kind under study first, then its reference.
    const std::array<QString, 2> kinds =
        overlap ? std::array{QStringLiteral("overlapping"), QStringLiteral("one at a time")}
                : std::array{QStringLiteral("with faults"), QStringLiteral("without faults")};
    out << "settings-sync soak: " << seeds << " seeds from " << firstSeed << ", " << base.rounds
        << " rounds each, faults on " << base.faultShare * 100 << " % of the row's and the bucket's requests, "
        << "kill chance " << base.killChance << " per round, a nearly full disk (" << base.diskRoom
        << " bytes left) with chance " << base.diskFullChance << " per round; each seed "
        << (overlap ? "with the computers' operations overlapping and one at a time, faults on in both"
                    : "with faults on and off, one computer's operation at a time")
        << '\n'
        << Qt::flush;

    std::array<Totals, 2> totals;
    for (int i = 0; i < seeds; ++i) {
        const quint32 seed = firstSeed + quint32(i);
        for (int turn = 0; turn < 2; ++turn) {
            // The order alternates, so neither kind of run gains from going first on a warm machine.
            const int kind = (turn == 0) == (i % 2 == 0) ? 0 : 1;
            SoakOptions options = base;
            options.seed = seed;
            if (overlap)
                options.overlap = kind == 0;
            else if (kind == 1)
                options.faultShare = 0;
            options.folder =
                root + QStringLiteral("/seed-%1-%2").arg(seed).arg(kinds[size_t(kind)]).replace(u' ', u'-');
            const auto figures = test::soak::runSoak(options);
            if (!figures) {
                out << "seed " << seed << ": the soak could not run: " << figures.error() << '\n';
                return 2;
            }
            out << kinds[size_t(kind)] << ": " << figures->summary(seed) << '\n' << Qt::flush;
            totals[size_t(kind)].add(*figures);
        }
    }
    table(kinds, totals);
    if (!keep.isEmpty()) out << "runs kept in " << root << '\n';
    return totals[0].losses + totals[1].losses == 0 ? 0 : 1;
}
