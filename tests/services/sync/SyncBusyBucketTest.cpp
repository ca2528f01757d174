// A bucket that answers a picture's download with an error (busy, rate-limited, failing) while the other
// computer pulls: the pull takes every other change of the row, and holds back, listed as waiting, only the
// moulding or room whose picture did not come; neither that computer's next push nor its next sync loses it,
// and a picture the bucket keeps failing to give is named, without holding up the others.
#include "TwoComputers.h"
#include "support/EventWaits.h"

using namespace corvane;
using namespace corvane::services::sync;
using platform::DataFolders;

namespace {

class SyncBusyBucketTest : public test::TwoComputersTest {
protected:
    void SetUp() override {
        test::TwoComputersTest::SetUp();
        useProxy();
    }
    static void addRoom(test::Computer& c, const QString& name) {
        writeFile(DataFolders::roomsFolder() + QLatin1Char('/') + name + QStringLiteral(".png"), test::swatchPng());
        AppSettings settings = c.catalogue().settings();
        RoomScene room;
        room.name = name;
        room.filename = name + QStringLiteral(".png");
        settings.roomScenes.push_back(room);
        c.catalogue().setSettings(settings);
        c.store->flushPendingSave();
        c.store->performSave(true);
    }
    static std::vector<QString> roomNames(test::Computer& c) {
        std::vector<QString> names;
        for (const RoomScene& r : c.catalogue().settings().roomScenes) names.push_back(r.name);
        return names;
    }
    static bool holds(test::Computer& c, const QString& name, bool room) {
        const std::vector<QString> names = room ? roomNames(c) : c.frameNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    QJsonObject rowSettings() {
        return rawRow().value(QStringLiteral("data")).toObject().value(QStringLiteral("settings")).toObject();
    }
    static double firstPrintPrice(test::Computer& c) { return c.catalogue().settings().printSizes.front().price; }
    static void setFirstPrintPrice(test::Computer& c, double price) {
        c.catalogue().editSettings([price](AppSettings& s) { s.printSizes.front().price = price; });
        c.store->performSave(true);
    }
    /// The room names in the row's payload.
    std::vector<QString> rowRoomNames() {
        std::vector<QString> names;
        const QJsonArray rooms = rowSettings().value(QStringLiteral("roomScenes")).toArray();
        for (const QJsonValue& r : rooms) names.push_back(r.toObject().value(QStringLiteral("name")).toString());
        return names;
    }
};

}  // namespace

TEST_F(SyncBusyBucketTest, aPictureTheBucketDoesNotGiveHoldsBackOnlyItsItem) {
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);

    struct Case {
        int status;
        const char* name;
        bool room;
    };
    const Case cases[] = {{503, "Maple", false}, {429, "Loft", true}, {500, "Walnut", false}};
    double price = 40;
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        // A adds the item and changes a print size's price.
        test::Computer& a2 = open(m_a);
        if (c.room)
            addRoom(a2, name);
        else
            addFrame(a2, name);
        setFirstPrintPrice(a2, ++price);
        ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);

        // B pulls; the bucket answers the picture with the error.
        test::Computer& b2 = open(m_b, std::chrono::milliseconds(10));
        const QByteArray target = (c.room ? "/rooms/" : "/frames/") + QByteArray(c.name) + ".png";
        m_proxy->answerNext("GET", target,
                            test::httpAnswer(c.status, R"({"statusCode":")" + QByteArray::number(c.status) +
                                                           R"(","error":"busy","message":"Try again"})"));
        const SyncStatus synced = run(b2, b2.sync->syncNow());
        EXPECT_FALSE(m_proxy->armed()) << "the picture was asked for";
        EXPECT_EQ(synced.kind, SyncStatus::Kind::synced) << synced.message.toStdString();
        EXPECT_EQ(m_proxy->count("GET /storage/v1/object/velmoraviewer-assets/" + accountFolder(m_rowID)->toLatin1() +
                                 target),
                  1)
            << "asked for once in the sync";
        // Every other change is taken; the item waits, out of B's list, for its picture.
        EXPECT_EQ(firstPrintPrice(b2), price);
        EXPECT_FALSE(holds(b2, name, c.room));
        const store::HeldSyncItems& held = b2.catalogue().heldSyncItems();
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(c.room ? held.rooms.front().item.name : held.frames.front().item.name, name);
        // Nothing of it left the row, and no deletion was recorded.
        const std::vector<QString> rowHolds = c.room ? rowRoomNames() : rowFrameNames();
        EXPECT_NE(std::find(rowHolds.begin(), rowHolds.end(), name), rowHolds.end());
        EXPECT_TRUE(rowSettings().value(QStringLiteral("syncTombstones")).toArray().isEmpty());

        // B's next push keeps what B never had a picture for in the shared row.
        AppSettings edited = b2.catalogue().settings();
        edited.companyName = QStringLiteral("Studio after ") + name;
        bool pushed = false;
        QObject::connect(b2.sync.get(), &SettingsSync::statusChanged,
                         [&] { pushed = pushed || b2.sync->status().kind == SyncStatus::Kind::syncing; });
        b2.catalogue().setSettings(edited);
        b2.store->flushPendingSave();
        b2.store->performSave(true);
        ASSERT_TRUE(test::waitUntil([&] { return pushed && b2.sync->status().kind != SyncStatus::Kind::syncing; }));
        EXPECT_EQ(b2.sync->status().kind, SyncStatus::Kind::synced);
        EXPECT_EQ(rowSettings().value(QStringLiteral("companyName")).toString(), edited.companyName);
        const std::vector<QString> inRow = c.room ? rowRoomNames() : rowFrameNames();
        EXPECT_NE(std::find(inRow.begin(), inRow.end(), name), inRow.end());

        // The next syncs bring it, picture and all, to B, and A keeps it.
        test::Computer& b3 = open(m_b);
        EXPECT_EQ(run(b3, b3.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_TRUE(holds(b3, name, c.room));
        EXPECT_TRUE(b3.catalogue().heldSyncItems().empty());
        EXPECT_EQ(readFile((c.room ? DataFolders::roomsFolder() : DataFolders::framesFolder()) + QLatin1Char('/') +
                           name + QStringLiteral(".png")),
                  test::swatchPng());
        test::Computer& a3 = open(m_a);
        EXPECT_EQ(run(a3, a3.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_TRUE(holds(a3, name, c.room));
        EXPECT_EQ(a3.catalogue().settings().companyName, edited.companyName);
    }
}

// The bucket fails every download of one swatch. The swatches listed after it still arrive on B's first sync;
// that moulding alone waits, and from the third sync in a row that could not fetch it the status names its
// picture. Once the bucket gives it, the next sync brings it and the status names nothing.
TEST_F(SyncBusyBucketTest, aPictureThatKeepsFailingIsNamedAndHoldsUpNoOther) {
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    const QStringList others{QStringLiteral("Ash"), QStringLiteral("Beech"), QStringLiteral("Cedar"),
                             QStringLiteral("Elm"), QStringLiteral("Fir"),   QStringLiteral("Larch")};
    for (const QString& name : others) addFrame(a, name);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);

    setFaults(R"({"rules":[{"method":"GET","path":"/storage/v1/object/velmoraviewer-assets/*/frames/Oak.png",)"
              R"("faults":["500"]}]})");
    test::Computer& b = open(m_b);
    for (int sync = 1; sync <= 3; ++sync) {
        SCOPED_TRACE(sync);
        const SyncStatus status = run(b, b.sync->syncNow());
        EXPECT_EQ(status.kind, SyncStatus::Kind::synced) << status.message.toStdString();
        for (const QString& name : others) EXPECT_TRUE(holds(b, name, false)) << name.toStdString();
        ASSERT_EQ(b.catalogue().heldSyncItems().frames.size(), 1u);
        EXPECT_EQ(b.catalogue().heldSyncItems().frames.front().item.name, QStringLiteral("Oak"));
        EXPECT_EQ(status.failing.toStdString(),
                  sync < 3 ? "" : "the picture of \u2068Oak\u2069 failed 3 syncs in a row");
    }
    EXPECT_TRUE(has(rowFrameNames(), "Oak"));

    setFaults({});
    const SyncStatus status = run(b, b.sync->syncNow());
    EXPECT_EQ(status.kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(status.failing.isEmpty()) << status.failing.toStdString();
    EXPECT_TRUE(holds(b, QStringLiteral("Oak"), false));
    EXPECT_TRUE(b.catalogue().heldSyncItems().empty());
}
