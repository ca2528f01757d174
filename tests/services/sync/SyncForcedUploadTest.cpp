// "Upload this computer → cloud" makes A's copy the shared one on every computer. B, whose copy went wrong
// before (it deleted the studio's mouldings and pushed that), takes A's copy at its next sync instead of
// applying its own older deletions to it again and pushing them back; what B added meanwhile stays. The mark
// the forced upload leaves in the row makes no later sync take a normal write as forced: B's and A's later
// changes and deletions go through as usual. A row emptied by another client, or one this version cannot
// read, is refused: B's sync and push say so and change nothing on B or in the row, and A's forced upload
// replaces it.
#include "TwoComputers.h"
#include "model/Json.h"
#include "support/EventWaits.h"

#include <QTest>

using namespace corvane;
using namespace corvane::services::sync;

namespace {

enum class Wrong { deletedAndPushed, emptiedRow, unreadableRow };

class SyncForcedUploadTest : public test::TwoComputersTest, public ::testing::WithParamInterface<Wrong> {
protected:
    static bool has(const std::vector<QString>& names, const char* name) {
        return std::find(names.begin(), names.end(), QString::fromLatin1(name)) != names.end();
    }
    static void deleteFrame(test::Computer& c, const QUuid& id) {
        c.catalogue().deleteFrame(id);
        c.store->flushPendingSave();
        c.store->performSave(true);
    }
};

}  // namespace

TEST_P(SyncForcedUploadTest, theForcedCopyHoldsOnEveryComputer) {
    test::Computer& a = open(m_a);
    setVat(a, 17.5);
    addFrame(a, QStringLiteral("Oak"));
    addFrame(a, QStringLiteral("Walnut"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);

    if (GetParam() == Wrong::deletedAndPushed) {
        // B loses the studio's mouldings and VAT, and pushes that: the row records the deletions.
        for (const char* name : {"Oak", "Walnut"}) deleteFrame(b, frameId(b, QString::fromLatin1(name)));
        setVat(b, 20);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        ASSERT_FALSE(has(rowFrameNames(), "Oak"));
    } else {
        // Another client empties the row, or writes one this version cannot read: B's sync, and B's push of a
        // change of its own, stop and change nothing here or there.
        QJsonObject data = rawRow().value(QStringLiteral("data")).toObject();
        if (GetParam() == Wrong::emptiedRow)
            data = QJsonObject{{QStringLiteral("settings"), QJsonObject()},
                               {QStringLiteral("frames"), QJsonArray()},
                               {QStringLiteral("customLayouts"), QJsonArray()}};
        else
            data.insert(QStringLiteral("frames"), QStringLiteral("none"));
        writeRawRow(data, QStringLiteral("2030-01-01T00:00:00.000Z"));
        const QJsonObject refused = rawRow();
        const std::vector<QString> framesOfB = b.frameNames();
        const SyncStatus status = run(b, b.sync->syncNow());
        EXPECT_EQ(status.kind, SyncStatus::Kind::error);
        // Said in the application's words, not the reader's ("missing required key", "no settings").
        EXPECT_EQ(status.message.toStdString(), GetParam() == Wrong::emptiedRow
                                                    ? "The shared settings on the server are empty. Nothing here "
                                                      "was changed."
                                                    : "The shared settings on the server cannot be read. Nothing "
                                                      "here was changed.");
        test::Computer& pushing = open(m_b, std::chrono::milliseconds(10));
        setVat(pushing, 19);
        EXPECT_TRUE(test::waitUntil([&] { return pushing.sync->status().kind == SyncStatus::Kind::error; }));
        EXPECT_EQ(pushing.frameNames(), framesOfB);
        EXPECT_EQ(pushing.catalogue().settings().vatRatePercent, 19);
        EXPECT_EQ(rawRow(), refused);
    }
    test::Computer& b1 = open(m_b);
    addFrame(b1, QStringLiteral("Elm"));

    // A, which kept the studio, makes its copy the shared one.
    test::Computer& a2 = open(m_a);
    ASSERT_EQ(run(a2, a2.sync->forcePush()).kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(has(rowFrameNames(), "Oak"));

    // B's next sync takes it, and keeps its own new moulding.
    test::Computer& b2 = open(m_b);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    for (const char* name : {"Oak", "Walnut", "Elm"}) {
        EXPECT_TRUE(has(b2.frameNames(), name)) << name;
        EXPECT_TRUE(has(rowFrameNames(), name)) << name;
    }
    EXPECT_EQ(b2.catalogue().settings().vatRatePercent, 17.5) << "the forced copy's VAT wins B's earlier one";
    EXPECT_EQ(rowVat(), 17.5);
    EXPECT_TRUE(b2.catalogue().settings().syncTombstones.empty());

    // From here on syncs merge as usual: a deletion and a change made after the forced upload go through.
    deleteFrame(b2, frameId(b2, QStringLiteral("Walnut")));
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_FALSE(has(rowFrameNames(), "Walnut"));
    test::Computer& a3 = open(m_a);
    setVat(a3, 18);
    ASSERT_EQ(run(a3, a3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_FALSE(has(a3.frameNames(), "Walnut"));
    EXPECT_TRUE(has(a3.frameNames(), "Elm"));
    test::Computer& b3 = open(m_b);
    addFrame(b3, QStringLiteral("Ash"));
    ASSERT_EQ(run(b3, b3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(b3.catalogue().settings().vatRatePercent, 18);
    EXPECT_FALSE(has(b3.frameNames(), "Walnut"));
    for (const char* name : {"Oak", "Elm", "Ash"}) EXPECT_TRUE(has(rowFrameNames(), name)) << name;
    EXPECT_FALSE(has(rowFrameNames(), "Walnut"));
    EXPECT_EQ(rowVat(), 18);
}

INSTANTIATE_TEST_SUITE_P(Copies, SyncForcedUploadTest,
                         ::testing::Values(Wrong::deletedAndPushed, Wrong::emptiedRow, Wrong::unreadableRow),
                         [](const ::testing::TestParamInfo<Wrong>& info) {
                             switch (info.param) {
                                 case Wrong::deletedAndPushed:
                                     return std::string("deletedAndPushed");
                                 case Wrong::emptiedRow:
                                     return std::string("emptiedRow");
                                 case Wrong::unreadableRow:
                                     return std::string("unreadableRow");
                             }
                             return std::string();
                         });

namespace {

class SyncEditsAfterUploadTest : public test::TwoComputersTest {
protected:
    static FrameStyle frameOf(const std::vector<FrameStyle>& frames, const QUuid& id) {
        const auto f = std::find_if(frames.begin(), frames.end(), [&](const FrameStyle& x) { return x.id == id; });
        return f == frames.end() ? FrameStyle{} : *f;
    }
    std::vector<FrameStyle> rowFrames() {
        const auto read = json::parse<std::vector<FrameStyle>>(
            QJsonDocument(rawRow().value(QStringLiteral("data")).toObject().value(QStringLiteral("frames")).toArray())
                .toJson(QJsonDocument::Compact));
        return read ? *read : std::vector<FrameStyle>{};
    }
};

}  // namespace

// Another computer's "Upload this computer" replaces what the others held before it, not what a person types after
// it on a computer that has not synced since: B's edits made after the upload reached the row (a moulding's uplift,
// the slide duration) are merged onto the uploaded settings as any edit is. What B changed before the upload and had
// not sent (the moulding's name, the VAT) is what the upload replaces: B's sync keeps it in the sync history and says
// so, never "Synced" alone. B knows when each of its changes was made, also after a restart. Before and after are
// told on the server's clock, whichever computer's own clock runs 5 minutes ahead or behind (the edits 30 s before
// the upload and 25 s after it), and the row is never dated ahead of the server's time.
TEST_F(SyncEditsAfterUploadTest, anEditMadeAfterAnotherComputersUploadIsMergedOntoIt) {
    using namespace std::chrono_literals;
    struct Case {
        const char* label;
        bool editBefore;
        bool editAfter;
        std::chrono::minutes uploaderOff{0};
        std::chrono::minutes editorOff{0};
    };
    const Case cases[] = {{"an edit after the upload", false, true},
                          {"edits before the upload, not sent", true, false},
                          {"one moulding's name before and its uplift after", true, true},
                          {"B's clock 5 minutes behind", true, true, 0min, -5min},
                          {"B's clock 5 minutes ahead", true, true, 0min, 5min},
                          {"A's clock 5 minutes ahead", true, true, 5min, 0min},
                          {"A's clock 5 minutes behind", true, true, -5min, 0min}};
    // The server states its time in whole seconds: a date a computer gives may be up to this far ahead of it.
    constexpr qint64 kStatedResolutionMs = 1000;
    const auto rowDate = [this] {
        return parseRowDate(rawRow().value(QStringLiteral("updated_at")).toString()).value_or(0);
    };
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    const QUuid oak = frameId(m_b, QStringLiteral("Oak"));
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ++round;
        m_a.clockOff = c.uploaderOff;
        m_b.clockOff = c.editorOff;
        test::Computer& a = open(m_a);
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        test::Computer& b = open(m_b);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        const QString renamed = QStringLiteral("Oak renamed on B %1").arg(round);
        if (c.editBefore) {
            editFrame(b, oak, [&](FrameStyle& f) { f.name = renamed; });
            setVat(b, 30 + round);
        }

        // A makes its copy the shared one; B has not synced since.
        m_time.pass(30s);
        test::Computer& a2 = open(m_a);
        ASSERT_EQ(run(a2, a2.sync->forcePush()).kind, SyncStatus::Kind::synced);
        const FrameStyle oakOfA = frameOf(a2.catalogue().frames(), oak);
        const AppSettings settingsOfA = a2.catalogue().settings();
        EXPECT_LE(rowDate(), m_time.now() + kStatedResolutionMs) << "the upload dated the row ahead of the server";

        m_time.pass(25s);
        test::Computer& b2 = open(m_b);
        if (c.editAfter) {
            editFrame(b2, oak, [&](FrameStyle& f) { f.priceUplift = round + 0.5; });
            setSlideDuration(b2, 5 + round);
        }
        const SyncStatus status = run(b2, b2.sync->syncNow());
        ASSERT_EQ(status.kind, SyncStatus::Kind::synced) << status.message.toStdString();
        EXPECT_LE(rowDate(), m_time.now() + kStatedResolutionMs) << "B dated the row ahead of the server";
        for (const bool inRow : {false, true}) {
            SCOPED_TRACE(inRow ? "the row" : "B");
            const FrameStyle held = frameOf(inRow ? rowFrames() : b2.catalogue().frames(), oak);
            const double slide = inRow ? rowSettings().value(QStringLiteral("slideDuration")).toDouble()
                                       : b2.catalogue().settings().slideDuration;
            const double vat = inRow ? rowVat() : b2.catalogue().settings().vatRatePercent;
            EXPECT_EQ(held.priceUplift, c.editAfter ? round + 0.5 : oakOfA.priceUplift);
            EXPECT_EQ(slide, c.editAfter ? 5 + round : settingsOfA.slideDuration);
            EXPECT_EQ(held.name, oakOfA.name);
            EXPECT_EQ(vat, settingsOfA.vatRatePercent);
        }
        if (!c.editBefore) {
            EXPECT_TRUE(status.setAside.isEmpty()) << status.setAside.toStdString();
            continue;
        }
        const QString told = QStringLiteral(
            "2 changes made here before another computer's \u201CUpload this computer\u201D were replaced by it, and "
            "kept in the sync history (syncHistory/");
        ASSERT_TRUE(status.setAside.startsWith(told)) << status.setAside.toStdString();
        const QString kept = status.setAside.mid(told.size()).chopped(1);
        EXPECT_TRUE(
            readFile(platform::DataFolders::syncHistoryFolder() + QLatin1Char('/') + kept).contains(renamed.toUtf8()))
            << kept.toStdString();
    }
}
