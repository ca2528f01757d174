// The settings-sync soak, long: two computers (each a program that is killed and started again now and then)
// make random additions, edits and deletions of mouldings, rooms, print sizes and settings fields and sync in
// random order against the backend program, whose fault switch answers a share of the settings row's and the
// asset bucket's requests with 503, 429, 500, cut answers and silence. Each seed runs twice, with the faults
// on and, as the reference, with them off (same rounds, same kills), the order alternating between seeds.
// Printed: each run's figures (rounds, syncs, pushes, faults injected, kills, items added, edited and deleted,
// and "nothing lost" or what was lost), then rounds per minute with faults beside without, as medians over
// the seeds, and the totals. Exits 1 when any run lost anything.
//
//   bench_sync_soak [--seeds N] [--first-seed S] [--rounds N] [--share X] [--hold-ms MS] [--kill-chance X]
//                   [--step-kill-chance X] [--steps row,globals,…] [--overlap] [--keep DIR]

#include "BenchStats.h"
#include "driver/SoakRun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

using namespace corvane;
using bench::Samples;
using test::soak::SoakFigures;
using test::soak::SoakOptions;

QTextStream out(stdout);

struct Totals {
    int runs = 0, rounds = 0, faults = 0, kills = 0, added = 0, edited = 0, deleted = 0, fieldWrites = 0, losses = 0;

    void add(const SoakFigures& f) {
        ++runs;
        rounds += f.rounds;
        faults += f.faults;
        kills += f.killsMidOperation + f.killsBetween + f.killsAtStep;
        added += f.itemsAdded;
        edited += f.itemsEdited;
        deleted += f.itemsDeleted;
        fieldWrites += f.fieldWrites;
        losses += int(f.losses.size());
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("seeds"), QStringLiteral("Seeds to run (each with faults and without)."), QStringLiteral("N"),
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
        {QStringLiteral("overlap"),
         QStringLiteral("Let the two computers' syncs and pushes run at the same time (their pushes fall due on "
                        "their own).")},
        {QStringLiteral("keep"), QStringLiteral("Keep every run's folders (and transcript) under DIR."),
         QStringLiteral("DIR")},
    });
    parser.process(app);
    const int seeds = std::max(1, parser.value(QStringLiteral("seeds")).toInt());
    const quint32 firstSeed = parser.value(QStringLiteral("first-seed")).toUInt();
    QTemporaryDir scratch;
    const QString keep = parser.value(QStringLiteral("keep"));
    const QString root = keep.isEmpty() ? scratch.path() : QDir(keep).absolutePath();

    SoakOptions base;
    base.rounds = std::max(1, parser.value(QStringLiteral("rounds")).toInt());
    base.faultShare = parser.value(QStringLiteral("share")).toDouble();
    base.killChance = parser.value(QStringLiteral("kill-chance")).toDouble();
    base.faultHoldMs = parser.value(QStringLiteral("hold-ms")).toInt();
    base.overlap = parser.isSet(QStringLiteral("overlap"));
    base.stepKillChance = parser.value(QStringLiteral("step-kill-chance")).toDouble();
    if (parser.isSet(QStringLiteral("steps")))
        base.killSteps = parser.value(QStringLiteral("steps")).split(u',', Qt::SkipEmptyParts);
    out << "settings-sync soak: " << seeds << " seeds from " << firstSeed << ", " << base.rounds
        << " rounds each, faults on " << base.faultShare * 100 << " % of the row's and the bucket's requests, "
        << "kill chance " << base.killChance << " per round"
        << (base.overlap ? ", the computers' operations overlapping" : ", one computer's operation at a time")
        << "; each seed also with faults off\n"
        << Qt::flush;

    Samples withFaults, withoutFaults;
    Totals faulted, clean;
    for (int i = 0; i < seeds; ++i) {
        const quint32 seed = firstSeed + quint32(i);
        for (int turn = 0; turn < 2; ++turn) {
            // The order alternates, so neither kind of run gains from going first on a warm machine.
            const bool faults = (turn == 0) == (i % 2 == 0);
            SoakOptions options = base;
            options.seed = seed;
            if (!faults) options.faultShare = 0;
            options.folder = root + QStringLiteral("/seed-%1-%2").arg(seed).arg(faults ? "faults" : "clean");
            const auto figures = test::soak::runSoak(options);
            if (!figures) {
                out << "seed " << seed << ": the soak could not run: " << figures.error() << '\n';
                return 2;
            }
            out << (faults ? "faults on  " : "faults off ") << figures->summary(seed) << '\n' << Qt::flush;
            (faults ? withFaults : withoutFaults).add(figures->roundsPerMinute());
            (faults ? faulted : clean).add(*figures);
        }
    }
    out << "\nrounds per minute, median over " << seeds << " seeds: with faults "
        << withFaults.describe(1, QStringLiteral("rounds/min")) << ", without faults (reference) "
        << withoutFaults.describe(1, QStringLiteral("rounds/min")) << '\n';
    for (const auto& [label, t] : {std::pair{"with faults", faulted}, std::pair{"without faults", clean}})
        out << label << ": " << t.runs << " runs, " << t.rounds << " rounds, " << t.faults << " faults injected, "
            << t.kills << " kills, items " << t.added << " added, " << t.edited << " edited, " << t.deleted
            << " deleted, " << t.fieldWrites << " field writes, "
            << (t.losses == 0 ? QStringLiteral("nothing lost") : QStringLiteral("%1 problems").arg(t.losses)) << '\n';
    if (!keep.isEmpty()) out << "runs kept in " << root << '\n';
    return faulted.losses + clean.losses == 0 ? 0 : 1;
}
