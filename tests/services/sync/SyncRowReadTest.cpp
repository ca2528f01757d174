// A push whose read of the shared row fails writes nothing: the row may hold what the other computers added
// since this one last merged, and writing this computer's copy over it unmerged would lose that for good.
// The read fails with a 5xx, is cut off part-way, or finds a row this version cannot decode or whose settings
// hold none of their keys (another client emptied it); the push stops with the error on the status line, the
// other computer's frame stays in the row, and the next sync merges (or, while the row cannot be read, stops
// as well, changing nothing here).
#include "TwoComputers.h"
#include "support/EventWaits.h"

using namespace corvane;
using namespace corvane::services::sync;

namespace {

class SyncRowReadTest : public test::TwoComputersTest {
protected:
    /// Runs until the push that `change` starts has ended, and gives its status.
    SyncStatus pushAfter(test::Computer& c, const std::function<void()>& change) {
        change();
        EXPECT_TRUE(test::waitUntil([&] {
            const auto kind = c.sync->status().kind;
            return kind == SyncStatus::Kind::error || kind == SyncStatus::Kind::synced;
        }));
        return c.sync->status();
    }
    /// Requests the proxy passed on from `from` that wrote to the backend.
    std::vector<std::string> writesSince(qsizetype from) const {
        std::vector<std::string> writes;
        for (qsizetype i = from; i < m_proxy->requests().size(); ++i)
            if (!m_proxy->requests()[i].startsWith("GET ")) writes.push_back(m_proxy->requests()[i].toStdString());
        return writes;
    }
    static bool contains(const std::vector<QString>& names, const QString& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

const QByteArray kRowPath = "/rest/v1/velmoraviewer_settings";

}  // namespace

TEST_F(SyncRowReadTest, aPushWhoseRowReadFailsWritesNothing) {
    useProxy();
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);

    enum class Fault { status503, cutOff, undecodable, undecodableInEmptiedWords, emptied };
    const struct Case {
        const char* label;
        Fault fault;
        bool fromSyncNow;  ///< the push of a sync that found this computer's copy newer, not the delayed one
    } cases[] = {
        {"the delayed push's read answered 503", Fault::status503, false},
        {"the delayed push's read cut off", Fault::cutOff, false},
        {"the push of a sync whose copy is newer, its read answered 503", Fault::status503, true},
        {"a row this version cannot decode", Fault::undecodable, false},
        {"a row this version cannot decode, for a value in the words of an emptied row",
         Fault::undecodableInEmptiedWords, false},
        {"a row whose settings another client emptied", Fault::emptied, false},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        // B adds a frame and syncs it into the row; A, which has not heard of it, adds one of its own.
        const QString ash = QStringLiteral("Ash %1").arg(i);
        const QString walnut = QStringLiteral("Walnut %1").arg(i);
        test::Computer& b2 = open(m_b);
        addFrame(b2, ash);
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        ASSERT_TRUE(contains(rowFrameNames(), ash));
        const QJsonObject readable = rawRow();
        if (c.fault == Fault::undecodable) {
            // A newer version's row: B's catalogue, with a value of a type this version does not read.
            QJsonObject data = rawRow().value(QStringLiteral("data")).toObject();
            QJsonObject settings = data.value(QStringLiteral("settings")).toObject();
            settings.insert(QStringLiteral("currencyCode"),
                            QJsonObject{{QStringLiteral("code"), QStringLiteral("EUR")}});
            data.insert(QStringLiteral("settings"), settings);
            writeRawRow(data, QStringLiteral("2030-01-01T00:00:00.000Z"));
        }
        if (c.fault == Fault::undecodableInEmptiedWords) {
            // A newer version's kind of presentation box, whose name the reader quotes.
            QJsonObject data = rawRow().value(QStringLiteral("data")).toObject();
            QJsonObject settings = data.value(QStringLiteral("settings")).toObject();
            settings.insert(
                QStringLiteral("albumTypes"),
                QJsonArray{QJsonObject{{QStringLiteral("boxMode"), QStringLiteral("they hold no settings")}}});
            data.insert(QStringLiteral("settings"), settings);
            writeRawRow(data, QStringLiteral("2030-06-01T00:00:00.000Z"));
        }
        if (c.fault == Fault::emptied)
            writeRawRow(QJsonObject{{QStringLiteral("settings"), QJsonObject()},
                                    {QStringLiteral("frames"), QJsonArray()},
                                    {QStringLiteral("customLayouts"), QJsonArray()}},
                        QStringLiteral("2031-01-01T00:00:00.000Z"));
        const QJsonObject rowBefore = rawRow();

        test::Computer& a2 = open(m_a, c.fromSyncNow ? std::chrono::hours(1) : std::chrono::milliseconds(10));
        const qsizetype from = m_proxy->requests().size();
        const QByteArray unavailable = test::httpAnswer(503, R"({"message":"upstream unavailable"})");
        if (c.fault == Fault::status503) m_proxy->answerNext("GET", kRowPath, unavailable, c.fromSyncNow ? 1 : 0);
        if (c.fault == Fault::cutOff) m_proxy->cutNext("GET", kRowPath, test::CuttingProxy::Cut::inAnswer, {});
        const SyncStatus status = c.fromSyncNow ? (addFrame(a2, walnut), run(a2, a2.sync->syncNow()))
                                                : pushAfter(a2, [&] { addFrame(a2, walnut); });

        EXPECT_FALSE(m_proxy->armed()) << "the fault happened";
        EXPECT_EQ(status.kind, SyncStatus::Kind::error);
        if (c.fault == Fault::status503)
            // The client tries again by itself, and says when.
            EXPECT_EQ(status.message,
                      triesAgainAt(QStringLiteral("The server is busy (503). The next sync tries again."),
                                   status.retryAt.time()));
        else if (c.fault == Fault::emptied)
            EXPECT_EQ(status.message.toStdString(),
                      "The shared settings on the server are empty. Nothing here was changed.");
        else if (c.fault == Fault::undecodableInEmptiedWords)
            EXPECT_EQ(status.message.toStdString(),
                      "The shared settings on the server cannot be read. Nothing here was changed.");
        else
            EXPECT_FALSE(status.message.isEmpty());
        EXPECT_EQ(writesSince(from), std::vector<std::string>()) << "neither the swatch nor the row was written";
        EXPECT_EQ(rawRow(), rowBefore);
        EXPECT_TRUE(contains(a2.frameNames(), walnut)) << "A keeps its own frame";

        if (c.fault == Fault::undecodable || c.fault == Fault::undecodableInEmptiedWords || c.fault == Fault::emptied) {
            // Every later sync stops the same way until the row can be read, and changes nothing here.
            const std::vector<QString> framesBefore = a2.frameNames();
            EXPECT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::error);
            EXPECT_EQ(rawRow(), rowBefore);
            EXPECT_EQ(writesSince(from), std::vector<std::string>());
            EXPECT_EQ(a2.frameNames(), framesBefore);
            EXPECT_TRUE(a2.catalogue().settings().syncTombstones.empty());
            writeRawRow(readable.value(QStringLiteral("data")).toObject(),
                        readable.value(QStringLiteral("updated_at")).toString());
            continue;
        }
        // The next sync tries again and merges: both frames in the row and on A.
        EXPECT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_TRUE(contains(rowFrameNames(), ash));
        EXPECT_TRUE(contains(rowFrameNames(), walnut));
        EXPECT_TRUE(contains(a2.frameNames(), ash));
    }
}

// The server takes the sync's read of the row and never answers: once nothing has come for the silence time-out
// the sync says that the server did not answer in time (it was reached, and nobody cancelled), changes nothing
// here, and the next sync goes through.
TEST_F(SyncRowReadTest, aRowReadNeverAnsweredSaysTheServerDidNotAnswerInTime) {
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    const std::vector<QString> frames = a.frameNames();

    // Only the held read meets the short limit: the sync's first request is that read.
    m_silenceLimit = std::chrono::seconds(1);
    test::Computer& a2 = open(m_a);
    setFaults(R"({"rules":[{"method":"GET","path":"/rest/v1/velmoraviewer_settings","faults":["timeout"],)"
              R"("holdMs":20000}]})");
    const SyncStatus status = run(a2, a2.sync->syncNow());
    EXPECT_EQ(status.kind, SyncStatus::Kind::error);
    EXPECT_EQ(status.message,
              triesAgainAt(QStringLiteral("The server did not answer in time. The next sync tries again."),
                           status.retryAt.time()));
    EXPECT_EQ(a2.frameNames(), frames);

    setFaults({});
    m_silenceLimit.reset();
    test::Computer& a3 = open(m_a);
    EXPECT_EQ(run(a3, a3.sync->syncNow()).kind, SyncStatus::Kind::synced);
}
