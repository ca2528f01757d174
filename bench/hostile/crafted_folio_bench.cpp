// Crafted Folio records that used to crash or stall the open, timed beside reading the same file's record alone
// (the least any reader of it does), medians of `--reps` runs, with the open's resident peak:
//  - nesting: a photo, a cart line, a photo of a record without its running order, each holding 100,000 nested
//    arrays (a zipped Folio of a few hundred bytes), and the older plain form at 30,000 levels;
//  - long texts: a nickname of 5,000,000 characters; a nickname that leaves the record just under the most a Folio
//    holds (268,434,856 characters) and one just over it (268,434,971); the same length in a photo's file name, an
//    order line's notes, a saved design's title, a Folio tag's name and a key the record does not know.
// Each case writes its file, then starts the resident peak again before its opens (run one case per process with
// --only, so that no case's peak is another's).
//
//   bench-crafted-folio [--only CASE] [--reps R] [--list]
#include "BenchMemory.h"
#include "BenchStats.h"
#include "BenchStore.h"
#include "store/folio/FolioArchive.h"
#include "store/folio/FolioReader.h"
#include "store/folio/ReadOnlyFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

using namespace corvane;

namespace {

/// `levels` arrays, each holding the next.
QByteArray nested(int levels) { return QByteArray(levels, '[') + QByteArray(levels, ']'); }

/// `count` letters.
QByteArray letters(qsizetype count) { return QByteArray(count, 'a'); }

/// A text just over what a Folio file holds, whatever field it is in.
constexpr qsizetype kOverLength = 268'434'971;

struct Case {
    const char* name;
    std::function<QByteArray()> record;
    bool zipped = true;
};

std::vector<Case> cases() {
    return {
        {"nesting-photo", [] { return R"({"shuffledOrder":[],"zz":1,"items":[{"x":)" + nested(100'000) + "}]}"; }},
        {"nesting-line",
         [] { return R"({"items":[],"shuffledOrder":[],"zz":1,"cart":[{"x":)" + nested(100'000) + "}]}"; }},
        {"nesting-no-running-order", [] { return R"({"items":[{"x":)" + nested(100'000) + "}]}"; }},
        {"nesting-plain", [] { return R"({"shuffledOrder":[],"zz":1,"items":[{"x":)" + nested(30'000) + "}]}"; },
         false},
        {"nickname-5M",
         [] { return R"({"items":[],"shuffledOrder":[],"customerNickname":")" + letters(5'000'000) + "\"}"; }},
        {"nickname-under",
         [] { return R"({"items":[],"shuffledOrder":[],"customerNickname":")" + letters(268'434'856) + "\"}"; }},
        {"nickname-over",
         [] { return R"({"items":[],"shuffledOrder":[],"customerNickname":")" + letters(kOverLength) + "\"}"; }},
        {"filename-over",
         [] { return R"({"shuffledOrder":[],"items":[{"filename":")" + letters(kOverLength) + "\"}]}"; }},
        {"line-notes-over",
         [] {
             return R"({"items":[],"shuffledOrder":[],"orders":[{"cart":[{"notes":")" + letters(kOverLength) +
                    "\"}]}]}";
         }},
        {"design-title-over",
         [] {
             return R"({"items":[],"shuffledOrder":[],"savedDesigns":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E",)"
                    R"("title":")" +
                    letters(kOverLength) + "\"}]}";
         }},
        {"tag-name-over",
         [] { return R"({"items":[],"shuffledOrder":[],"folioTags":[{"name":")" + letters(kOverLength) + "\"}]}"; }},
        {"unknown-key-over", [] { return R"({"items":[],"shuffledOrder":[],"zz":")" + letters(kOverLength) + "\"}"; }},
    };
}

/// Reads the record of the file at `path` as any reader of it must: the archive's manifest, or the whole older
/// plain file.
bool readRecord(const QString& path, bool zipped) {
    if (zipped) {
        const auto archive = store::folio::FolioArchiveReader::open(path);
        return archive && !(*archive)->manifest().isEmpty();
    }
    auto file = store::folio::ReadOnlyFile::open(path);
    if (!file) return false;
    QByteArray bytes(qsizetype(file->size()), Qt::Uninitialized);
    return file->read(bytes.data(), std::size_t(bytes.size())).has_value();
}

void run(const Case& c, const QString& folder, int reps) {
    const QString path = folder + QStringLiteral("/%1.cvf").arg(QLatin1String(c.name));
    {
        const QByteArray record = c.record();
        if (c.zipped) {
            if (!store::folio::writeFolioArchive(record, {}, path)) {
                std::printf("%s: the file could not be written\n", c.name);
                return;
            }
        } else {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(record) != record.size()) return;
        }
    }
    bench::resetOwnPeak();
    bench::Samples open, reference, openCpu, referenceCpu;
    QString outcome;
    // Wall-clock seconds, and the processor seconds of this thread (unmoved by what else the machine runs).
    const auto timed = [](bench::Samples& cpu, const std::function<bool()>& work) {
        const double start = bench::threadCpuMs();
        const double seconds = bench::secondsTaken(work);
        cpu.add((bench::threadCpuMs() - start) / 1e3);
        return seconds;
    };
    bench::alternate(
        reps,
        [&] {
            return timed(openCpu, [&] {
                const auto read = store::readFolioPackage(path, 2560);
                outcome = read ? QStringLiteral("opened") : QStringLiteral("refused: ") + read.error().detail;
                return true;
            });
        },
        [&] { return timed(referenceCpu, [&] { return readRecord(path, c.zipped); }); }, open, reference);
    std::printf("%s, file %.1f MB: %s\n", c.name, double(QFile(path).size()) / 1e6, qPrintable(outcome.left(160)));
    std::printf("  open:             %s, CPU %s\n", qPrintable(open.describe(4, QStringLiteral(" s"))),
                qPrintable(openCpu.describe(4, QStringLiteral(" s"))));
    std::printf("  its record alone: %s, CPU %s\n", qPrintable(reference.describe(4, QStringLiteral(" s"))),
                qPrintable(referenceCpu.describe(4, QStringLiteral(" s"))));
    std::printf("  resident peak:    %.0f MB\n", bench::ownStatusMB("VmHWM"));
    QFile::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("only"), QStringLiteral("one case (--list names them)"), QStringLiteral("CASE")});
    parser.addOption({QStringLiteral("reps"), QStringLiteral("repetitions"), QStringLiteral("R"), QStringLiteral("3")});
    parser.addOption({QStringLiteral("list"), QStringLiteral("the names of the cases")});
    parser.process(app);
    const QString only = parser.value(QStringLiteral("only"));
    const int reps = parser.value(QStringLiteral("reps")).toInt();

    QTemporaryDir dir;
    bench::BenchStore store(dir.path());
    for (const Case& c : cases()) {
        if (parser.isSet(QStringLiteral("list"))) {
            std::printf("%s\n", c.name);
            continue;
        }
        if (only.isEmpty() || only == QLatin1String(c.name)) run(c, dir.path(), reps);
    }
    return 0;
}
