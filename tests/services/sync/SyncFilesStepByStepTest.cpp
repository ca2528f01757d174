// What a sync leaves on disk, step by step and byte for byte: B pulls A's new moulding, merges its own
// into it and pushes the result. At each step of the save queue (and at the row write) the files that step
// writes are read back, and each content is named by what it is: the file as it was before the sync, the
// row before or after, the settings B ends with, or the next new content of that file. The whole record is
// one text, compared whole, so a change of what is written, of its order or of what describes what shows.
#include "TwoComputers.h"
#include "model/Json.h"
#include "services/sync/SettingsMerge.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QSettings>

#include <map>
#include <set>
#include <mutex>

using namespace corvane;
using namespace corvane::services::sync;
using platform::DataFolders;

namespace {

/// Names the contents one file takes: known contents by their name, any other by the order it first
/// appeared in ("#1", "#2", …); a missing file is "none".
class ContentNames {
public:
    void know(const QByteArray& bytes, const QString& name) {
        if (!m_names.contains(bytes)) m_names.emplace(bytes, name);
    }
    QString nameOf(const std::optional<QByteArray>& bytes) {
        if (!bytes) return QStringLiteral("none");
        auto it = m_names.find(*bytes);
        if (it == m_names.end()) it = m_names.emplace(*bytes, QStringLiteral("#%1").arg(++m_fresh)).first;
        return it->second;
    }

private:
    std::map<QByteArray, QString> m_names;
    int m_fresh = 0;
};

std::optional<QByteArray> fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

QString digest(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

/// The payload of a row's "data" as the client writes payloads.
QByteArray payloadBytes(const QJsonObject& row) {
    const QByteArray data = QJsonDocument(row.value(QStringLiteral("data")).toObject()).toJson(QJsonDocument::Compact);
    auto payload = json::parse<store::SyncPayload>(data);
    EXPECT_TRUE(payload.has_value());
    return payload ? syncBytes(*payload).value_or(QByteArray()) : QByteArray();
}

class SyncFilesStepByStepTest : public test::TwoComputersTest {
protected:
    /// The files of B taken at the steps, by their content; filled on the threads that tell the steps.
    struct Taken {
        std::string step;
        std::optional<QByteArray> globals, held, base, journal, rowWrite;
        std::optional<QString> date;
    };
    std::optional<QString> dateOnDisk() const {
        const QSettings file(m_b.dataRoot + QStringLiteral("-prefs.ini"), QSettings::IniFormat);
        const QVariant value = file.value(QStringLiteral("vmv.settings.localModifiedAt"));
        return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
    }
    Taken take(std::string_view step) const {
        const auto data = [this](const char* name) { return fileBytes(m_b.dataRoot + QLatin1Char('/') + name); };
        return Taken{std::string(step),     data("globals.json"),       data("syncHeld.json"),
                     data("syncBase.json"), data("globals.after.json"), data("syncRowWrite.json"),
                     dateOnDisk()};
    }
};

}  // namespace

TEST_F(SyncFilesStepByStepTest, aPullMergePushWritesEachFileOnceInItsOrder) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    addFrame(open(m_b), QStringLiteral("Ash"));
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Walnut"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    const QJsonObject rowBefore = rawRow();

    // The steps of the save queue come in one order; those of the job's thread in another, each in its own.
    const std::set<std::string_view> queueSteps{"journal",         "held", "globals", "after-globals",
                                                "journal-removed", "base", "date"};
    std::mutex lock;
    std::vector<Taken> onQueue, onJob;
    const Taken before = take("before");
    m_checkpoint = [&](std::string_view step) {
        if (step == "adopting") return;
        const Taken taken = take(step);
        std::lock_guard guard(lock);
        (queueSteps.contains(step) ? onQueue : onJob).push_back(taken);
    };
    test::Computer& b2 = open(m_b);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    b2.store->flushPendingSave();
    m_checkpoint = nullptr;
    const Taken after = take("after");
    const QJsonObject rowAfter = rawRow();

    ContentNames globals, held, base, date, rowWrite;
    globals.know(*before.globals, QStringLiteral("before"));
    globals.know(*after.globals, QStringLiteral("after"));
    held.know(*json::serialize(store::HeldSyncItems{}), QStringLiteral("empty"));
    held.know(*before.held, QStringLiteral("before"));
    base.know(*before.base, QStringLiteral("before"));
    base.know(payloadBytes(rowBefore), QStringLiteral("row before"));
    base.know(payloadBytes(rowAfter), QStringLiteral("row after"));
    for (const auto& [row, name] : {std::pair{rowBefore, "row before"}, std::pair{rowAfter, "row after"}}) {
        const qint64 ms = *parseRowDate(row.value(QStringLiteral("updated_at")).toString());
        date.know(formatRowDate(ms).toUtf8(), QString::fromLatin1(name));
    }
    date.know(before.date->toUtf8(), QStringLiteral("before"));
    const auto dateName = [&](const std::optional<QString>& value) {
        return date.nameOf(value ? std::optional<QByteArray>(value->toUtf8()) : std::nullopt);
    };
    // The journal by what it says: the settings file it belongs with (by digest), the files and dates it holds.
    std::map<QString, QString> globalsByDigest;
    const auto journalText = [&](const std::optional<QByteArray>& bytes) -> QString {
        if (!bytes) return QStringLiteral("none");
        const QJsonObject journal = QJsonDocument::fromJson(*bytes).object();
        QString text =
            QStringLiteral("for globals ") + globalsByDigest[journal.value(QStringLiteral("globalsSha256")).toString()];
        for (const QJsonValue& file : journal.value(QStringLiteral("files")).toArray())
            text += QStringLiteral(", ") + file[QStringLiteral("name")].toString() + QStringLiteral(" ") +
                    base.nameOf(QByteArray::fromBase64(file[QStringLiteral("data")].toString().toLatin1()));
        for (const QJsonValue& preference : journal.value(QStringLiteral("preferences")).toArray())
            text += QStringLiteral(", date ") + dateName(preference[QStringLiteral("value")].toString());
        return text;
    };
    const auto rowWriteText = [&](const std::optional<QByteArray>& bytes) -> QString {
        if (!bytes) return QStringLiteral("none");
        const QJsonObject record = QJsonDocument::fromJson(*bytes).object();
        const qint64 ms = record.value(QStringLiteral("updatedAt")).toString().toLongLong();
        return QStringLiteral("dated ") + dateName(formatRowDate(ms)) + QStringLiteral(", made from ") +
               rowWrite.nameOf(QByteArray::fromBase64(record.value(QStringLiteral("payload")).toString().toLatin1()));
    };
    rowWrite.know(syncBytes(*json::parse<store::SyncPayload>(QJsonDocument::fromJson(*before.globals).toJson()))
                      .value_or(QByteArray()),
                  QStringLiteral("globals before"));
    rowWrite.know(payloadBytes(rowAfter), QStringLiteral("row after"));
    for (const auto& [bytes, name] : {std::pair{*before.globals, "before"}, std::pair{*after.globals, "after"}})
        globalsByDigest[digest(bytes)] = QString::fromLatin1(name);

    // Each step names the file it writes, as it stands once written.
    QStringList record;
    for (const Taken& t : onQueue) {
        const QString step = QString::fromStdString(t.step);
        if (step == u"journal")
            record << step + QStringLiteral(": ") + journalText(t.journal);
        else if (step == u"held")
            record << step + QStringLiteral(": ") + held.nameOf(t.held);
        else if (step == u"globals")
            record << step + QStringLiteral(": ") + globals.nameOf(t.globals);
        else if (step == u"after-globals")
            record << step + QStringLiteral(": base ") + base.nameOf(t.base) + QStringLiteral(", date ") +
                          dateName(t.date);
        else if (step == u"journal-removed")
            record << step + QStringLiteral(": ") + journalText(t.journal);
        else if (step == u"base")
            record << step + QStringLiteral(": ") + base.nameOf(t.base);
        else if (step == u"date")
            record << step + QStringLiteral(": ") + dateName(t.date);
    }
    for (const Taken& t : onJob) {
        const QString step = QString::fromStdString(t.step);
        record << step + (step == u"row" ? QStringLiteral(": record ") + rowWriteText(t.rowWrite) : QString());
    }
    record << QStringLiteral("end: globals ") + globals.nameOf(after.globals) + QStringLiteral(", held ") +
                  held.nameOf(after.held) + QStringLiteral(", base ") + base.nameOf(after.base) +
                  QStringLiteral(", date ") + dateName(after.date) + QStringLiteral(", journal ") +
                  journalText(after.journal) + QStringLiteral(", record ") + rowWriteText(after.rowWrite);

    const QStringList expected{
        // B takes the merge over: its settings file behind the journal, the held file around it (nothing is held
        // here), then the row as the base and the row's date, which the journal holds.
        QStringLiteral("journal: for globals after, syncBase.json row before, date row before"),
        QStringLiteral("held: empty"),
        QStringLiteral("globals: after"),
        QStringLiteral("held: empty"),
        QStringLiteral("after-globals: base row before, date row before"),
        QStringLiteral("journal-removed: none"),
        // What the merge added here is B's change until the row holds it: the date of the copy B then pushes.
        QStringLiteral("date: row after"),
        // The push landed: the row it wrote is the base, with its date.
        QStringLiteral("base: row after"),
        QStringLiteral("date: row after"),
        QStringLiteral("archived"),
        QStringLiteral("received"),
        QStringLiteral("archived"),
        QStringLiteral("sent"),
        // The row write was recorded before it was sent, as what it sends: the merged copy, which B's settings
        // file holds by then.
        QStringLiteral("row: record dated row after, made from row after"),
        QStringLiteral("received"),
        QStringLiteral("end: globals after, held empty, base row after, date row after, journal none, record none"),
    };
    EXPECT_EQ(record.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}
