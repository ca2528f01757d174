// A text longer than a text may hold in the studio's row (an earlier version wrote no bound) costs no computer its
// sync: the row is read with the text kept cut at the bound and every other value taken, the status names the field,
// and a text cut only by reading is no change of this computer's: nothing is written to the row for it, neither by
// the computer that read it first nor by another, nor by one whose own files an earlier version wrote so.
#include "TwoComputers.h"

#include "model/Json.h"
#include "store/core/SyncDiskFiles.h"

using namespace corvane;
using namespace corvane::services::sync;

namespace {

class SyncLongTextTest : public test::TwoComputersTest {
protected:
    /// Requests the proxy passed on from `from` that wrote to the backend (a listing of the bucket only reads).
    std::vector<std::string> writesSince(qsizetype from) const {
        std::vector<std::string> writes;
        for (qsizetype i = from; i < m_proxy->requests().size(); ++i) {
            const QByteArray& request = m_proxy->requests()[i];
            if (!request.startsWith("GET ") && !request.contains("/object/list/"))
                writes.push_back(request.toStdString());
        }
        return writes;
    }
    /// The JSON file at `path` with the order footer of its settings set to `text`.
    static void setFooterInFile(const QString& path, const QString& text) {
        QJsonObject file = QJsonDocument::fromJson(readFile(path)).object();
        QJsonObject settings = file.value(QStringLiteral("settings")).toObject();
        settings.insert(QStringLiteral("orderFooterText"), text);
        file.insert(QStringLiteral("settings"), settings);
        writeFile(path, QJsonDocument(file).toJson(QJsonDocument::Compact));
    }
};

}  // namespace

TEST_F(SyncLongTextTest, aRowTextPastTheBoundIsKeptShortenedNamedAndStartsNoWrite) {
    useProxy();
    const QString longText(150'000, u'x');
    const QString kept(json::kLongestText, u'x');
    test::Computer& a = open(m_a);
    setVat(a, 17.5);
    addFrame(a, QStringLiteral("Oak"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    // The row as an earlier version wrote it: a footer of 150,000 characters.
    QJsonObject data = rawRow().value(QStringLiteral("data")).toObject();
    QJsonObject settings = data.value(QStringLiteral("settings")).toObject();
    settings.insert(QStringLiteral("orderFooterText"), longText);
    data.insert(QStringLiteral("settings"), settings);
    writeRawRow(data, QStringLiteral("2030-01-01T00:00:00.000Z"));
    const QJsonObject rowBefore = rawRow();

    for (test::Computer* c : {&m_a, &m_b, &m_a}) {
        SCOPED_TRACE(c == &m_a ? "A" : "B");
        test::Computer& computer = open(*c);
        const qsizetype from = m_proxy->requests().size();
        const SyncStatus status = run(computer, computer.sync->syncNow());
        ASSERT_EQ(status.kind, SyncStatus::Kind::synced) << status.message.toStdString();
        EXPECT_TRUE(status.shortened.endsWith(QStringLiteral("kept shortened here: the order PDF footer")))
            << status.shortened.toStdString();
        EXPECT_EQ(computer.catalogue().settings().orderFooterText, kept);
        EXPECT_EQ(computer.catalogue().settings().vatRatePercent, 17.5);
        EXPECT_EQ(computer.frameNames(), std::vector<QString>{QStringLiteral("Oak")});
        // Nothing is pushed for the cut: a sync after it finds no change of this computer's to send either.
        ASSERT_EQ(run(computer, computer.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(writesSince(from), std::vector<std::string>());
        EXPECT_EQ(rawRow(), rowBefore);
    }

    // A's own files as an earlier version wrote them, with the same footer as the row: a start and a sync take
    // nothing of it for a change of A's.
    a.sync.reset();
    a.store.reset();
    const QString rowDate = m_a.prefs->stringValue(QString::fromLatin1(store::kLocalChangeDateKey));
    setFooterInFile(m_a.dataRoot + QStringLiteral("/globals.json"), longText);
    setFooterInFile(m_a.dataRoot + QStringLiteral("/syncBase.json"), longText);
    test::Computer& again = open(m_a);
    EXPECT_EQ(again.catalogue().settings().orderFooterText, kept);
    const qsizetype from = m_proxy->requests().size();
    ASSERT_EQ(run(again, again.sync->syncNow()).kind, SyncStatus::Kind::synced);
    ASSERT_EQ(run(again, again.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(writesSince(from), std::vector<std::string>());
    EXPECT_EQ(rawRow(), rowBefore);
    EXPECT_EQ(m_a.prefs->stringValue(QString::fromLatin1(store::kLocalChangeDateKey)), rowDate);

    // An edit of A's goes out as any does, the footer with it as A holds it.
    setVat(again, 5);
    ASSERT_EQ(run(again, again.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(rowSettings().value(QStringLiteral("vatRatePercent")).toDouble(), 5);
    EXPECT_EQ(rowSettings().value(QStringLiteral("orderFooterText")).toString(), kept);
}
