// sync-computer: one computer of the settings-sync soak, a program of its own so that the soak can kill it
// for real (SIGKILL) and start it again on the same data folder. It holds the data folder named by
// CORVANE_DATA_ROOT, its preferences file, a store and a settings-sync client signed in to the account the
// soak gives it, and reads line commands on standard input while its syncs run, so that edits arrive in
// the middle of a sync as a person's would.
//
//   sync-computer --prefs FILE --backend URL --key KEY --row ID --name NAME [--push-delay-ms N] [--clock-off-ms N]
//   (--clock-off-ms: how far this computer's own clock is off the true time, negative when behind)
//   (the access token in the environment variable CORVANE_SOAK_TOKEN, kept off the command line)
//
// Each command is "<serial> <verb> <arguments…>" and gets one answer line beginning with its serial:
//   add-frame NAME | add-room NAME | add-size W H PRICE  -> "<serial> ok <new id>"
//   resize-size ID W H | delete-frame ID | delete-room ID | delete-size ID -> "<serial> ok"
//   edit-frame ID UPLIFT | rename-frame ID NAME | edit-room ID PPI | rename-room ID NAME | edit-size ID PRICE |
//   set vat|slide|currency|auto VALUE -> "<serial> ok was <the value it held before>" ("-": a room without PPI)
//   save          -> "<serial> ok" or "<serial> unsaved": the store's save, as the next change would make it,
//                    with nothing changed
//     An edit is made through the store's own operations and answered only after the store's save has ended:
//     "ok" when it wrote the settings file whole, "unsaved" (then the same words as "ok") when it could not (the
//     data folder's disk is full): the store keeps the edit in memory and writes it with its next save that works,
//     and an edit not written by then is gone with a kill. Each answered edit, "save" included, counts for the
//     edits answered before an operation (below). "<serial> missing" when the item it names is not held here,
//     "<serial> held" when it is held back from the working settings until its file arrives, "<serial> full" when
//     an addition's picture could not be written or imported (the data folder's disk is full) (nothing changed
//     and nothing counted in each case).
//   sync          -> "<serial> job <job number>", or "<serial> busy" when no sync could start
//   push          -> "<serial> job <job number>": the scheduled push, run now; "<serial> none" when none is due
//   upload        -> "<serial> job <job number>": "Upload this computer" (the forced upload), or "<serial> busy"
//   idle          -> "<serial> idle" once no operation runs and no scheduled push is due
//   stop-at STEP  -> "<serial> armed": this computer kills itself (SIGKILL) when the client reaches the step
//                    (a name its checkpoint gives: "row", "base", …) outside an edit; "stop-at none" disarms
//   fill-at STEPS -> "<serial> armed": when the client next reaches one of the steps (by comma: "row,globals"),
//                    this computer fills what is left of its data folder's disk (the file ".soak-filler-step" there,
//                    which the soak removes), so that what the client writes next finds no room; "fill-at none"
//                    disarms
//   quit          -> "<serial> bye", then the program ends, as the application quits: the working files brought up
//                    to date first (a save that failed written again); "<serial> bye unsaved" when its edits still
//                    could not be saved
// Unasked, every operation of the client reports its start and its end, and each write of the row:
//   "event start <job> sync|push|upload <edits answered before it> <serial of the command that started it, or 0>"
//   "event end <job> synced|error|other <status text>" (for "synced", the files it names as not sent or failing,
//   and where settings a sync without its base replaced were set aside)
//   "event write row|refused|refused-insert" (written; refused as another computer wrote first)
//   "event wrote globals" (the client wrote the settings file)
//   "event filled <step>" (the disk was filled at the step, as asked)
//   "event saved" (the store wrote a save that had failed again by itself, outside any command: the edits answered
//   "unsaved" are saved)
// Standard error is the computer's log: the commands and answers, the client's steps, and after each operation
// what the computer holds and what its "syncBase.json" holds, each line stamped with the time.

#include "model/JsonFwd.h"
#include "platform/DataFolders.h"
#include "platform/Preferences.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SettingsSync.h"
#include "services/sync/SyncFiles.h"
#include "store/FolioDocument.h"
#include "store/StudioCatalogue.h"
#include "store/photos/Vips.h"
#include "services/sync/soak/SoakPictures.h"
#include "support/QuietStoreHooks.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSocketNotifier>
#include <QTime>
#include <QTimer>

#include <csignal>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace {

using namespace corvane;
using services::sync::SettingsSync;
using services::sync::SyncStatus;

/// One line of this computer's log (standard error), stamped with the wall clock's time as the soak's
/// transcript is, so the two can be read side by side.
void logLine(const QByteArray& text) {
    const QByteArray line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz ")).toLatin1() + text + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

/// Answers on standard output, each logged too (a long one, the state, only by its start). Any thread: each line
/// goes out in one write, whole.
void writeLine(const QByteArray& line) {
    const QByteArray whole = line + '\n';
    std::fwrite(whole.constData(), 1, size_t(whole.size()), stdout);
    std::fflush(stdout);
    logLine("> " + (line.size() > 200 ? line.left(200) + "…" : line));
}

struct Setup {
    QString prefsPath;
    services::BackendConfig config;
    QString rowID;
    QByteArray token;
    QString name;
    std::chrono::milliseconds pushDelay{150};
    qint64 clockOffMs = 0;
};

/// The computer: its store and client on the main thread, and the commands read from standard input.
class Computer {
public:
    explicit Computer(const Setup& setup)
        : m_prefs(platform::Preferences::standard()), m_stdin(STDIN_FILENO, QSocketNotifier::Read) {
        // No starter catalogue: both computers begin from what the shared row gives them.
        m_prefs.setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
        m_store = std::make_unique<store::FolioDocument>(test::quietStoreHooks(m_prefs));
        services::sync::SettingsSyncOptions options;
        options.config = setup.config;
        options.preferences = &m_prefs;
        options.writerLabel = QStringLiteral("Soak ") + setup.name;
        options.disabled = false;
        options.pushDelay = setup.pushDelay;
        options.checkpoint = [this](std::string_view step) { reached(step); };
        // A computer whose own clock is off: its changes, its copies' names, and what it tells of a retry.
        options.clocks.wall = [off = setup.clockOffMs] { return QDateTime::currentMSecsSinceEpoch() + off; };
        options.wallClock = [off = setup.clockOffMs] { return QDateTime::currentDateTime().addMSecs(off); };
        m_sync = std::make_unique<SettingsSync>(m_store->catalogue(), options);
        // The store's retry of a save that failed lands outside any command: the soak hears of it.
        QObject::connect(m_store.get(), &store::FolioDocument::workingFilesFailureChanged, m_store.get(), [this] {
            if (!m_editing && !m_store->workingFilesFailure() && !catalogue().globalsDirty()) writeLine("event saved");
        });
        m_sync->setRowID(setup.rowID);
        m_sync->linkAccount(services::sync::AccountLink::fixed(setup.token));
        QObject::connect(m_sync.get(), &SettingsSync::jobStarted, m_sync.get(),
                         [this](const std::shared_ptr<jobs::Job>& job) { follow(job); });
        // An answer to "idle" waits for the client's pending push as well; the client's push timer says
        // whether one is due, and is looked at again until the answer can go.
        m_idleCheck.setInterval(50);
        QObject::connect(&m_idleCheck, &QTimer::timeout, [this] { answerIdle(); });
        QObject::connect(&m_stdin, &QSocketNotifier::activated, [this] { readInput(); });
        m_pictures = QDir(platform::DataFolders::dataRoot()).filePath(QStringLiteral("soak-pictures"));
        m_syncBasePath = platform::DataFolders::dataFile(QStringLiteral("syncBase.json"));
        QDir().mkpath(m_pictures);
    }
    ~Computer() {
        m_sync.reset();
        m_store.reset();
    }

private:
    store::StudioCatalogue& catalogue() { return m_store->catalogue(); }

    void readInput() {
        char chunk[4096];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            // The soak has gone: nothing more will be asked.
            m_stdin.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        m_input.append(chunk, int(got));
        qsizetype end;
        while ((end = m_input.indexOf('\n')) >= 0) {
            const QByteArray line = m_input.left(end).trimmed();
            m_input.remove(0, end + 1);
            if (line.isEmpty()) continue;
            logLine("< " + line);
            run(QString::fromUtf8(line).split(QLatin1Char(' ')));
        }
    }

    void run(const QStringList& words) {
        const QByteArray serial = words.value(0).toUtf8();
        const QString verb = words.value(1);
        const QStringList args = words.mid(2);
        if (verb == QLatin1String("sync")) return startJob(serial, Asked::sync, [this] { (void)m_sync->syncNow(); });
        if (verb == QLatin1String("push")) return startPush(serial);
        if (verb == QLatin1String("upload"))
            return startJob(serial, Asked::upload, [this] { (void)m_sync->forcePush(); });
        if (verb == QLatin1String("idle")) {
            m_idleAsked.push_back(serial);
            return answerIdle();
        }
        if (verb == QLatin1String("state")) {
            const auto bytes = services::sync::syncBytes(*catalogue().syncSnapshot());
            return writeLine(serial + " state " + bytes.value_or(QByteArray()).toBase64());
        }
        if (verb == QLatin1String("stop-at")) {
            std::lock_guard lock(m_stopMutex);
            m_stopAt = args.value(0) == QLatin1String("none") ? std::string() : args.value(0).toStdString();
            return writeLine(serial + " armed");
        }
        if (verb == QLatin1String("fill-at")) {
            std::lock_guard lock(m_stopMutex);
            m_fillAt.clear();
            if (args.value(0) != QLatin1String("none"))
                for (const QString& step : args.value(0).split(u',', Qt::SkipEmptyParts))
                    m_fillAt.push_back(step.toStdString());
            return writeLine(serial + " armed");
        }
        if (verb == QLatin1String("quit")) {
            m_editing = true;
            m_store->flushPendingSave();
            writeLine(serial + (catalogue().globalsDirty() ? " bye unsaved" : " bye"));
            QCoreApplication::quit();
            return;
        }
        m_editing = true;
        m_diskRefused = false;
        const std::optional<QString> id = edit(verb, args);
        bool saved = false;
        if (id) {
            // The edit is answered once the save has ended, as the application's save would: settings the save
            // could not write stay marked changed in the store.
            m_store->scheduleSave();
            m_store->flushPendingSave();
            saved = !catalogue().globalsDirty();
            ++m_answeredEdits;
        }
        const QByteArray refused = m_diskRefused ? " full" : isHeld(QUuid(args.value(0))) ? " held" : " missing";
        writeLine(serial +
                  (!id ? refused : (saved ? " ok" : " unsaved") + (id->isEmpty() ? QByteArray() : " " + id->toUtf8())));
        m_editing = false;
    }

    /// Whether `id` is a moulding or room held back from the working settings until its file arrives.
    bool isHeld(const QUuid& id) const {
        const store::HeldSyncItems& held = m_store->catalogue().heldSyncItems();
        return std::any_of(held.frames.begin(), held.frames.end(), [&](const auto& h) { return h.item.id == id; }) ||
               std::any_of(held.rooms.begin(), held.rooms.end(), [&](const auto& h) { return h.item.id == id; });
    }

    /// The client's step `step` (any thread): logged, and when it is the step to stop at, this computer
    /// kills itself there, as a crash or a pulled plug would, unless an edit is under way: what an edit
    /// left must be known from its answer.
    void reached(std::string_view step) {
        const QByteArray name(step.data(), qsizetype(step.size()));
        logLine("checkpoint " + name);
        // The row's writes, told to the soak as they happen, so that it counts the refused ones and the retries,
        // and the client's writes of the settings file: an edit the store could not save may have gone out with
        // either. Told at once, before a kill at this very step, so that the soak knows of them after it.
        if (name == "row" || name.startsWith("refused")) writeLine("event write " + name);
        if (name == "globals") writeLine("event wrote globals");
        bool fill = false;
        {
            std::lock_guard lock(m_stopMutex);
            fill = std::find(m_fillAt.begin(), m_fillAt.end(), step) != m_fillAt.end();
            if (fill) m_fillAt.clear();
        }
        if (fill) fillDisk(name);
        {
            std::lock_guard lock(m_stopMutex);
            if (m_stopAt.empty() || step != m_stopAt) return;
        }
        if (m_editing) return;
        logLine("killed at " + QByteArray(step.data(), qsizetype(step.size())));
        ::kill(::getpid(), SIGKILL);
    }

    /// Fills what is left of the data folder's disk (any thread), and tells the soak.
    static void fillDisk(const QByteArray& step) {
        QFile filler(QDir(platform::DataFolders::dataRoot()).filePath(QStringLiteral(".soak-filler-step")));
        if (filler.open(QIODevice::Append | QIODevice::Unbuffered)) {
            const QByteArray chunk(64 * 1024, '\0');
            for (qsizetype size = chunk.size(); size >= 512; size /= 8)
                while (filler.write(chunk.constData(), size) == size) {
                }
        }
        logLine("filled the disk at " + step);
        QMetaObject::invokeMethod(
            qApp, [step] { writeLine("event filled " + step); }, Qt::QueuedConnection);
    }

    /// Makes one edit through the store's own operations. The new item's id for an addition, empty for
    /// another edit, none when the item is not held here.
    std::optional<QString> edit(const QString& verb, const QStringList& args) {
        const QUuid id(args.value(0));
        if (verb == QLatin1String("save")) return QString();
        if (verb == QLatin1String("add-frame")) return addFrame(args.value(0));
        if (verb == QLatin1String("edit-frame") || verb == QLatin1String("rename-frame") ||
            verb == QLatin1String("delete-frame")) {
            const auto& frames = catalogue().frames();
            const auto frame =
                std::find_if(frames.begin(), frames.end(), [&](const FrameStyle& f) { return f.id == id; });
            if (frame == frames.end()) return std::nullopt;
            if (verb == QLatin1String("delete-frame")) {
                catalogue().deleteFrame(id);
                return QString();
            }
            const QString was = verb == QLatin1String("rename-frame") ? frame->name : number(frame->priceUplift);
            if (verb == QLatin1String("rename-frame"))
                catalogue().renameFrame(id, args.value(1));
            else
                catalogue().setFrameUplift(args.value(1).toDouble(), false, id);
            return QStringLiteral("was ") + was;
        }
        if (verb == QLatin1String("add-room")) return addRoom(args.value(0));
        if (verb == QLatin1String("edit-room") || verb == QLatin1String("rename-room") ||
            verb == QLatin1String("delete-room")) {
            const auto& rooms = catalogue().settings().roomScenes;
            const auto room = std::find_if(rooms.begin(), rooms.end(), [&](const RoomScene& r) { return r.id == id; });
            if (room == rooms.end()) return std::nullopt;
            if (verb == QLatin1String("delete-room")) {
                catalogue().removeRoomScene(id);
                return QString();
            }
            RoomScene edited = *room;
            const QString was = verb == QLatin1String("rename-room") ? room->name
                                : room->pixelsPerInch                ? number(*room->pixelsPerInch)
                                                                     : QStringLiteral("-");
            if (verb == QLatin1String("rename-room"))
                edited.name = args.value(1);
            else
                edited.pixelsPerInch = args.value(1).toDouble();
            catalogue().updateRoomScene(edited);
            return QStringLiteral("was ") + was;
        }
        if (verb == QLatin1String("add-size")) {
            SizePreset size;
            size.widthInches = args.value(0).toDouble();
            size.heightInches = args.value(1).toDouble();
            size.price = args.value(2).toDouble();
            catalogue().editSettings([&](AppSettings& s) { s.printSizes.push_back(size); });
            return json::uuidText(size.id);
        }
        if (verb == QLatin1String("edit-size") || verb == QLatin1String("delete-size") ||
            verb == QLatin1String("resize-size")) {
            const auto& sizes = catalogue().settings().printSizes;
            const auto at = std::find_if(sizes.begin(), sizes.end(), [&](const SizePreset& s) { return s.id == id; });
            if (at == sizes.end()) return std::nullopt;
            const auto index = size_t(at - sizes.begin());
            const QString was =
                verb == QLatin1String("edit-size") ? QStringLiteral("was ") + number(at->price) : QString();
            catalogue().editSettings([&](AppSettings& s) {
                if (verb == QLatin1String("delete-size")) {
                    s.printSizes.erase(s.printSizes.begin() + qsizetype(index));
                } else if (verb == QLatin1String("resize-size")) {
                    s.printSizes[index].widthInches = args.value(1).toDouble();
                    s.printSizes[index].heightInches = args.value(2).toDouble();
                } else {
                    s.printSizes[index].price = args.value(1).toDouble();
                }
            });
            return was;
        }
        if (verb == QLatin1String("set")) {
            const QString field = args.value(0);
            const QString value = args.value(1);
            const AppSettings& held = catalogue().settings();
            const QString was = field == QLatin1String("vat")        ? number(held.vatRatePercent)
                                : field == QLatin1String("slide")    ? number(held.slideDuration)
                                : field == QLatin1String("currency") ? held.currencyCode
                                : held.autoSlideshow                 ? QStringLiteral("true")
                                                                     : QStringLiteral("false");
            catalogue().editSettings([&](AppSettings& s) {
                if (field == QLatin1String("vat")) s.vatRatePercent = value.toDouble();
                if (field == QLatin1String("slide")) s.slideDuration = value.toDouble();
                if (field == QLatin1String("currency")) s.currencyCode = value;
                if (field == QLatin1String("auto")) s.autoSlideshow = value == QLatin1String("true");
            });
            return QStringLiteral("was ") + was;
        }
        return std::nullopt;
    }

    /// A value as the soak writes it.
    static QString number(double value) { return QString::number(value, 'g', 17); }

    std::optional<QString> addFrame(const QString& name) {
        const QString path = m_pictures + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!writePicture(path, test::soak::framePicture())) return std::nullopt;
        catalogue().importFrameSwatches({path});
        QFile::remove(path);
        for (const FrameStyle& f : catalogue().frames())
            if (f.name == name) return json::uuidText(f.id);
        // The store logs a copy it could not make and adds nothing: a full disk.
        m_diskRefused = true;
        return std::nullopt;
    }

    std::optional<QString> addRoom(const QString& name) {
        const QString file = name + QStringLiteral(".jpg");
        const QString path = m_pictures + QLatin1Char('/') + file;
        if (!writePicture(path, test::soak::roomPicture(file))) return std::nullopt;
        catalogue().importRoomScenes(path);
        QFile::remove(path);
        for (const RoomScene& r : catalogue().settings().roomScenes)
            if (r.filename == file) return json::uuidText(r.id);
        m_diskRefused = true;
        return std::nullopt;
    }

    /// Writes the picture a person chooses to import; false (the disk full) leaves nothing.
    bool writePicture(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()) return true;
        file.remove();
        m_diskRefused = true;
        return false;
    }

    /// What a command asked for: a sync, the scheduled push, or "Upload this computer" (the forced upload).
    enum class Asked { sync, push, upload };

    /// Starts an operation with `start`, as the command `serial` asked for it, and answers with its job number.
    void startJob(const QByteArray& serial, Asked asked, const std::function<void()>& start) {
        m_asking = serial;
        m_asked = asked;
        const int before = m_jobNumber;
        start();
        m_asking.clear();
        m_asked = Asked::push;
        writeLine(serial + (m_jobNumber == before ? QByteArray(" busy") : " job " + QByteArray::number(m_jobNumber)));
    }

    /// The client's timer of the scheduled push: running while a push is due. Reached through the client's
    /// children, as nothing else shows it; none if the client keeps no such timer.
    QTimer* pushTimer() const { return m_sync->findChild<QTimer*>(); }

    /// Runs the scheduled push now, when one is due: the soak decides when pushes happen (with a push delay
    /// longer than the soak), so that the two computers never write the row at the same moment.
    void startPush(const QByteArray& serial) {
        QTimer* timer = pushTimer();
        if (!timer || !timer->isActive()) return writeLine(serial + " none");
        startJob(serial, Asked::push, [timer] {
            timer->stop();
            QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        });
    }

    /// Reports the operation `job` as it starts and as it ends, with the status it left.
    void follow(const std::shared_ptr<jobs::Job>& job) {
        const int number = ++m_jobNumber;
        const Asked asked = m_asked;
        ++m_running;
        writeLine("event start " + QByteArray::number(number) +
                  (asked == Asked::upload ? " upload "
                   : asked == Asked::sync ? " sync "
                                          : " push ") +
                  QByteArray::number(m_answeredEdits) + ' ' + (m_asking.isEmpty() ? QByteArray("0") : m_asking));
        job->whenDelivered([this, number] {
            --m_running;
            const SyncStatus& status = m_sync->status();
            const QByteArray outcome = status.kind == SyncStatus::Kind::synced  ? "synced"
                                       : status.kind == SyncStatus::Kind::error ? "error"
                                                                                : "other";
            writeLine("event end " + QByteArray::number(number) + ' ' + outcome + ' ' +
                      (status.message + u' ' + status.failing + u' ' + status.setAside).simplified().toUtf8());
            const auto base = services::sync::readSyncBase(m_syncBasePath).value_or(std::nullopt);
            logLine("  holds " + describe(*catalogue().syncSnapshot()) + "; base " +
                    describe(base ? std::optional(base->payload) : std::nullopt) + "; changed " +
                    m_prefs.stringValue(QStringLiteral("vmv.settings.localModifiedAt")).toUtf8());
            logLine("  holds mouldings " + mouldings(*catalogue().syncSnapshot()) + "; base mouldings " +
                    (base ? mouldings(base->payload) : QByteArray("none")));
            answerIdle();
        });
    }

    /// The fields the soak writes and the number of items of each list it edits, for the log.
    static QByteArray describe(const std::optional<store::SyncPayload>& payload) {
        if (!payload) return "none";
        const AppSettings& s = payload->settings;
        return QStringLiteral("vat %1 slide %2 %3 auto %4, %5 frames, %6 rooms, %7 sizes")
            .arg(s.vatRatePercent)
            .arg(s.slideDuration)
            .arg(s.currencyCode)
            .arg(s.autoSlideshow)
            .arg(payload->frames.size())
            .arg(s.roomScenes.size())
            .arg(s.printSizes.size())
            .toUtf8();
    }

    /// Each moulding, room and print size by the start of its id, with its uplift, pixels per inch or price, and its
    /// name or dimensions, for the log.
    static QByteArray mouldings(const store::SyncPayload& payload) {
        QByteArray text;
        for (const FrameStyle& f : payload.frames)
            text += json::uuidText(f.id).left(8).toUtf8() + '=' + QByteArray::number(f.priceUplift) + '/' +
                    f.name.toUtf8().replace(' ', '_') + ' ';
        text += "rooms";
        for (const RoomScene& r : payload.settings.roomScenes)
            text += ' ' + json::uuidText(r.id).left(8).toUtf8() + '=' +
                    (r.pixelsPerInch ? QByteArray::number(*r.pixelsPerInch) : QByteArray("-")) + '/' +
                    r.name.toUtf8().replace(' ', '_');
        text += " sizes";
        for (const SizePreset& size : payload.settings.printSizes)
            text += ' ' + json::uuidText(size.id).left(8).toUtf8() + '=' + QByteArray::number(size.price) + '/' +
                    QByteArray::number(size.widthInches) + 'x' + QByteArray::number(size.heightInches);
        return text;
    }

public:
    /// What this computer holds as it starts, for the log: what its data folder gave it.
    void logStart() {
        const auto base = services::sync::readSyncBase(m_syncBasePath).value_or(std::nullopt);
        logLine("  starts holding " + describe(*catalogue().syncSnapshot()) + "; mouldings " +
                mouldings(*catalogue().syncSnapshot()) + "; base mouldings " +
                (base ? mouldings(base->payload) : QByteArray("none")));
    }

private:
    void answerIdle() {
        const QTimer* timer = pushTimer();
        if (m_running > 0 || (timer && timer->isActive())) {
            if (!m_idleAsked.empty()) m_idleCheck.start();
            return;
        }
        m_idleCheck.stop();
        for (const QByteArray& serial : std::exchange(m_idleAsked, {})) writeLine(serial + " idle");
    }

    platform::Preferences& m_prefs;
    std::unique_ptr<store::FolioDocument> m_store;
    std::unique_ptr<SettingsSync> m_sync;
    QSocketNotifier m_stdin;
    QByteArray m_input;
    QString m_pictures;
    QString m_syncBasePath;
    QTimer m_idleCheck;
    /// The serial of the command starting an operation, while it does, and what it asked for (a push for one
    /// that starts on its own).
    QByteArray m_asking;
    Asked m_asked = Asked::push;
    std::vector<QByteArray> m_idleAsked;
    int m_jobNumber = 0;
    int m_running = 0;
    int m_answeredEdits = 0;
    std::atomic<bool> m_editing{false};
    /// The edit under way could not be made: its picture did not fit on the data folder's disk.
    bool m_diskRefused = false;
    std::mutex m_stopMutex;
    std::string m_stopAt;
    std::vector<std::string> m_fillAt;
};

}  // namespace

int main(int argc, char** argv) {
    // As the application does, before any thread exists: the store reads pictures through libvips, which
    // changes the environment as it starts.
    corvane::imaging::startVips();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption prefs(QStringLiteral("prefs"), QStringLiteral("preferences file"), QStringLiteral("FILE"));
    const QCommandLineOption backend(QStringLiteral("backend"), QStringLiteral("backend address"),
                                     QStringLiteral("URL"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("publishable key"), QStringLiteral("KEY"));
    const QCommandLineOption row(QStringLiteral("row"), QStringLiteral("the account's row id"), QStringLiteral("ID"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("this computer's name"),
                                  QStringLiteral("NAME"));
    const QCommandLineOption delay(QStringLiteral("push-delay-ms"), QStringLiteral("push delay"), QStringLiteral("N"),
                                   QStringLiteral("150"));
    const QCommandLineOption clockOff(QStringLiteral("clock-off-ms"), QStringLiteral("own clock off by"),
                                      QStringLiteral("N"), QStringLiteral("0"));
    parser.addOptions({prefs, backend, key, row, name, delay, clockOff});
    parser.process(app);

    Setup setup;
    setup.prefsPath = parser.value(prefs);
    setup.config.baseUrl = parser.value(backend);
    setup.config.publishableKey = parser.value(key).toUtf8();
    setup.rowID = parser.value(row);
    setup.token = qgetenv("CORVANE_SOAK_TOKEN");
    setup.name = parser.value(name);
    setup.pushDelay = std::chrono::milliseconds(parser.value(delay).toInt());
    setup.clockOffMs = parser.value(clockOff).toLongLong();
    if (setup.prefsPath.isEmpty() || setup.config.baseUrl.isEmpty() || setup.rowID.isEmpty() || setup.token.isEmpty()) {
        std::fputs("sync-computer: --prefs, --backend, --key, --row and CORVANE_SOAK_TOKEN are needed\n", stderr);
        return 2;
    }
    // The computer's one preferences file, whoever asks for the preferences.
    platform::Preferences::setStandardFile(setup.prefsPath);
    Computer computer(setup);
    computer.logStart();
    writeLine("ready");
    return app.exec();
}
