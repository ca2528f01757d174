#include "SoakRun.h"

#include "ComputerProcess.h"
#include "SoakBackend.h"
#include "SoakHistory.h"
#include "SoakOracle.h"
#include "model/Json.h"
#include "services/sync/soak/SoakPictures.h"
#include "support/EventWaits.h"
#include "support/mounts/PrivateMounts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>
#include <QTime>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>

namespace corvane::test::soak {

namespace {

/// How long after another computer's "Upload this computer" a computer whose clock is off edits: past the second to
/// which it knows the server's clock.
constexpr qint64 kAfterUploadMs = 2500;

/// How long the driver waits for a computer's answer or for its sync to end before it calls it hung.
constexpr int kAnswerMs = kPatienceMs;
constexpr int kSyncMs = 180000;
constexpr int kTailLines = 60;
/// The client's steps that leave something on disk or on the backend, where a computer may be set to kill
/// itself.
constexpr std::array kSteps{"archived", "received", "adopting", "held",    "globals",       "base",
                            "date",     "sent",     "row",      "refused", "refused-insert"};
/// The computers' push delay when their scheduled pushes fall due on their own, and when the soak runs them
/// (longer than any soak).
constexpr int kOwnPushDelayMs = 150;
/// The size of each computer's small disk: far more than a soak's files take, so that only the filler fills it.
constexpr qint64 kSmallDiskBytes = 128LL * 1024 * 1024;
constexpr int kHeldPushDelayMs = 24 * 3600 * 1000;

/// The start of the name of a room whose picture the storage refuses.
const QString kRefusedPrefix = QStringLiteral("Refused");

const QStringList kCurrencies{QStringLiteral("GBP"), QStringLiteral("EUR"), QStringLiteral("USD"),
                              QStringLiteral("CHF"), QStringLiteral("SEK"), QStringLiteral("NOK"),
                              QStringLiteral("DKK"), QStringLiteral("PLN")};

QString idOf(const QString& key) { return key.mid(key.indexOf(QLatin1Char(':')) + 1); }
/// The key an item command names: "edit-frame <id> 12" names "frame:<id>".
QString kindKey(const QString& command) {
    const QStringList words = command.split(QLatin1Char(' '));
    return words.value(0).section(QLatin1Char('-'), 1) + QLatin1Char(':') + words.value(1);
}

class SoakRun {
public:
    explicit SoakRun(const SoakOptions& options)
        : m_options(options),
          m_random(options.seed),
          m_transcript(options.folder + QStringLiteral("/transcript.txt")),
          m_steps(options.killSteps) {
        if (m_steps.isEmpty())
            for (const char* step : kSteps) m_steps << QString::fromLatin1(step);
    }

    ~SoakRun() {
        // The computers have quit or been killed: nothing holds their small disks any more.
        for (const QString& disk : m_smallDisks) (void)unmountFolder(disk);
    }

    std::expected<SoakFigures, QString> run() {
        QElapsedTimer clock;
        clock.start();
        if (auto ready = setUp(); !ready) return std::unexpected(ready.error());
        m_backend->setFaults(m_options.faultShare, m_options.seed, m_options.faultHoldMs);
        m_renewed = below(SoakOracle::kComputers);
        const int halfWay = std::max(2, m_options.rounds / 2);
        for (int round = 1; round <= m_options.rounds && !m_stopped; ++round) {
            note(QStringLiteral("-- round %1").arg(round));
            if (m_options.renewals && round == std::max(2, m_options.rounds / 3))
                renew(m_renewed, Renewal::newComputer);
            if (m_options.upload && round == halfWay) uploadThisComputer(below(SoakOracle::kComputers));
            if (m_options.refusedPicture && round == halfWay + 1) addRefusedRoom(1 - m_renewed);
            if (m_options.renewals && round == std::max(3, 2 * m_options.rounds / 3))
                renew(m_renewed, Renewal::lostDataFolder);
            if (m_options.lostBase && round == std::max(4, 5 * m_options.rounds / 6)) {
                loseBaseWithUnsentEdit(below(SoakOracle::kComputers));
                syncManyAfterSetAside();
            }
            playRound();
            if (round >= std::max(2, 3 * m_options.rounds / 4) && m_figures.quitsWithUnsaved == 0)
                quitAfterAFailedSave(below(SoakOracle::kComputers));
            m_figures.rounds = round;
        }
        if (!m_stopped) finish();
        m_figures.faults = m_backend->injectedFaults();
        m_figures.seconds = double(clock.elapsed()) / 1000;
        for (auto& computer : m_computers)
            if (computer) computer->quit();
        m_figures.transcriptTail = m_tail;
        return m_figures;
    }

private:
    // ---- set-up ---------------------------------------------------------------------------------------------

    std::expected<void, QString> setUp() {
        QDir().mkpath(m_options.folder);
        m_transcript.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
        auto backend = SoakBackend::start(m_options.folder + QStringLiteral("/backend"));
        if (!backend) return std::unexpected(backend.error());
        m_backend = std::move(*backend);
        if (m_options.refusedPicture)
            m_backend->refuseUploads(QStringLiteral("velmoraviewer-assets/*/rooms/") + kRefusedPrefix +
                                     QLatin1Char('*'));
        for (int c = 0; c < SoakOracle::kComputers; ++c) {
            ComputerProcess::Setup setup;
            setup.name = c == 0 ? QStringLiteral("A") : QStringLiteral("B");
            setup.dataRoot = m_options.folder + QStringLiteral("/computer-") + setup.name;
            if (auto disk = smallDisk(setup.dataRoot); !disk) return std::unexpected(disk.error());
            setup.config = m_backend->config();
            setup.rowID = m_backend->rowID();
            setup.token = m_backend->accessToken();
            // Overlapping, scheduled pushes fall due on their own; otherwise the soak runs them.
            setup.pushDelayMs = m_options.overlap ? kOwnPushDelayMs : kHeldPushDelayMs;
            setup.clockOffMs = c == offComputer() ? clockOff() : 0;
            m_computers[size_t(c)] = std::make_unique<ComputerProcess>(setup);
            m_computers[size_t(c)]->onEvent = [this, c](const QStringList& words) { onEvent(c, words); };
            if (auto started = m_computers[size_t(c)]->start(); !started) return std::unexpected(started.error());
        }
        // A makes the row from its own defaults; B, which never synced, takes it whole. Overlapping, both make
        // the first copy at once: the one that comes second is refused and takes the other's, none of its own
        // built-in items (each computer's have ids of their own) entering it, and a second sync each brings both
        // to that.
        for (int c = 0; c < SoakOracle::kComputers; ++c) {
            startOperation(c, QStringLiteral("sync"));
            if (!m_options.overlap) waitForOperations(c);
        }
        if (m_options.overlap) {
            for (int c = 0; c < SoakOracle::kComputers; ++c) waitForOperations(c);
            for (int c = 0; c < SoakOracle::kComputers; ++c) {
                startOperation(c, QStringLiteral("sync"));
                waitForOperations(c);
            }
        }
        auto start = state(0);
        if (!start) return std::unexpected(start.error());
        m_oracle.begin(*start);
        for (const SizePreset& size : start->settings.printSizes) {
            const QString key = QStringLiteral("size:") + json::uuidText(size.id);
            if (size.widthInches == 8 && size.heightInches == 8) m_eightByEight = key;
            m_starterSizes.push_back({key, dimsText(size.widthInches, size.heightInches)});
        }
        if (!m_eightByEight.isEmpty()) m_oracle.keep(m_eightByEight);
        if (!m_figures.losses.isEmpty()) return std::unexpected(m_figures.losses.join(QLatin1Char('\n')));
        // The writes of the first copies count: overlapping, one of them is refused.
        const SoakFigures setUp = std::exchange(m_figures, {});
        m_figures.rowWrites = setUp.rowWrites;
        m_figures.refusedWrites = setUp.refusedWrites;
        m_figures.refusedInserts = setUp.refusedInserts;
        m_figures.retries = setUp.retries;
        if (clockOff() != 0)
            m_figures.clockOff =
                name(offComputer()) + QStringLiteral(" %1 min %2")
                                          .arg(QString::number(double(std::abs(clockOff())) / 60000))
                                          .arg(clockOff() > 0 ? QStringLiteral("ahead") : QStringLiteral("behind"));
        return {};
    }

    /// Puts the data folder `folder` on a small disk of its own, when the soak makes full disks and this process
    /// may mount; otherwise notes why not. Fails when the mount was possible and did not work.
    std::expected<void, QString> smallDisk(const QString& folder) {
        if (m_options.diskFullChance <= 0) return {};
        if (!privateMountsRefusal().empty()) {
            m_figures.noSmallDisks = QString::fromStdString(privateMountsRefusal());
            return {};
        }
        QDir().mkpath(folder);
        if (const std::string refused = mountSmallDisk(folder, kSmallDiskBytes); !refused.empty())
            return std::unexpected(QStringLiteral("the data folder's small disk: ") + QString::fromStdString(refused));
        m_smallDisks << folder;
        return {};
    }

    // ---- rounds -----------------------------------------------------------------------------------------------

    void playRound() {
        std::array<int, 2> order{0, 1};
        std::shuffle(order.begin(), order.end(), m_random);
        // One computer's disk nearly full for the round: what it downloads or imports of a room photograph fails
        // part-way. Filled before anything of the round happens, freed once the round's operations have ended.
        const int full = fillADisk();
        // Every other such round the disk fills as the row is about to be written, before the record of that write.
        if (full >= 0 && chance(m_options.fillAtAWriteShare))
            fillAt(full, m_fillsAtAWrite++ % 2 == 0 ? QStringLiteral("row,globals") : QStringLiteral("sent"));
        std::array<bool, SoakOracle::kComputers> armed{};
        for (int c : order) {
            editSome(below(3));
            const double roll = std::uniform_real_distribution<double>(0, 1)(m_random);
            armed[size_t(c)] = roll < 0.75 && chance(m_options.stepKillChance);
            if (roll < 0.75) {
                // Unless they may overlap, one computer's operation waits for the other's to end.
                if (!m_options.overlap) waitForOperations(1 - c);
                if (armed[size_t(c)]) arm(c, m_steps[below(int(m_steps.size()))]);
                startOperation(c, roll < 0.5 ? QStringLiteral("sync") : QStringLiteral("push"));
            }
            // Edits while the operation runs, on its computer or the other.
            editSome(below(3));
            // At least one kill in every run that allows them, whatever the draws.
            const bool due = m_options.killChance > 0 && m_figures.rounds + 1 == std::max(1, m_options.rounds / 2) &&
                             m_figures.killsMidOperation + m_figures.killsBetween == 0;
            if (due || chance(m_options.killChance / 2)) killOne();
            // A computer set to kill itself at a step stays so until its operation has ended: one at a time, this
            // one; overlapping, every operation of the round.
            if (!m_options.overlap) {
                waitForOperations(c);
                if (armed[size_t(c)]) arm(c, QStringLiteral("none"));
            }
        }
        for (int c : order) waitForOperations(c);
        if (m_options.overlap)
            for (int c : order)
                if (armed[size_t(c)]) arm(c, QStringLiteral("none"));
        if (full >= 0) freeDisk(full);
    }

    /// Fills the small disk of one computer, by chance, leaving `diskRoom` bytes: which one, or -1.
    int fillADisk() {
        if (m_smallDisks.size() != SoakOracle::kComputers) return -1;
        // At least one such round in every run that makes them, whatever the draws.
        const bool due = m_figures.rounds + 1 == std::max(1, m_options.rounds / 3) && m_figures.diskFullRounds == 0;
        if (!due && !chance(m_options.diskFullChance)) return -1;
        const int c = below(SoakOracle::kComputers);
        if (const std::string refused = fillLeaving(filler(c), m_options.diskRoom); !refused.empty()) {
            QFile::remove(filler(c));
            stop(name(c) + QStringLiteral("'s disk could not be filled: ") + QString::fromStdString(refused));
            return -1;
        }
        note(name(c) + QStringLiteral("'s disk is nearly full (%1 bytes left)").arg(m_options.diskRoom));
        ++m_figures.diskFullRounds;
        return c;
    }

    void freeDisk(int c) {
        fillAt(c, QStringLiteral("none"));
        QFile::remove(filler(c));
        QFile::remove(m_smallDisks[c] + QStringLiteral("/.soak-filler-step"));
        note(name(c) + QStringLiteral("'s disk has room again"));
        // Every other time it holds edits it could not save, it is quit instead of saving with its next change.
        if (m_oracle.hasUnsaved(c) && m_unsavedAtARoundsEnd++ % 2 == 1) return quitAndStartAgain(c);
        (void)saveUnsaved(c);
    }

    /// Once a run: computer `c`'s disk refuses the save of an edit (it fills wholly), then has room again, and the
    /// computer is quit as a person quits the application, not killed, and started again.
    void quitAfterAFailedSave(int c) {
        if (m_stopped || m_smallDisks.size() != SoakOracle::kComputers) return;
        waitForOperations(c);
        const auto fields = m_oracle.writableSettings(c);
        if (m_stopped || fields.empty()) return;
        if (const std::string refused = fillLeaving(filler(c), 0); !refused.empty()) {
            QFile::remove(filler(c));
            return stop(name(c) + QStringLiteral("'s disk could not be filled: ") + QString::fromStdString(refused));
        }
        note(name(c) + QStringLiteral("'s disk is full"));
        setField(c, fields[size_t(below(int(fields.size())))], ++m_values);
        QFile::remove(filler(c));
        note(name(c) + QStringLiteral("'s disk has room again"));
        if (m_oracle.hasUnsaved(c)) quitAndStartAgain(c);
    }

    /// Computer `c`, holding edits it could not save and with room on its disk again, is quit as a person quits the
    /// application and started again: its quit saves them, and they must be there after the start.
    void quitAndStartAgain(int c) {
        if (m_stopped || !m_computers[size_t(c)]->running()) return;
        ++m_figures.quitsWithUnsaved;
        note(name(c) + QStringLiteral(" < quit"));
        const std::optional<QString> bye = m_computers[size_t(c)]->quit();
        note(name(c) + QStringLiteral(" > ") + bye.value_or(QStringLiteral("(no answer)")));
        if (bye != QLatin1String("bye"))
            lost(name(c) + QStringLiteral(" quit without saving its edits, with room on its disk"));
        m_figures.unsavedSavedByAQuit += m_oracle.savedAll(c);
        restart(c);
    }

    /// Has computer `c` fill what is left of its disk when its client next reaches one of `steps` ("sent": the
    /// files sent, before the record of the row write; "row": the row written, before the sync base; "globals": the
    /// settings file written; "none": at no step): what the client writes next finds nothing left.
    void fillAt(int c, const QString& steps) {
        if (m_stopped || !m_computers[size_t(c)]->running()) return;
        note(name(c) + QStringLiteral(" < fill-at ") + steps);
        if (!m_computers[size_t(c)]->ask(QStringLiteral("fill-at ") + steps, kAnswerMs) && !reviveIfDead(c))
            stop(name(c) + QStringLiteral(" did not answer \"fill-at\""));
    }

    QString filler(int c) const { return m_smallDisks[c] + QStringLiteral("/.soak-filler"); }

    void editSome(int count) {
        for (int i = 0; i < count && !m_stopped; ++i) edit(below(SoakOracle::kComputers));
    }

    /// One random write that computer `c` may make, by its own operations.
    void edit(int c) {
        using Make = std::function<void()>;
        std::vector<std::pair<double, Make>> choices;
        const auto pick = [this](const std::vector<QString>& keys) { return keys[size_t(below(int(keys.size())))]; };
        const int n = ++m_values;
        if (auto fields = m_oracle.writableSettings(c); !fields.empty())
            choices.push_back({3.0, [=, this] { setField(c, pick(fields), n); }});
        /// An item's field that may be edited: its name, the command that sets it, and its new values.
        struct Editable {
            const char* field;
            const char* verb;
            std::function<QString(int)> newValue;
        };
        const auto itemChoices = [&](Kind kind, int most, const QString& add, const QString& del,
                                     const std::vector<Editable>& editable) {
            if (m_oracle.liveCount(kind) < most) choices.push_back({1.2, [=, this] { addItem(c, kind, add, n); }});
            // Each field is edited on its own, so that two computers change different fields of one item.
            for (const Editable& e : editable)
                if (auto keys = heldHere(c, m_oracle.writableFields(c, kind, QString::fromLatin1(e.field)));
                    !keys.empty())
                    choices.push_back({2.0 / double(editable.size()), [=, this] {
                                           editItem(c, pick(keys), QString::fromLatin1(e.verb), e.newValue(n));
                                       }});
            if (auto keys = heldHere(c, m_oracle.deletable(c, kind)); !keys.empty())
                choices.push_back({0.8, [=, this] { deleteItem(c, pick(keys), del); }});
        };
        itemChoices(Kind::frame, 10, QStringLiteral("add-frame"), QStringLiteral("delete-frame"),
                    {{"uplift", "edit-frame", [](int v) { return valueText(v); }},
                     {"name", "rename-frame", [](int v) { return QStringLiteral("Frame-r%1").arg(v); }}});
        itemChoices(Kind::room, 8, QStringLiteral("add-room"), QStringLiteral("delete-room"),
                    {{"ppi", "edit-room", [](int v) { return valueText(10 + v / 4.0); }},
                     {"name", "rename-room", [](int v) { return QStringLiteral("Room-r%1").arg(v); }}});
        itemChoices(Kind::size, 10, QStringLiteral("add-size"), QStringLiteral("delete-size"),
                    {{"price", "edit-size", [](int v) { return valueText(v + 0.5); }}});
        if (!m_eightByEight.isEmpty()) {
            const QString price = fieldOf(m_eightByEight, QStringLiteral("price"));
            const auto sizes = heldHere(c, m_oracle.writableFields(c, Kind::size, QStringLiteral("price")));
            if (std::find(sizes.begin(), sizes.end(), price) != sizes.end())
                choices.push_back(
                    {1.0, [=, this] { editItem(c, price, QStringLiteral("edit-size"), valueText(n + 0.75)); }});
        }
        double total = 0;
        for (const auto& choice : choices) total += choice.first;
        double at = std::uniform_real_distribution<double>(0, total)(m_random);
        for (const auto& [weight, make] : choices) {
            if (at < weight) return make();
            at -= weight;
        }
    }

    /// `keys` without those of the items computer `c` holds under an id of its own until an operation of its lands,
    /// and of the rooms whose picture the storage refuses that another computer added (they never reach `c`).
    std::vector<QString> heldHere(int c, std::vector<QString> keys) const {
        std::erase_if(keys, [&](const QString& key) {
            const QString item = itemOf(key).isEmpty() ? key : itemOf(key);
            const auto refused = m_refused.find(item);
            return m_underOwnID[size_t(c)].contains(item) || (refused != m_refused.end() && refused->second != c);
        });
        return keys;
    }

    /// Computer `c` sets `field`; whether its save wrote it (none: not made).
    std::optional<bool> setField(int c, const QString& field, int n) {
        QString value;
        if (field == QLatin1String("vat")) value = valueText((n % 400) / 4.0);
        if (field == QLatin1String("slide")) value = valueText(1 + (n % 80) / 8.0);
        if (field == QLatin1String("auto"))
            value = m_oracle.value(field) == QLatin1String("true") ? QStringLiteral("false") : QStringLiteral("true");
        if (field == QLatin1String("currency")) {
            QStringList others = kCurrencies;
            others.removeAll(m_oracle.value(field));
            value = others[below(int(others.size()))];
        }
        const std::optional<bool> saved = writeHolding(c, field, QStringLiteral("set ") + field + u' ' + value);
        if (!saved) return saved;
        m_oracle.wrote(c, field, value, *saved);
        ++m_figures.fieldWrites;
        return saved;
    }

    void addItem(int c, Kind kind, const QString& verb, int n, const QString& roomPrefix = QStringLiteral("Room")) {
        QString command;
        std::map<QString, QString> fields;
        if (kind == Kind::frame) {
            command = verb + QStringLiteral(" Moulding-%1").arg(n);
            fields = {{QStringLiteral("name"), QStringLiteral("Moulding-%1").arg(n)},
                      {QStringLiteral("uplift"), QStringLiteral("0")}};
        } else if (kind == Kind::room) {
            command = verb + u' ' + roomPrefix + QStringLiteral("-%1").arg(n);
            fields = {{QStringLiteral("name"), roomPrefix + QStringLiteral(" %1").arg(n)},
                      {QStringLiteral("ppi"), QStringLiteral("-")}};
        } else {
            const double width = 4 + n % 20;
            double height = 4 + n % 13;
            // Never a starter size's dimensions: a new computer's starter size is the studio's of the same size.
            if (std::any_of(m_starterSizes.begin(), m_starterSizes.end(),
                            [&](const StarterSize& s) { return s.dims == dimsText(width, height); }))
                height += 0.5;
            const QString w = valueText(width), h = valueText(height), price = valueText(n + 0.25);
            command = verb + u' ' + w + u' ' + h + u' ' + price;
            fields = {{QStringLiteral("dims"), w + QChar(0x00D7) + h}, {QStringLiteral("price"), price}};
        }
        const std::optional<Answer> answer = answeredOk(c, command);
        if (!answer || answer->words.isEmpty()) return;
        const QString prefix = kind == Kind::frame  ? QStringLiteral("frame:")
                               : kind == Kind::room ? QStringLiteral("room:")
                                                    : QStringLiteral("size:");
        m_oracle.added(c, prefix + answer->words, fields, answer->saved);
        ++m_figures.itemsAdded;
        m_lastAdded = prefix + answer->words;
    }

    /// Sends `command`, the write of `key` by computer `c`: none when it was not made, else whether its save wrote
    /// it. The computer holds the last value written: its own, or one it took since (the oracle offers no other to
    /// write). One it no longer holds was lost, though a later write would hide it from the end's comparison.
    std::optional<bool> writeHolding(int c, const QString& key, const QString& command) {
        const QString expected = m_oracle.value(key);
        const std::optional<Answer> answer = answeredOk(c, command);
        if (!answer) return std::nullopt;
        if (answer->words.startsWith(QLatin1String("was ")) && answer->words.mid(4) != expected)
            lost(name(c) + QStringLiteral(" held ") + key + u' ' + answer->words.mid(4) +
                 QStringLiteral(" before its write, not the last value ") + expected);
        return answer->saved;
    }

    /// Computer `c` sets the item field `key` to `value` with the command `verb`.
    void editItem(int c, const QString& key, const QString& verb, const QString& value) {
        const std::optional<bool> saved = writeHolding(c, key, verb + u' ' + idOf(itemOf(key)) + u' ' + value);
        if (!saved) return;
        m_oracle.wrote(c, key, value, *saved);
        ++m_figures.itemsEdited;
    }

    void deleteItem(int c, const QString& key, const QString& verb) {
        const std::optional<Answer> answer = answeredOk(c, verb + u' ' + idOf(key));
        if (!answer) return;
        m_oracle.deleted(c, key, answer->saved);
        ++m_figures.itemsDeleted;
    }

    /// A computer's answer to an edit it made: the words after "ok" or "unsaved" (an added item's id, "was <the
    /// value before>"), and whether its save wrote the edit to disk.
    struct Answer {
        QString words;
        bool saved = true;
    };

    /// Sends an edit (or "save") and waits for its answer: none when the computer did not make it. Every edit made
    /// is acknowledged to the oracle here and nowhere else, whatever it changed, so that the oracle counts what the
    /// computer counts (`onEvent` compares the two at every operation's start); an answer saying the save worked
    /// makes the computer's earlier unsaved edits its own. A computer refusing an item the oracle says it holds
    /// has lost it.
    std::optional<Answer> answeredOk(int c, const QString& command) {
        const bool isSave = command == QLatin1String("save");
        if (!isSave && !m_running[size_t(c)].empty()) ++m_figures.editsDuringOwnOperation;
        note(name(c) + QStringLiteral(" < ") + command);
        ComputerProcess& computer = *m_computers[size_t(c)];
        const int serial = computer.send(command);
        m_editInFlight[size_t(c)] = serial;
        std::optional<QString> answer;
        pumpUntil([&] { return (answer = computer.takeAnswer(serial)).has_value() || !computer.running(); }, kAnswerMs);
        m_editInFlight[size_t(c)] = 0;
        note(name(c) + QStringLiteral(" > ") + answer.value_or(QStringLiteral("(no answer)")));
        // Killed at a step before it took the edit up: the edit was never made.
        if (!answer && reviveIfDead(c)) return std::nullopt;
        if (!answer) {
            stop(name(c) + QStringLiteral(" did not answer \"") + command + QStringLiteral("\" within a minute"));
            return std::nullopt;
        }
        if (!madeEdit(*answer)) ++m_figures.editsNotMade;
        // A moulding or room whose file has not arrived yet is held back from the screens, and not lost.
        if (*answer == QLatin1String("held")) {
            ++m_figures.editsOfHeldItems;
            return std::nullopt;
        }
        // An addition whose picture the full disk could not take was never made.
        if (*answer == QLatin1String("full")) {
            ++m_figures.additionsRefusedByDisk;
            return std::nullopt;
        }
        if (*answer == QLatin1String("missing")) {
            const QString key = kindKey(command);
            lost(name(c) + QStringLiteral(" no longer held ") + key + QStringLiteral(", ") + m_oracle.whyHeld(c, key));
            return std::nullopt;
        }
        if (!madeEdit(*answer)) return std::nullopt;
        m_oracle.acknowledged(c);
        const bool saved = answer->section(u' ', 0, 0) == QLatin1String("ok");
        if (!isSave) ++(saved ? m_figures.editsSaved : m_figures.editsUnsaved);
        if (saved) m_figures.unsavedSavedLater += m_oracle.savedAll(c);
        return Answer{answer->section(u' ', 1), saved};
    }

    /// Whether an answer tells of an edit made: "ok …", or "unsaved …" when the save could not write it.
    static bool madeEdit(const QString& answer) {
        const QString head = answer.section(u' ', 0, 0);
        return head == QLatin1String("ok") || head == QLatin1String("unsaved");
    }

    /// Computer `c` saves, as its next change would, its disk having room again: the edits it could not save become
    /// its own. Whether it holds none it could not save.
    bool saveUnsaved(int c) {
        if (m_stopped || !m_oracle.hasUnsaved(c) || !m_computers[size_t(c)]->running()) return true;
        ++m_figures.savesAsked;
        (void)answeredOk(c, QStringLiteral("save"));
        return !m_oracle.hasUnsaved(c);
    }

    // ---- syncs, pushes and kills --------------------------------------------------------------------------

    /// Starts the sync or the scheduled push ("sync", "push") of computer `c`; nothing when it cannot start.
    void startOperation(int c, const QString& verb) {
        if (m_stopped) return;
        const int serial = m_computers[size_t(c)]->send(verb);
        if (verb == QLatin1String("sync")) m_askedAt[size_t(c)][serial] = m_oracle.stamp();
        note(name(c) + QStringLiteral(" < ") + verb);
        std::optional<QString> answer;
        pumpUntil([&] { return (answer = m_computers[size_t(c)]->takeAnswer(serial)).has_value(); }, kAnswerMs);
        // The operation's start was reported before the answer.
        m_askedAt[size_t(c)].erase(serial);
        if (!answer && reviveIfDead(c)) return;
        if (!answer) return stop(name(c) + QStringLiteral(" did not answer \"") + verb + u'"');
        note(name(c) + QStringLiteral(" > ") + *answer);
    }

    void onEvent(int c, const QStringList& words) {
        note(name(c) + QStringLiteral(" event ") + words.join(u' '));
        const int job = words.value(1).toInt();
        if (words.value(0) == QLatin1String("start")) {
            const bool isSync = words.value(2) == QLatin1String("sync");
            std::optional<int> askedAt;
            if (isSync) {
                ++m_figures.syncs;
                const auto asked = m_askedAt[size_t(c)].find(words.value(4).toInt());
                if (asked != m_askedAt[size_t(c)].end()) askedAt = asked->second;
            } else {
                ++m_figures.pushes;
            }
            const int told = words.value(3).toInt();
            // The edits the computer answered before the operation, as it counts them and as the soak does: an edit
            // whose answer came in with this event and is not taken yet is counted there already.
            int known = m_oracle.acknowledgedEdits(c);
            if (const int serial = m_editInFlight[size_t(c)]; serial != 0)
                if (const auto answer = m_computers[size_t(c)]->peekAnswer(serial); answer && madeEdit(*answer))
                    ++known;
            if (told != known)
                stop(QStringLiteral("%1 had answered %2 edits when its operation %3 started, the soak counted %4: an "
                                    "edit acknowledged in one count and not the other would make the soak judge "
                                    "wrongly what an operation carries")
                         .arg(name(c))
                         .arg(told)
                         .arg(job)
                         .arg(known));
            m_oracle.started(c, job, told, askedAt);
            if (!m_running[size_t(1 - c)].empty()) ++m_figures.overlaps;
            m_running[size_t(c)][job] = {isSync, {}};
            m_running[size_t(c)][job].clock.start();
        } else if (words.value(0) == QLatin1String("end")) {
            const auto running = m_running[size_t(c)].find(job);
            if (running == m_running[size_t(c)].end()) return;
            const bool synced = words.value(2) == QLatin1String("synced");
            // Merged with the row, the computer's starter items carry the studio's ids.
            if (synced) m_underOwnID[size_t(c)].clear();
            if (!synced) ++(running->second.isSync ? m_figures.syncsFailed : m_figures.pushesFailed);
            m_durations.push_back(int(running->second.clock.elapsed()));
            m_running[size_t(c)].erase(running);
            m_oracle.ended(c, job, synced);
            if (words.mid(3).join(u' ').startsWith(QLatin1String("Another computer kept changing")))
                ++m_figures.leftToNextSync;
            if (words.mid(3).join(u' ').contains(QLatin1String("the disk is full"))) ++m_figures.endedOnFullDisk;
            m_lastEnd[size_t(c)] = words.mid(2).join(u' ');
            m_refusedLast[size_t(c)] = false;
        } else if (words.value(0) == QLatin1String("wrote") && words.value(1) == QLatin1String("globals")) {
            m_oracle.wroteOut(c);
        } else if (words.value(0) == QLatin1String("saved")) {
            m_figures.unsavedSavedLater += m_oracle.savedAll(c);
        } else if (words.value(0) == QLatin1String("filled")) {
            const QString step = words.value(1);
            ++(step == QLatin1String("sent")  ? m_figures.disksFilledBeforeTheRow
               : step == QLatin1String("row") ? m_figures.disksFilledBeforeTheBase
                                              : m_figures.disksFilledBeforeTheSettings);
        } else if (words.value(0) == QLatin1String("write")) {
            // A computer's operations run one after another: a write that follows a refused one of the same
            // computer, before its operation ended, is the operation's next try.
            if (m_refusedLast[size_t(c)]) ++m_figures.retries;
            const QString outcome = words.value(1);
            m_refusedLast[size_t(c)] = outcome != QLatin1String("row");
            if (outcome == QLatin1String("row")) {
                ++m_figures.rowWrites;
                m_oracle.wroteOut(c);
            }
            if (outcome == QLatin1String("refused")) ++m_figures.refusedWrites;
            if (outcome == QLatin1String("refused-insert")) ++m_figures.refusedInserts;
        }
    }

    /// Waits until computer `c` runs no operation.
    void waitForOperations(int c) {
        if (m_stopped) return;
        const bool ended =
            pumpUntil([&] { return m_running[size_t(c)].empty() || !m_computers[size_t(c)]->running(); }, kSyncMs);
        if (reviveIfDead(c)) return;
        if (!ended) stop(name(c) + QStringLiteral("'s sync or push did not end within three minutes"));
    }

    /// Has computer `c` kill itself at the client's step `step` ("none": at no step) from now on.
    void arm(int c, const QString& step) {
        if (m_stopped || !m_computers[size_t(c)]->running()) return;
        note(name(c) + QStringLiteral(" < stop-at ") + step);
        if (!m_computers[size_t(c)]->ask(QStringLiteral("stop-at ") + step, kAnswerMs) && !reviveIfDead(c))
            stop(name(c) + QStringLiteral(" did not answer \"stop-at\""));
    }

    /// Starts computer `c` again when it killed itself at a step; whether it had.
    bool reviveIfDead(int c) {
        if (m_computers[size_t(c)]->running()) return false;
        ++m_figures.killsAtStep;
        note(name(c) + QStringLiteral(" killed itself at a step"));
        restart(c);
        return true;
    }

    /// After a kill: the computer's operations are gone, its folder stays, and it starts again on it.
    void restart(int c) {
        m_running[size_t(c)].clear();
        m_refusedLast[size_t(c)] = false;
        noteUnreadWrites(c);
        noteUnsettled(m_oracle.restarted(c));
        if (auto started = m_computers[size_t(c)]->start(); !started) stop(started.error());
    }

    /// The writes of the row and the settings file computer `c` told of before a kill and the soak had not read: an
    /// edit it could not save may have gone out with them.
    void noteUnreadWrites(int c) {
        for (const QString& event : m_computers[size_t(c)]->takeUnreadEvents()) {
            if (event == QLatin1String("write row") || event == QLatin1String("wrote globals")) m_oracle.wroteOut(c);
            if (event == QLatin1String("saved")) m_figures.unsavedSavedLater += m_oracle.savedAll(c);
        }
    }

    void noteUnsettled(const SoakOracle::Unsettled& unsettled) {
        m_figures.unsavedGoneWithAKill += unsettled.gone;
        m_figures.unsavedUncertain += unsettled.uncertain;
    }

    enum class Renewal { newComputer, lostDataFolder };

    /// Computer `c` starts again on a data folder of built-in settings: as a new computer of the studio (its
    /// preferences new as well, its first sync refused with a 503, an item added before a sync works), or after
    /// losing its data folder (its preferences kept). First everything it wrote reaches the row, faults off: work
    /// lost with a disk is lost for good, and no sync could bring it back.
    void renew(int c, Renewal kind) {
        const bool isNew = kind == Renewal::newComputer;
        note(QStringLiteral("-- ") + name(c) +
             (isNew ? QStringLiteral(" is replaced by a new computer")
                    : QStringLiteral(" loses its data folder, its preferences kept")));
        for (int k = 0; k < SoakOracle::kComputers; ++k) {
            waitForOperations(k);
            waitIdle(k);
        }
        m_backend->setFaults(0, m_options.seed, m_options.faultHoldMs);
        for (int tries = 0; tries < 3 && m_oracle.hasUnsentWrites(c) && !m_stopped; ++tries) {
            startOperation(c, QStringLiteral("sync"));
            waitForOperations(c);
            startOperation(c, QStringLiteral("push"));
            waitForOperations(c);
            waitIdle(c);
        }
        if (m_stopped) return;
        if (m_oracle.hasUnsentWrites(c)) return stop(name(c) + QStringLiteral("'s writes did not reach the row"));
        // The row loses keys by a hand edit while both computers hold what it held: the one that stays must write
        // it whole again before the one that lost its data folder takes built-in values for them.
        const bool stripped = !isNew && holdTheSame() && stripRowKeys();
        if (m_stopped) return;
        m_computers[size_t(c)]->kill();
        QDir(m_computers[size_t(c)]->dataRoot()).removeRecursively();
        if (isNew) QFile::remove(m_computers[size_t(c)]->dataRoot() + QStringLiteral("-prefs.ini"));
        m_running[size_t(c)].clear();
        m_askedAt[size_t(c)].clear();
        m_refusedLast[size_t(c)] = false;
        noteUnreadWrites(c);
        noteUnsettled(m_oracle.renewed(c));
        m_underOwnID[size_t(c)].clear();
        ++(isNew ? m_figures.newComputers : m_figures.lostDataFolders);
        if (stripped) makesRowWhole(1 - c);
        if (isNew) m_backend->failNextRowRead();
        if (auto started = m_computers[size_t(c)]->start(); !started) return stop(started.error());
        if (isNew) {
            // The sync at sign-in, which the service answers 503; then the person's own item.
            startOperation(c, QStringLiteral("sync"));
            waitForOperations(c);
        }
        m_backend->setFaults(m_options.faultShare, m_options.seed, m_options.faultHoldMs);
        if (!isNew) return;
        const int n = ++m_values;
        const std::array kinds{std::pair{Kind::frame, "add-frame"}, std::pair{Kind::room, "add-room"},
                               std::pair{Kind::size, "add-size"}};
        const auto& [addKind, verb] = kinds[size_t(below(int(kinds.size())))];
        addItem(c, addKind, QString::fromLatin1(verb), n);
        changeStarterSizes(c);
    }

    /// The person on the new computer `c`, before a sync works, changes its own starter print sizes, whose ids the
    /// studio never held: one the studio holds (its price, when no computer has written that since the start;
    /// else the 8×8's dimensions, which no computer writes otherwise), and one the studio deleted, when there is
    /// one: the first is a change to the studio's item, the second stays deleted.
    void changeStarterSizes(int c) {
        auto own = state(c);
        if (!own) return stop(own.error());
        const auto ownID = [&](const QString& dims) {
            for (const SizePreset& size : own->settings.printSizes)
                if (dimsText(size.widthInches, size.heightInches) == dims) return json::uuidText(size.id);
            return QString();
        };
        const int n = ++m_values;
        const StarterSize* live = nullptr;
        const StarterSize* deleted = nullptr;
        for (const StarterSize& size : m_starterSizes) {
            if (ownID(size.dims).isEmpty()) continue;
            if (m_oracle.isDeleted(size.key)) {
                if (!deleted) deleted = &size;
            } else if (!live && m_oracle.neverWritten(fieldOf(size.key, QStringLiteral("price")))) {
                live = &size;
            }
        }
        if (live) {
            const QString price = valueText(n + 0.125);
            if (const auto answer = answeredOk(c, QStringLiteral("edit-size ") + ownID(live->dims) + u' ' + price)) {
                m_oracle.wrote(c, fieldOf(live->key, QStringLiteral("price")), price, answer->saved);
                m_underOwnID[size_t(c)].insert(live->key);
                ++m_figures.starterChanges;
            }
        } else if (!m_eightByEight.isEmpty() && !ownID(dimsText(8, 8)).isEmpty()) {
            const QString dims = fieldOf(m_eightByEight, QStringLiteral("dims"));
            std::optional<Answer> answer;
            if (m_oracle.neverWritten(dims))
                answer =
                    answeredOk(c, QStringLiteral("resize-size ") + ownID(dimsText(8, 8)) + QStringLiteral(" 8 9.5"));
            if (answer) {
                m_oracle.wrote(c, dims, dimsText(8, 9.5), answer->saved);
                m_underOwnID[size_t(c)].insert(m_eightByEight);
                ++m_figures.starterChanges;
            }
        }
        // The studio deleted it: no field the oracle follows changes, and the edit is acknowledged all the same.
        if (deleted && answeredOk(c, QStringLiteral("edit-size ") + ownID(deleted->dims) + u' ' + valueText(n + 0.375)))
            ++m_figures.starterChangesOfDeleted;
    }

    /// The row loses keys by a hand edit, its date kept (faults off). Whether it did.
    bool stripRowKeys() {
        const QStringList keys{QStringLiteral("vatRatePercent"), QStringLiteral("slideDuration"),
                               QStringLiteral("currencyCode")};
        note(QStringLiteral("-- the row loses ") + keys.join(QStringLiteral(", ")) + QStringLiteral(" by a hand edit"));
        if (auto stripped = m_backend->stripRowKeys(keys); !stripped) {
            stop(stripped.error());
            return false;
        }
        ++m_figures.rowsLackingKeys;
        return true;
    }

    /// Computer `c`, which holds the keys the row lost, syncs: the row must be whole again after it.
    void makesRowWhole(int c) {
        if (m_stopped) return;
        startOperation(c, QStringLiteral("sync"));
        waitForOperations(c);
        waitIdle(c);
        const auto lacks = m_backend->rowLacks();
        if (!lacks) return stop(lacks.error());
        if (lacks->empty()) {
            ++m_figures.rowsMadeWhole;
        } else {
            note(QStringLiteral("-- the row still lacks %1 keys after %2's sync").arg(lacks->size()).arg(name(c)));
        }
    }

    /// Computer `c` uses "Upload this computer" once both have sent all they wrote and hold the same (what the
    /// other computer had not sent would give way to the upload, as it should), faults off.
    void uploadThisComputer(int c) {
        note(QStringLiteral("-- ") + name(c) + QStringLiteral(" uses \"Upload this computer\""));
        if (!settleWithoutFaults()) return;
        startOperation(c, QStringLiteral("upload"));
        waitForOperations(c);
        ++m_figures.uploads;
        const std::vector<QString> edited = editAfterUpload(1 - c);
        startOperation(1 - c, QStringLiteral("sync"));
        waitForOperations(1 - c);
        waitIdle(1 - c);
        checkKeptAfterUpload(1 - c, edited);
        m_backend->setFaults(m_options.faultShare, m_options.seed, m_options.faultHoldMs);
    }

    /// Computer `c`, which has not synced since the other's "Upload this computer", edits a settings field and a
    /// field of an item it holds, as a person would who does not know of the upload. The keys it wrote.
    std::vector<QString> editAfterUpload(int c) {
        // The server states its time in whole seconds, so a computer whose own clock is minutes off knows the
        // server's to about a second: an edit a fraction of a second after the upload cannot be told from one a
        // fraction before it. A person's edit comes seconds later; so does this one.
        if (m_options.clocksApartMs != 0) {
            QElapsedTimer sinceUpload;
            sinceUpload.start();
            while (sinceUpload.elapsed() < kAfterUploadMs) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QThread::msleep(20);
            }
        }
        note(QStringLiteral("-- ") + name(c) + QStringLiteral(" edits after the upload, before its next sync"));
        std::vector<QString> edited;
        const auto wrote = [&](const QString& key, const QString& before) {
            if (m_oracle.value(key) != before) edited.push_back(key);
        };
        const int n = ++m_values;
        if (const auto fields = m_oracle.writableSettings(c); !fields.empty()) {
            const QString key = fields[size_t(below(int(fields.size())))];
            const QString before = m_oracle.value(key);
            setField(c, key, n);
            wrote(key, before);
        }
        const auto rooms = heldHere(c, m_oracle.writableFields(c, Kind::room, QStringLiteral("name")));
        const auto frames = heldHere(c, m_oracle.writableFields(c, Kind::frame, QStringLiteral("uplift")));
        if (!rooms.empty()) {
            const QString key = rooms[size_t(below(int(rooms.size())))];
            const QString before = m_oracle.value(key);
            editItem(c, key, QStringLiteral("rename-room"), QStringLiteral("Room-u%1").arg(n));
            wrote(key, before);
        } else if (!frames.empty()) {
            const QString key = frames[size_t(below(int(frames.size())))];
            const QString before = m_oracle.value(key);
            editItem(c, key, QStringLiteral("edit-frame"), valueText(n));
            wrote(key, before);
        }
        m_figures.editsAfterUpload += int(edited.size());
        return edited;
    }

    /// The sync of computer `c` after the other's "Upload this computer" kept the edits `edited` it made meanwhile,
    /// on `c` and in the row.
    void checkKeptAfterUpload(int c, const std::vector<QString>& edited) {
        if (m_stopped || edited.empty()) return;
        auto held = state(c);
        if (!held) return lost(held.error());
        auto row = m_backend->rowPayload();
        if (!row) return lost(row.error());
        const std::map<QString, QString> here = soakValues(*held), there = soakValues(*row);
        for (const QString& key : edited) {
            const QString expected = m_oracle.value(key);
            const auto valueIn = [&](const std::map<QString, QString>& values) {
                const auto found = values.find(key);
                return found == values.end() ? QStringLiteral("nothing") : found->second;
            };
            if (valueIn(here) == expected && valueIn(there) == expected) {
                ++m_figures.editsAfterUploadKept;
                continue;
            }
            lost(name(c) + QStringLiteral("'s edit of ") + key + QStringLiteral(" to ") + expected +
                 QStringLiteral(" after the other's upload: it holds ") + valueIn(here) + QStringLiteral(", the row ") +
                 valueIn(there));
        }
    }

    /// Both computers end their operations and the faults go off; then they hold the same (holdTheSame). Whether they
    /// do (otherwise the run stops).
    bool settleWithoutFaults() {
        for (int k = 0; k < SoakOracle::kComputers; ++k) {
            waitForOperations(k);
            waitIdle(k);
        }
        m_backend->setFaults(0, m_options.seed, m_options.faultHoldMs);
        return holdTheSame();
    }

    /// With the faults off, each computer syncs twice and lets its scheduled push run, until both have sent what
    /// they wrote and hold what the other sent. Whether they did (otherwise the run stops).
    bool holdTheSame() {
        for (int pass = 0; pass < 2 && !m_stopped; ++pass)
            for (int k = 0; k < SoakOracle::kComputers && !m_stopped; ++k) {
                startOperation(k, QStringLiteral("sync"));
                waitForOperations(k);
                startOperation(k, QStringLiteral("push"));
                waitForOperations(k);
                waitIdle(k);
            }
        if (m_stopped) return false;
        if (m_oracle.hasUnsentWrites(0) || m_oracle.hasUnsentWrites(1)) {
            stop(QStringLiteral("the computers' writes did not reach the row with the faults off"));
            return false;
        }
        return true;
    }

    /// Computer `c` loses its "syncBase.json" while a setting it wrote has not reached the row: both computers first
    /// send all they wrote (faults off), then every request for the row is refused while `c` writes the setting, and
    /// `c` is killed, its base removed, and started again. Its sync, faults off, cannot tell its write from the row's
    /// older value without the base and takes the row's: it must keep its own in the sync history and say where.
    void loseBaseWithUnsentEdit(int c) {
        note(QStringLiteral("-- ") + name(c) + QStringLiteral(" loses its sync base with an edit not sent"));
        if (!settleWithoutFaults()) return;
        const std::vector<QString> fields = m_oracle.writableSettings(c);
        if (fields.empty()) return m_backend->setFaults(m_options.faultShare, m_options.seed, m_options.faultHoldMs);
        const QString field = fields[size_t(below(int(fields.size())))];
        const QString before = m_oracle.value(field);
        m_backend->refuseRowRequests();
        const std::optional<bool> saved = setField(c, field, ++m_values);
        if (m_stopped) return;
        m_computers[size_t(c)]->kill();
        QFile::remove(m_computers[size_t(c)]->dataRoot() + QStringLiteral("/syncBase.json"));
        m_running[size_t(c)].clear();
        m_askedAt[size_t(c)].clear();
        m_refusedLast[size_t(c)] = false;
        noteUnreadWrites(c);
        noteUnsettled(m_oracle.restarted(c));
        m_backend->setFaults(0, m_options.seed, m_options.faultHoldMs);
        if (auto started = m_computers[size_t(c)]->start(); !started) return stop(started.error());
        ++m_figures.lostBases;
        startOperation(c, QStringLiteral("sync"));
        waitForOperations(c);
        waitIdle(c);
        if (saved.value_or(false) && m_oracle.value(field) != before) {
            if (m_lastEnd[size_t(c)].contains(QLatin1String(
                    "as this computer's sync base was lost, and kept in the sync history (syncHistory/"))) {
                if (const std::optional<QString> named = keptCopyNamed(m_lastEnd[size_t(c)]))
                    m_keptCopy = KeptCopy{c, *named, field, m_oracle.value(field)};
                m_oracle.setAside(c, field, before);
                ++m_figures.setAsideNamed;
            } else {
                lost(name(c) + QStringLiteral("'s sync without its base did not say where its edit of ") + field +
                     QStringLiteral(" went: ") + m_lastEnd[size_t(c)]);
            }
        }
        m_backend->setFaults(m_options.faultShare, m_options.seed, m_options.faultHoldMs);
    }

    /// The computer whose sync named where it kept an edit (`loseBaseWithUnsentEdit`) syncs `syncsAfterSetAside` times,
    /// each time taking a settings field the other computer changed and sent (faults off, so that each change arrives):
    /// each of those pulls keeps one more copy in its sync history. The copy it named must still be there.
    void syncManyAfterSetAside() {
        if (!m_keptCopy || m_options.syncsAfterSetAside <= 0 || m_stopped) return;
        const int c = m_keptCopy->computer;
        note(QStringLiteral("-- ") + name(c) +
             QStringLiteral(" syncs %1 times after naming ").arg(m_options.syncsAfterSetAside) + m_keptCopy->name);
        if (!settleWithoutFaults()) return;
        for (int i = 0; i < m_options.syncsAfterSetAside && !m_stopped; ++i) {
            const std::vector<QString> fields = m_oracle.writableSettings(1 - c);
            if (fields.empty()) break;
            setField(1 - c, fields[size_t(below(int(fields.size())))], ++m_values);
            for (const int k : {1 - c, c}) {
                startOperation(k, QStringLiteral("sync"));
                waitForOperations(k);
                waitIdle(k);
            }
            ++m_figures.syncsAfterSetAside;
        }
        checkKeptCopy();
        m_backend->setFaults(m_options.faultShare, m_options.seed, m_options.faultHoldMs);
    }

    /// The copy of a set-aside edit that a computer's sync named as kept in its sync history is there, holding the
    /// edit.
    void checkKeptCopy() {
        if (!m_keptCopy) return;
        const KeptCopy& kept = *m_keptCopy;
        const QString which = name(kept.computer) + QStringLiteral("'s copy ") + kept.name +
                              QStringLiteral(" of its edit of ") + kept.field + QStringLiteral(" to ") + kept.value +
                              QStringLiteral(", named as kept in its sync history, ");
        const auto copy = keptCopy(m_computers[size_t(kept.computer)]->dataRoot(), kept.name);
        if (!copy) return lost(which + copy.error());
        const std::map<QString, QString> values = soakValues(*copy);
        const auto found = values.find(kept.field);
        if (found == values.end() || found->second != kept.value)
            return lost(which + QStringLiteral("holds ") +
                        (found == values.end() ? QStringLiteral("nothing") : found->second));
        ++m_figures.setAsideCopiesFound;
    }

    /// The computer whose own clock is off, and how far (negative: behind): from the seed alone, so that the choices
    /// the seed makes otherwise stay as they were.
    int offComputer() const { return int(m_options.seed / 2 % 2); }
    qint64 clockOff() const { return m_options.seed % 2 == 0 ? m_options.clocksApartMs : -m_options.clocksApartMs; }

    /// Computer `c` adds a room whose picture the storage refuses for good.
    void addRefusedRoom(int c) {
        if (m_stopped) return;
        m_lastAdded.clear();
        addItem(c, Kind::room, QStringLiteral("add-room"), ++m_values, kRefusedPrefix);
        if (m_lastAdded.isEmpty()) return;
        m_refused[m_lastAdded] = c;
        ++m_figures.refusedPictures;
        note(name(c) + QStringLiteral(" added ") + m_lastAdded + QStringLiteral(", whose picture the storage refuses"));
    }

    /// Kills one computer, mostly one whose operation runs, after a random part of an operation's usual
    /// length, or between two steps, and starts it again on its folder.
    void killOne() {
        int c = below(SoakOracle::kComputers);
        if (m_running[size_t(c)].empty() && !m_running[size_t(1 - c)].empty() && chance(0.8)) c = 1 - c;
        if (!m_running[size_t(c)].empty()) pumpFor(below(std::max(20, 3 * medianOperation() / 2) + 1));
        const bool midOperation = !m_running[size_t(c)].empty();
        ++(midOperation ? m_figures.killsMidOperation : m_figures.killsBetween);
        note(name(c) + (midOperation ? QStringLiteral(" killed during a sync or push") : QStringLiteral(" killed")));
        m_computers[size_t(c)]->kill();
        restart(c);
    }

    int medianOperation() {
        if (m_durations.empty()) return 200;
        std::vector<int> sorted = m_durations;
        std::nth_element(sorted.begin(), sorted.begin() + qsizetype(sorted.size() / 2), sorted.end());
        return sorted[sorted.size() / 2];
    }

    // ---- the end ----------------------------------------------------------------------------------------------

    void finish() {
        note(QStringLiteral("-- faults off; each computer syncs twice"));
        // Nothing runs and no push is due when the faults go off, so that every request of the final syncs and
        // pushes comes after: the stand-in reads its faults file again at the first request after a change.
        for (int c = 0; c < SoakOracle::kComputers; ++c) {
            waitForOperations(c);
            waitIdle(c);
        }
        m_backend->setFaults(0, m_options.seed, m_options.faultHoldMs);
        // Every disk has room: a computer still holding edits it could not save saves them now, as its next change
        // would.
        for (int c = 0; c < SoakOracle::kComputers; ++c)
            if (!saveUnsaved(c)) lost(name(c) + QStringLiteral(" could not save its edits with room on its disk"));
        for (int pass = 0; pass < 2 && !m_stopped; ++pass) {
            for (int c = 0; c < SoakOracle::kComputers && !m_stopped; ++c) {
                const int failedBefore = m_figures.syncsFailed + m_figures.pushesFailed;
                // Each computer syncs and lets its scheduled push run, the other one idle meanwhile.
                waitIdle(1 - c);
                startOperation(c, QStringLiteral("sync"));
                waitForOperations(c);
                startOperation(c, QStringLiteral("push"));
                waitForOperations(c);
                waitIdle(c);
                if (m_figures.syncsFailed + m_figures.pushesFailed != failedBefore)
                    lost(QStringLiteral("a final sync or push of %1 failed with faults off").arg(name(c)));
            }
        }
        if (m_stopped) return;
        std::vector<store::SyncPayload> holders;
        for (int c = 0; c < SoakOracle::kComputers; ++c) {
            auto payload = state(c);
            if (!payload) return lost(payload.error());
            holders.push_back(std::move(*payload));
        }
        auto row = m_backend->rowPayload();
        if (!row) return lost(row.error());
        holders.push_back(std::move(*row));
        SoakOracle::Compared compared;
        // A room whose picture the storage refuses never leaves the computer that added it: not in the row, nor on
        // the other computer.
        const QStringList problems = m_oracle.check(
            holders, {name(0), name(1), QStringLiteral("the row")},
            [this](int holder, const QString& key, const QString& file) {
                const QString folder =
                    kindOf(key) == Kind::frame ? QStringLiteral("/frames/") : QStringLiteral("/rooms/");
                return QFile::exists(m_computers[size_t(holder)]->dataRoot() + folder + file);
            },
            &compared, m_refused);
        m_figures.itemsCompared = compared.items;
        m_figures.fieldsCompared = compared.fields;
        for (const QString& problem : problems) lost(problem);
        checkPictures(holders);
        checkRefusedNamed(holders);
        checkKeptCopy();
    }

    /// The last sync of the computer that added a room whose picture the storage refuses says that it is not sent,
    /// naming the room as it is called now.
    void checkRefusedNamed(const std::vector<store::SyncPayload>& holders) {
        for (const auto& [key, c] : m_refused) {
            if (m_oracle.isDeleted(key)) continue;
            QString title;
            for (const RoomScene& r : holders[size_t(c)].settings.roomScenes)
                if (QStringLiteral("room:") + json::uuidText(r.id) == key) title = r.name;
            const QString& status = m_lastEnd[size_t(c)];
            if (!title.isEmpty() && status.contains(title) && status.contains(QLatin1String("not sent")))
                ++m_figures.refusedPicturesNamed;
            else
                lost(name(c) + QStringLiteral("'s last sync did not name the picture of ") + key +
                     QStringLiteral(" (\"") + title + QStringLiteral("\") that the storage refuses: ") + status);
        }
    }

    /// Every picture the row's settings name, on each computer and in the bucket, is the whole picture its item was
    /// added with: none cut short, none another's; so is the picture of each room whose picture the storage refuses,
    /// on the computer that added it.
    void checkPictures(const std::vector<store::SyncPayload>& holders) {
        const store::SyncPayload& row = holders.back();
        std::vector<std::pair<QString, QByteArray>> pictures;  // "rooms/Room-3.jpg", its bytes
        for (const FrameStyle& f : row.frames)
            pictures.emplace_back(QStringLiteral("frames/") + f.swatchPath, framePicture());
        for (const RoomScene& r : row.settings.roomScenes)
            pictures.emplace_back(QStringLiteral("rooms/") + r.filename, roomPicture(r.filename));
        const auto judge = [this](const QString& where, const QString& key, const std::optional<QByteArray>& held,
                                  const QByteArray& whole) {
            ++m_figures.picturesCompared;
            if (!held) return lost(where + QStringLiteral(" lacks ") + key);
            if (*held == whole) return;
            lost(where + QStringLiteral("'s ") + key +
                 (whole.startsWith(*held)
                      ? QStringLiteral(" is cut short: %1 of %2 bytes").arg(held->size()).arg(whole.size())
                      : QStringLiteral(" is not the picture it was added with (%1 bytes, not %2)")
                            .arg(held->size())
                            .arg(whole.size())));
        };
        for (const auto& [item, c] : m_refused) {
            const QString key = QStringLiteral("rooms/") + fileOfRoom(holders[size_t(c)], item);
            if (m_oracle.isDeleted(item) || key.endsWith(u'/')) continue;
            QFile file(m_computers[size_t(c)]->dataRoot() + u'/' + key);
            judge(name(c), key, file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt,
                  roomPicture(key.mid(6)));
        }
        for (const auto& [key, whole] : pictures) {
            for (int c = 0; c < SoakOracle::kComputers; ++c) {
                QFile file(m_computers[size_t(c)]->dataRoot() + u'/' + key);
                judge(name(c), key, file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt,
                      whole);
            }
            auto inBucket = m_backend->object(key);
            if (!inBucket) return lost(inBucket.error());
            judge(QStringLiteral("the bucket"), key, *inBucket, whole);
        }
    }

    /// Waits until computer `c` runs no operation and, when its pushes fall due on their own, none is due.
    void waitIdle(int c) {
        if (!m_options.overlap) return waitForOperations(c);
        if (!m_stopped && !m_computers[size_t(c)]->ask(QStringLiteral("idle"), kSyncMs))
            stop(name(c) + QStringLiteral(" did not become idle"));
    }

    std::expected<store::SyncPayload, QString> state(int c) {
        const std::optional<QString> answer = m_computers[size_t(c)]->ask(QStringLiteral("state"), kAnswerMs);
        if (!answer || !answer->startsWith(QLatin1String("state ")))
            return std::unexpected(name(c) + QStringLiteral(" did not tell its state"));
        auto payload = json::parse<store::SyncPayload>(QByteArray::fromBase64(answer->mid(6).toLatin1()));
        if (!payload)
            return std::unexpected(name(c) + QStringLiteral("'s state does not read: ") + payload.error().text());
        return std::move(*payload);
    }

    // ---- small helpers ----------------------------------------------------------------------------------------

    static QString dimsText(double width, double height) {
        return valueText(width) + QChar(0x00D7) + valueText(height);
    }
    static QString fileOfRoom(const store::SyncPayload& payload, const QString& key) {
        for (const RoomScene& r : payload.settings.roomScenes)
            if (QStringLiteral("room:") + json::uuidText(r.id) == key) return r.filename;
        return {};
    }

    static QString name(int c) { return c == 0 ? QStringLiteral("A") : QStringLiteral("B"); }
    int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    void note(const QString& text) {
        // The wall clock's time, as the computers' logs write it, so the three can be read side by side.
        const QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz ")) + text;
        m_tail.push_back(line);
        if (m_tail.size() > kTailLines) m_tail.removeFirst();
        if (m_transcript.isOpen()) m_transcript.write(line.toUtf8() + '\n');
    }
    void lost(const QString& what) {
        note(QStringLiteral("!! ") + what);
        m_figures.losses << what;
    }
    /// Ends the rounds: something hung or could not start again.
    void stop(const QString& why) {
        lost(why);
        m_stopped = true;
    }

    SoakOptions m_options;
    std::mt19937 m_random;
    QFile m_transcript;
    QStringList m_tail;
    QStringList m_steps;
    std::unique_ptr<SoakBackend> m_backend;
    std::array<std::unique_ptr<ComputerProcess>, SoakOracle::kComputers> m_computers;
    SoakOracle m_oracle;
    SoakFigures m_figures;
    QString m_eightByEight;
    /// The print sizes the run started with (the starter ones): their keys and dimensions.
    struct StarterSize {
        QString key;
        QString dims;
    };
    std::vector<StarterSize> m_starterSizes;
    /// The studio's items each computer holds under an id of its own (a new computer's starter items a person
    /// changed) until an operation of its lands: the soak edits them by the studio's ids only after that.
    std::array<std::set<QString>, SoakOracle::kComputers> m_underOwnID;
    /// The computer made new and whose data folder is lost.
    int m_renewed = 0;
    /// Rounds whose disk filled at one of the client's writes so far.
    int m_fillsAtAWrite = 0;
    /// The rooms whose picture the storage refuses, with the computer that added each.
    std::map<QString, int> m_refused;
    /// The key of the item last added.
    QString m_lastAdded;
    /// The copy of a set-aside edit a computer's sync named as kept in its sync history: the computer, the file's name,
    /// the field and the value it holds.
    struct KeptCopy {
        int computer;
        QString name;
        QString field;
        QString value;
    };
    std::optional<KeptCopy> m_keptCopy;
    /// How each computer's last operation ended ("synced Synced 10:42 · …").
    std::array<QString, SoakOracle::kComputers> m_lastEnd;
    int m_values = 0;
    /// Rounds that ended with a computer holding edits its full disk refused.
    int m_unsavedAtARoundsEnd = 0;
    bool m_stopped = false;
    struct Running {
        bool isSync = false;
        QElapsedTimer clock;
    };
    /// Each computer's operations started and not yet ended, by their numbers.
    std::array<std::map<int, Running>, SoakOracle::kComputers> m_running;
    /// The oracle's stamp when each sync not yet started was asked for, by the command's serial.
    std::array<std::map<int, int>, SoakOracle::kComputers> m_askedAt;
    /// Whether each computer's last write of the row, in the operation running, was refused.
    std::array<bool, SoakOracle::kComputers> m_refusedLast{};
    /// The serial of each computer's edit whose answer is awaited; 0: none.
    std::array<int, SoakOracle::kComputers> m_editInFlight{};
    std::vector<int> m_durations;
    /// The computers' data folders, each a small disk of its own: empty when the soak makes no full disks.
    QStringList m_smallDisks;
};

}  // namespace

QString SoakFigures::summary(quint32 seed) const {
    QString text;
    QTextStream s(&text);
    s << "seed " << seed << ": " << rounds << " rounds in " << QString::number(seconds, 'f', 1) << " s ("
      << QString::number(roundsPerMinute(), 'f', 1) << " rounds/min); " << syncs << " syncs (" << syncsFailed
      << " failed), " << pushes << " scheduled pushes (" << pushesFailed << " failed); " << faults
      << " faults injected; " << killsMidOperation + killsBetween + killsAtStep << " kills (" << killsMidOperation
      << " during a sync or push, " << killsAtStep << " at a chosen step); items " << itemsAdded << " added, "
      << itemsEdited << " edited, " << itemsDeleted << " deleted; " << fieldWrites << " field writes; "
      << editsDuringOwnOperation << " edits while the computer's own sync or push ran; edits answered " << editsSaved
      << " saved, " << editsUnsaved << " unsaved (" << unsavedSavedLater << " saved later, " << savesAsked
      << " saves asked for them, " << unsavedSavedByAQuit << " saved by " << quitsWithUnsaved << " quits, "
      << unsavedGoneWithAKill << " gone with a kill, " << unsavedUncertain << " perhaps sent before a kill), "
      << editsNotMade << " not made; " << overlaps << " operations overlapping the other computer's; row writes "
      << rowWrites << " landed, " << refusedWrites << " refused (" << refusedInserts << " more as a first copy), "
      << retries << " tried again, " << leftToNextSync << " left to the next sync; compared " << itemsCompared
      << " items and " << fieldsCompared << " fields; ";
    if (editsOfHeldItems > 0) s << editsOfHeldItems << " edits not made: their item waited for its file; ";
    if (newComputers + lostDataFolders > 0)
        s << newComputers << " computers made new (" << starterChanges << " starter items changed there, "
          << starterChangesOfDeleted << " of them deleted by the studio), " << lostDataFolders << " data folders lost; "
          << rowsLackingKeys << " rows lacking keys (" << rowsMadeWhole << " made whole by the next sync); ";
    if (uploads > 0)
        s << uploads << " uses of \"Upload this computer\" (" << editsAfterUpload << " edits after it, "
          << editsAfterUploadKept << " kept by the next sync); ";
    if (lostBases > 0)
        s << lostBases << " sync bases lost with an edit not sent (" << setAsideNamed << " set aside and named, "
          << syncsAfterSetAside << " syncs after, the named copy found whole " << setAsideCopiesFound << " times); ";
    if (!clockOff.isEmpty()) s << "the clock of " << clockOff << "; ";
    if (refusedPictures > 0)
        s << refusedPictures << " rooms whose picture the storage refuses (" << refusedPicturesNamed
          << " named by the last sync); ";
    if (!noSmallDisks.isEmpty())
        s << "no full disks (the data folders cannot be small disks here: " << noSmallDisks << "); ";
    else
        s << diskFullRounds << " rounds with a nearly full disk (" << endedOnFullDisk << " operations ended saying so, "
          << additionsRefusedByDisk << " additions refused; filled wholly " << disksFilledBeforeTheRow
          << " times before the row's write, " << disksFilledBeforeTheBase << " before the base's, "
          << disksFilledBeforeTheSettings << " before the settings file's); " << picturesCompared
          << " pictures compared whole; ";
    if (losses.isEmpty())
        s << "nothing lost";
    else
        s << losses.size() << " problems:\n  " << losses.join(QStringLiteral("\n  "));
    return text;
}

std::expected<SoakFigures, QString> runSoak(const SoakOptions& options) {
    if (options.folder.isEmpty()) return std::unexpected(QStringLiteral("the soak needs a folder"));
    return SoakRun(options).run();
}

}  // namespace corvane::test::soak
