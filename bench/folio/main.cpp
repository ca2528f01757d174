// Times saving and opening a Folio file of real import outputs against plain copies of the same files, in
// the same run: `cp -r` of the payload folder (the floor: every byte read and written once), the same with its
// files flushed to the disk after (as the save flushes the Folio file before it takes the old one's place), and
// `zip -r -0` / `unzip` of it. Each side runs `--reps` times, the order rotating and `sync` before every run; the
// figures are medians with their spread. Then, for a larger Folio, how long the main thread is held while the save and
// the open run as jobs: the worst lateness of a 10 ms timer beside the job's total time, medians of `--reps`. Last,
// the open of a Folio that carries none of its display copies, so that each is made again from its original,
// beside the import of the same originals, with the main thread's longest stall during that open.
//
// Last, a Folio of three photos and a long cart saved and opened beside its record written and read as JSON.
//
//   bench_folio [--count N] [--reps R] [--stall-count M] [--stall-only] [--remade K] [--cart-lines L]
//
// The photos are made as an import makes them (display copy and thumbnail by the import's own code) from a
// few generated camera-sized sources; each source's outputs are reused under new photo ids.

#include "jobs/Job.h"
#include "model/AppSettings.h"
#include "model/Json.h"
#include "platform/Format.h"
#include "platform/Preferences.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/core/StoreRecords.h"
#include "store/photos/PhotoDerivatives.h"
#include "store/photos/PhotoImportJob.h"
#include "store/photos/Vips.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace {

using corvane::platform::format::fixed;

QTextStream out(stdout);

constexpr int kSources = 8;
constexpr int kSourceWidth = 6000;
constexpr int kSourceHeight = 4000;
/// Pixel noise, as much as a camera's: its display copies come out near the size of a real photo's.
constexpr int kGrain = 50;

/// A camera-like source: smooth shapes at several scales with a little grain, so its JPEG outputs have the
/// size of a real photo's (not of noise, nor of a flat gradient).
bool writeSource(const QString& path, int seed) {
    QImage image(kSourceWidth, kSourceHeight, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed) * 7919u + 1);
    const double phase = seed * 0.7;
    // Separable waves, so that making a source stays quick.
    std::vector<double> broadX(kSourceWidth), fineX(kSourceWidth), broadY(kSourceHeight), fineY(kSourceHeight);
    for (int x = 0; x < kSourceWidth; ++x) {
        broadX[x] = std::sin(x * 0.0021 + phase);
        fineX[x] = std::sin(x * 0.031 - phase);
    }
    for (int y = 0; y < kSourceHeight; ++y) {
        broadY[y] = std::cos(y * 0.0017 - phase);
        fineY[y] = std::sin(y * 0.043 + phase);
    }
    for (int y = 0; y < kSourceHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSourceWidth; ++x) {
            const double broad = broadX[x] * broadY[y];
            const double fine = fineX[x] * fineY[y];
            const int grain = int(random.bounded(kGrain));
            const auto channel = [&](double bias, double weight) {
                return std::clamp(int(128 + bias + 90 * broad + weight * fine) + grain, 0, 255);
            };
            line[x] = qRgb(channel(20, 30), channel(0, 22), channel(-25, 14));
        }
    }
    return image.save(path, "JPEG", 92);
}

/// The medians and spread of one contender's runs, in milliseconds.
class Samples {
public:
    void add(double ms) { m_values.push_back(ms); }
    double median() const {
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t middle = sorted.size() / 2;
        return sorted.empty() ? 0 : sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
    QString describe() const {
        const auto [low, high] = std::minmax_element(m_values.begin(), m_values.end());
        return fixed(median(), 0) + QStringLiteral(" ms (") + fixed(*low, 0) + QStringLiteral(" to ") +
               fixed(*high, 0) + u')';
    }

private:
    std::vector<double> m_values;
};

struct Contender {
    QString name;
    std::function<void()> prepare;  ///< untimed, before each run
    std::function<bool()> run;
    Samples samples;
};

/// Runs every contender `reps` times, the first one changing each round, with `sync` before every run.
bool timeRounds(int reps, std::vector<Contender>& contenders) {
    for (int round = 0; round < reps; ++round) {
        for (std::size_t i = 0; i < contenders.size(); ++i) {
            Contender& contender = contenders[(round + i) % contenders.size()];
            if (contender.prepare) contender.prepare();
            ::sync();
            QElapsedTimer timer;
            timer.start();
            if (!contender.run()) {
                out << "  " << contender.name << " failed\n";
                return false;
            }
            contender.samples.add(timer.nsecsElapsed() / 1e6);
        }
    }
    return true;
}

bool tool(const QString& program, const QStringList& args, const QString& folder = {}) {
    QProcess process;
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(program, args);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

/// The import outputs of the generated sources: one display copy and thumbnail per source.
std::vector<corvane::ImageItem> importSources(const QString& base) {
    const QString sources = base + QStringLiteral("/sources");
    const QString outputs = base + QStringLiteral("/outputs");
    QDir().mkpath(sources);
    QDir().mkpath(outputs);
    std::vector<std::optional<corvane::ImageItem>> made(kSources);
    std::vector<std::thread> workers;
    for (int i = 0; i < kSources; ++i)
        workers.emplace_back([&, i] {
            const QString source = sources + QStringLiteral("/IMG_%1.jpg").arg(i);
            if (!writeSource(source, i)) return;
            if (auto photo = corvane::makeDerivatives(source, int(corvane::AppSettings{}.displayMaxDimension), outputs))
                made[i] = std::move(*photo);
        });
    for (std::thread& worker : workers) worker.join();
    std::vector<corvane::ImageItem> photos;
    for (auto& photo : made)
        if (photo) photos.push_back(std::move(*photo));
    return photos;
}

/// `count` photos in the data folder's cache, each a copy of one source's outputs under a new id.
std::vector<corvane::ImageItem> makePhotos(const std::vector<corvane::ImageItem>& outputs, const QString& cache,
                                           int count, qint64& bytes) {
    QDir().mkpath(cache);
    std::vector<corvane::ImageItem> photos;
    bytes = 0;
    for (int i = 0; i < count; ++i) {
        const corvane::ImageItem& from = outputs[std::size_t(i) % outputs.size()];
        corvane::ImageItem photo;
        photo.filename = QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        photo.originalPath = QStringLiteral("/shoot/") + photo.filename;
        photo.displayPath = cache + u'/' + corvane::displayFileName(photo.id);
        photo.thumbnailPath = cache + u'/' + corvane::thumbnailFileName(photo.id);
        photo.pixelWidth = from.pixelWidth;
        photo.pixelHeight = from.pixelHeight;
        photo.decision = corvane::Decision::yes;
        if (!QFile::copy(from.displayPath, photo.displayPath) || !QFile::copy(from.thumbnailPath, photo.thumbnailPath))
            return {};
        bytes += QFileInfo(photo.displayPath).size() + QFileInfo(photo.thumbnailPath).size();
        photos.push_back(std::move(photo));
    }
    return photos;
}

/// Finishes what earlier steps left to the main thread (a backup's completion, the preferences written back),
/// so a measurement holds only the measured job's own work.
void settle(corvane::store::FolioDocument& store) {
    for (const auto& job : store.pendingFolioJobs()) job->finish();
    QCoreApplication::sendPostedEvents();
}

/// Runs `job` on the store's thread while a 10 ms timer measures how late it fires; the job's total time
/// and the worst lateness, in milliseconds.
struct Stall {
    double total = 0;
    double worst = 0;
};

/// Runs the work `start` begins, which calls the function it is given once it has ended, on this thread's event
/// loop while a 10 ms timer measures how late it fires.
Stall measureStallOf(const std::function<void(std::function<void()>)>& start) {
    constexpr int kTickMs = 10;
    QEventLoop loop;
    QElapsedTimer sinceTick;
    Stall stall;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(kTickMs);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        stall.worst = std::max(stall.worst, sinceTick.nsecsElapsed() / 1e6 - kTickMs);
        sinceTick.restart();
    });
    ::sync();
    QElapsedTimer total;
    total.start();
    sinceTick.start();
    tick.start();
    // Started from the running loop, so the start itself (the snapshot taken on this thread) counts too.
    QTimer::singleShot(0, [&] {
        start([&] {
            stall.total = total.nsecsElapsed() / 1e6;
            loop.quit();
        });
    });
    loop.exec();
    // What the completion left to the main thread (the preferences written back) belongs to the job too.
    QCoreApplication::sendPostedEvents();
    // The lateness of the tick that would have come while the completion and what it left ran.
    stall.worst = std::max(stall.worst, sinceTick.nsecsElapsed() / 1e6 - kTickMs);
    return stall;
}

Stall measureStall(
    const std::function<std::shared_ptr<corvane::jobs::Job>(std::function<void(corvane::store::FolioFileResult)>)>&
        start,
    bool& ok) {
    return measureStallOf([&](std::function<void()> ended) {
        start([&ok, ended](const corvane::store::FolioFileResult& succeeded) {
            ok = succeeded.has_value();
            ended();
        });
    });
}

QString mib(qint64 size) { return fixed(size / 1048576.0, 1) + QStringLiteral(" MiB"); }

/// Saves and opens `photos` (`bytes` of files) as a Folio `reps` times against cp -r, zip and unzip of the
/// same files, and prints the medians; false when a side failed.
bool compareWithCopies(corvane::store::FolioDocument& store, const std::vector<corvane::ImageItem>& photos,
                       qint64 bytes, const QString& base, int reps) {
    const QString zipTool = QStandardPaths::findExecutable(QStringLiteral("zip"));
    const QString unzipTool = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    const QString cpTool = QStandardPaths::findExecutable(QStringLiteral("cp"));
    const QString syncTool = QStandardPaths::findExecutable(QStringLiteral("sync"));
    if (zipTool.isEmpty() || unzipTool.isEmpty() || cpTool.isEmpty() || syncTool.isEmpty()) {
        out << "bench_folio needs the cp, sync, zip and unzip commands\n";
        return false;
    }
    // The reference input: the payload folder the Folio file holds, made of the same files.
    const QString ref = base + QStringLiteral("/ref");
    const QString payload = ref + QStringLiteral("/payload");
    QDir().mkpath(payload + QStringLiteral("/assets"));
    {
        QFile manifest(payload + QStringLiteral("/manifest.json"));
        const auto json = corvane::json::serialize(store.folioSnapshot());
        if (!json || !manifest.open(QIODevice::WriteOnly) || manifest.write(*json) != json->size()) return false;
    }
    for (const auto& photo : photos)
        for (const QString& path : {photo.displayPath, photo.thumbnailPath})
            QFile::copy(path, payload + QStringLiteral("/assets/") + QFileInfo(path).fileName());

    const QString folio = base + QStringLiteral("/Viewing.cvf");
    const QString refZip = base + QStringLiteral("/ref.zip");
    const QString copied = base + QStringLiteral("/copied");
    const QString unpacked = base + QStringLiteral("/unpacked");
    const auto clear = [](const QString& path) {
        QFile::remove(path);
        QDir(path).removeRecursively();
    };
    out << "Timing " << reps << " rounds…\n";
    out.flush();
    std::vector<Contender> saves = {
        {QStringLiteral("save"), [&] { clear(folio); }, [&] { return store.saveFolio(folio); }, {}},
        {QStringLiteral("cp -r"),
         [&] { clear(copied); },
         [&] {
             return tool(cpTool, {QStringLiteral("-r"), payload, copied});
         },
         {}},
        // The save puts the file on the disk before it replaces the old one: the same work for the copy is
        // cp -r with its files flushed after.
        {QStringLiteral("cp -r; sync -f"),
         [&] { clear(copied); },
         [&] {
             return tool(cpTool, {QStringLiteral("-r"), payload, copied}) &&
                    tool(syncTool, {QStringLiteral("-f"), copied});
         },
         {}},
        {QStringLiteral("zip -r -0"),
         [&] { clear(refZip); },
         [&] {
             return tool(
                 zipTool,
                 {QStringLiteral("-r"), QStringLiteral("-0"), QStringLiteral("-q"), refZip, QStringLiteral("payload")},
                 ref);
         },
         {}},
    };
    if (!timeRounds(reps, saves)) return false;
    std::vector<Contender> opens = {
        // What the window waits for: the job up to its result applied. The library file it asks for is
        // written behind, as in the application. Its targets are cleared first, as cp -r's and unzip's are:
        // unpacking over the previous round's files, still being written out, measures ext4's writeback
        // rather than the open (about half the figure on this disk).
        {QStringLiteral("open"),
         [&] {
             for (const auto& photo : photos)
                 for (const QString& path : {photo.displayPath, photo.thumbnailPath}) QFile::remove(path);
         },
         [&] {
             bool opened = false;
             store
                 .startOpenFolio(folio,
                                 [&opened](const corvane::store::FolioFileResult& ok) { opened = ok.has_value(); })
                 ->finish();
             return opened;
         },
         {}},
        {QStringLiteral("cp -r"),
         [&] { clear(copied); },
         [&] {
             return tool(cpTool, {QStringLiteral("-r"), payload, copied});
         },
         {}},
        {QStringLiteral("unzip"),
         [&] { clear(unpacked); },
         [&] {
             return tool(unzipTool,
                         {QStringLiteral("-q"), QStringLiteral("-o"), refZip, QStringLiteral("-d"), unpacked});
         },
         {}},
    };
    if (!timeRounds(reps, opens)) return false;
    if (store.photoLibrary().items().size() != photos.size()) {
        out << "the opened Folio has " << store.photoLibrary().items().size() << " photos, expected " << photos.size()
            << "\n";
        return false;
    }

    const auto ratio = [](const Contender& a, const Contender& b) {
        return fixed(a.samples.median() / b.samples.median(), 2) + QStringLiteral("×");
    };
    out << "Photos: " << photos.size() << " (" << 2 * photos.size() << " files, " << mib(bytes) << "); Folio file "
        << mib(QFileInfo(folio).size()) << "; medians of " << reps << ", sync before each run\n";
    out << "  save Folio file  " << saves[0].samples.describe() << "\n";
    out << "  cp -r            " << saves[1].samples.describe() << "   save is " << ratio(saves[0], saves[1])
        << " of it\n";
    out << "  cp -r; sync -f   " << saves[2].samples.describe() << "   save is " << ratio(saves[0], saves[2])
        << " of it (goal: within 2×)\n";
    out << "  zip -r -0        " << saves[3].samples.describe() << "   save is " << ratio(saves[0], saves[3])
        << " of it\n";
    out << "  open Folio file  " << opens[0].samples.describe() << "\n";
    out << "  cp -r            " << opens[1].samples.describe() << "   open is " << ratio(opens[0], opens[1])
        << " of it (goal: within 1.5×)\n";
    out << "  unzip            " << opens[2].samples.describe() << "   open is " << ratio(opens[0], opens[2])
        << " of it\n";
    out << "(open: until the opened Folio is applied, as the window waits for it; cp -r copies inside the kernel)\n";
    out.flush();
    return true;
}

/// One import of `paths` into `folder` by the import's own job, measured as measureStallOf does; `ok` false
/// when a photo was not made.
Stall timeImport(const QStringList& paths, const QString& folder, bool& ok) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    auto job = corvane::PhotoImportJob::create(paths, int(corvane::AppSettings{}.displayMaxDimension), folder);
    QObject context;
    const Stall stall = measureStallOf([&](std::function<void()> ended) {
        job->start(
            &context, [](std::vector<corvane::ImageItem>) {},
            [&ok, &paths, ended](const corvane::ImportReport& report) {
                ok = report.imported == paths.size();
                ended();
            });
    });
    job->waitForDone();
    return stall;
}

/// Opens, `reps` times, a Folio of `count` photos whose display copies it does not carry (their originals, the
/// generated sources, are on the disk), beside the import of the same originals; prints the medians and the
/// main thread's longest stall during the open. False when a side failed.
bool remakeBesideImport(corvane::store::FolioDocument& store, const std::vector<corvane::ImageItem>& outputs,
                        const QString& base, int count, int reps) {
    const QString cache = base + QStringLiteral("/data/cache");
    store.newFolio();
    std::vector<corvane::ImageItem> photos;
    QStringList originals;
    for (int i = 0; i < count; ++i) {
        const corvane::ImageItem& from = outputs[std::size_t(i) % outputs.size()];
        corvane::ImageItem photo;
        photo.filename = from.filename;
        photo.originalPath = from.originalPath;
        photo.displayPath = cache + u'/' + corvane::displayFileName(photo.id);
        photo.thumbnailPath = cache + u'/' + corvane::thumbnailFileName(photo.id);
        photo.pixelWidth = from.pixelWidth;
        photo.pixelHeight = from.pixelHeight;
        if (!QFile::copy(from.thumbnailPath, photo.thumbnailPath)) return false;
        originals.append(photo.originalPath);
        photos.push_back(std::move(photo));
    }
    store.photoLibrary().setItems(photos);
    const QString folio = base + QStringLiteral("/Uncarried.cvf");
    if (!store.saveFolio(folio)) return false;
    const auto clearDisplayCopies = [&cache] {
        QDir folder(cache);
        for (const QString& name : folder.entryList({QStringLiteral("*_display.jpg")}, QDir::Files))
            folder.remove(name);
    };
    out << "Opening a Folio of " << count << " photos whose display copies it does not carry, beside importing "
        << "their originals, " << reps << " rounds…\n";
    out.flush();
    Samples open, stall, import, importStall;
    for (int round = 0; round < reps; ++round) {
        for (int side = 0; side < 2; ++side) {
            if ((round + side) % 2 == 0) {
                bool imported = false;
                const Stall measured = timeImport(originals, base + QStringLiteral("/imported"), imported);
                if (!imported) return false;
                import.add(measured.total);
                importStall.add(measured.worst);
                continue;
            }
            clearDisplayCopies();
            settle(store);
            bool opened = false;
            const Stall measured =
                measureStall([&](auto done) { return store.startOpenFolio(folio, std::move(done)); }, opened);
            const auto& items = store.photoLibrary().items();
            if (!opened || items.size() != photos.size() ||
                !std::all_of(items.begin(), items.end(),
                             [](const corvane::ImageItem& p) { return QFileInfo(p.displayPath).isFile(); })) {
                out << "the Folio did not open with every display copy made again\n";
                return false;
            }
            open.add(measured.total);
            stall.add(measured.worst);
        }
    }
    out << "  open, display copies made again  " << open.describe() << ", longest stall " << stall.describe()
        << " (goal: under 50 ms)\n";
    out << "  import of the same originals     " << import.describe() << ", longest stall " << importStall.describe()
        << "   open is " << fixed(open.median() / import.median(), 2) << "× of it\n";
    out.flush();
    return true;
}

/// A cart of `count` lines of the size a studio's lines have, each naming one of `photos`.
std::vector<corvane::CartItem> longCart(const std::vector<corvane::ImageItem>& photos, int count) {
    std::vector<corvane::CartItem> cart;
    cart.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        corvane::CartItem line;
        line.title = QStringLiteral("Framed print %1").arg(i + 1);
        line.subtitle = QStringLiteral("16 × 20 in · Walnut moulding · Ivory mount");
        line.detail = QStringLiteral("IMG_%1.jpg, black and white, cropped to the faces").arg(4000 + i);
        line.price = 185;
        line.imageIDs = {photos[std::size_t(i) % photos.size()].id};
        line.notes = QStringLiteral("Deliver with the album");
        cart.push_back(std::move(line));
    }
    return cart;
}

/// Saves and opens, `reps` times, a Folio of three photos whose cart holds `lines` lines, beside writing its
/// record as JSON to a file flushed to the disk and reading it back (the codec and the disk alone, which any
/// save and open of such a Folio must pay); prints the medians. False when a side failed.
bool longCartBesideCodec(corvane::store::FolioDocument& store, const std::vector<corvane::ImageItem>& outputs,
                         const QString& base, int lines, int reps) {
    store.newFolio();
    qint64 bytes = 0;
    const std::vector<corvane::ImageItem> photos = makePhotos(outputs, base + QStringLiteral("/data/cache"), 3, bytes);
    if (photos.empty()) return false;
    store.photoLibrary().setItems(photos);
    corvane::CustomerOrder order = store.orderBook().orders()[0];
    order.cart = longCart(photos, lines);
    store.orderBook().setOrders({order});
    const QString folio = base + QStringLiteral("/LongCart.cvf");
    const QString plain = base + QStringLiteral("/long-cart.json");
    out << "Saving and opening a Folio of 3 photos and " << lines << " cart lines, beside its record as JSON, " << reps
        << " rounds…\n";
    out.flush();
    std::vector<Contender> sides = {
        {QStringLiteral("save"), [&] { settle(store); }, [&] { return store.saveFolio(folio); }, {}},
        {QStringLiteral("open"),
         [&] { settle(store); },
         [&] {
             bool opened = false;
             store
                 .startOpenFolio(folio,
                                 [&opened](const corvane::store::FolioFileResult& ok) { opened = ok.has_value(); })
                 ->finish();
             return opened && store.orderBook().orders()[0].cart.size() == std::size_t(lines);
         },
         {}},
        {QStringLiteral("write JSON"),
         {},
         [&] {
             const auto json = corvane::json::serialize(store.folioSnapshot());
             QFile file(plain);
             if (!json || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
             return file.write(*json) == json->size() && file.flush() && ::fsync(file.handle()) == 0;
         },
         {}},
        {QStringLiteral("read JSON"),
         {},
         [&] {
             QFile file(plain);
             if (!file.open(QIODevice::ReadOnly)) return false;
             const auto record = corvane::json::parse<corvane::store::FolioData>(file.readAll());
             return record && record->orders && (*record->orders)[0].cart.size() == std::size_t(lines);
         },
         {}},
    };
    if (!timeRounds(reps, sides)) return false;
    const auto ratio = [](const Contender& a, const Contender& b) {
        return fixed(a.samples.median() / b.samples.median(), 2) + QStringLiteral("×");
    };
    out << "  manifest " << mib(QFileInfo(plain).size()) << ", Folio file " << mib(QFileInfo(folio).size())
        << "; medians of " << reps << "\n";
    out << "  save Folio file   " << sides[0].samples.describe() << "\n";
    out << "  write JSON; fsync " << sides[2].samples.describe() << "   save is " << ratio(sides[0], sides[2])
        << " of it\n";
    out << "  open Folio file   " << sides[1].samples.describe() << "\n";
    out << "  read JSON         " << sides[3].samples.describe() << "   open is " << ratio(sides[1], sides[3])
        << " of it\n";
    out.flush();
    return true;
}

int run(int count, int reps, int stallCount, bool stallOnly, int remadeCount, int cartLines) {
    QTemporaryDir scratch;
    if (!scratch.isValid()) return 1;
    const QString base = scratch.path();
    qputenv("CORVANE_DATA_ROOT", (base + QStringLiteral("/data")).toUtf8());
    // Backups (written on New Folio) go to the documents folder: keep them, and any other per-user file, in
    // the scratch folder rather than the user's own.
    qputenv("HOME", base.toUtf8());
    qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    corvane::platform::Preferences prefs(base + QStringLiteral("/prefs.ini"));
    prefs.setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    corvane::store::StoreHooks hooks;
    hooks.preferences = &prefs;
    corvane::store::FolioDocument store(hooks);

    out << "Importing " << kSources << " generated " << kSourceWidth << " × " << kSourceHeight << " sources…\n";
    out.flush();
    const std::vector<corvane::ImageItem> outputs = importSources(base);
    if (outputs.size() != std::size_t(kSources)) {
        out << "the sources could not be imported\n";
        return 1;
    }
    const QString cache = base + QStringLiteral("/data/cache");
    qint64 bytes = 0;
    std::vector<corvane::ImageItem> photos = makePhotos(outputs, cache, count, bytes);
    if (photos.empty()) return 1;
    store.photoLibrary().setItems(photos);

    if (!stallOnly && !compareWithCopies(store, photos, bytes, base, reps)) return 1;

    // The main thread while a larger Folio is saved and opened as jobs, `reps` times each.
    store.newFolio();
    photos = makePhotos(outputs, cache, stallCount, bytes);
    if (photos.empty()) return 1;
    store.photoLibrary().setItems(photos);
    const QString large = base + QStringLiteral("/Large.cvf");
    Samples saveTotal, saveWorst, openTotal, openWorst;
    for (int round = 0; round < reps; ++round) {
        bool saved = false;
        settle(store);
        const Stall save = measureStall([&](auto done) { return store.startSaveFolio(large, std::move(done)); }, saved);
        bool opened = false;
        settle(store);
        const Stall open =
            measureStall([&](auto done) { return store.startOpenFolio(large, std::move(done)); }, opened);
        if (!saved || !opened || store.photoLibrary().items().size() != photos.size()) {
            out << "the large Folio could not be saved and opened\n";
            return 1;
        }
        saveTotal.add(save.total);
        saveWorst.add(save.worst);
        openTotal.add(open.total);
        openWorst.add(open.worst);
    }
    out << "Main thread during the jobs, " << stallCount << " photos (" << mib(bytes) << "), 10 ms timer, medians of "
        << reps << ":\n";
    out << "  save  " << saveTotal.describe() << " in all, longest stall " << saveWorst.describe()
        << " (goal: under 50 ms)\n";
    out << "  open  " << openTotal.describe() << " in all, longest stall " << openWorst.describe()
        << " (goal: under 50 ms)\n";
    if (remadeCount > 0 && !remakeBesideImport(store, outputs, base, remadeCount, reps)) return 1;
    if (cartLines > 0 && !longCartBesideCodec(store, outputs, base, cartLines, reps)) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread exists, as the application does: libvips changes the environment as it starts.
    corvane::imaging::startVips();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("count"), QStringLiteral("Photos in the compared Folio."), QStringLiteral("N"),
                      QStringLiteral("300")});
    parser.addOption({QStringLiteral("reps"), QStringLiteral("Runs of each side; the median counts."),
                      QStringLiteral("R"), QStringLiteral("5")});
    parser.addOption({QStringLiteral("stall-count"), QStringLiteral("Photos in the Folio the stall is measured on."),
                      QStringLiteral("M"), QStringLiteral("1000")});
    parser.addOption({QStringLiteral("stall-only"), QStringLiteral("Measure only the main thread's stall.")});
    parser.addOption({QStringLiteral("remade"),
                      QStringLiteral("Photos in the Folio whose display copies are made again from their originals "
                                     "(0: not measured)."),
                      QStringLiteral("K"), QStringLiteral("48")});
    parser.addOption({QStringLiteral("cart-lines"),
                      QStringLiteral("Cart lines of the Folio whose save and open are timed beside its record as "
                                     "JSON (0: not measured)."),
                      QStringLiteral("L"), QStringLiteral("20000")});
    parser.process(app);
    return run(std::max(1, parser.value(QStringLiteral("count")).toInt()),
               std::max(1, parser.value(QStringLiteral("reps")).toInt()),
               std::max(1, parser.value(QStringLiteral("stall-count")).toInt()),
               parser.isSet(QStringLiteral("stall-only")), std::max(0, parser.value(QStringLiteral("remade")).toInt()),
               std::max(0, parser.value(QStringLiteral("cart-lines")).toInt()));
}
