// A bucket that answers a picture's download with a passing error (busy, rate-limited, failing) while the
// other computer pulls: the pull fails and says why, nothing of it is applied, and neither that computer's
// next push nor its next sync loses the moulding or room whose picture could not be fetched.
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
    /// The room names in the row's payload.
    std::vector<QString> rowRoomNames() {
        std::vector<QString> names;
        const QJsonArray rooms = rowSettings().value(QStringLiteral("roomScenes")).toArray();
        for (const QJsonValue& r : rooms) names.push_back(r.toObject().value(QStringLiteral("name")).toString());
        return names;
    }
};

}  // namespace

TEST_F(SyncBusyBucketTest, aPictureAnsweredWithAPassingErrorFailsThePullAndLosesNothing) {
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
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        test::Computer& a2 = open(m_a);
        if (c.room)
            addRoom(a2, name);
        else
            addFrame(a2, name);
        ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);

        // B pulls; the bucket answers the picture with the passing error.
        test::Computer& b2 = open(m_b, std::chrono::milliseconds(10));
        const std::vector<QString> framesOfB = b2.frameNames();
        const std::vector<QString> roomsOfB = roomNames(b2);
        const QByteArray target = (c.room ? "/rooms/" : "/frames/") + QByteArray(c.name) + ".png";
        m_proxy->answerNext("GET", target,
                            test::httpAnswer(c.status, R"({"statusCode":")" + QByteArray::number(c.status) +
                                                           R"(","error":"busy","message":"Try again"})"));
        const SyncStatus failed = run(b2, b2.sync->syncNow());
        EXPECT_FALSE(m_proxy->armed()) << "the picture was asked for";
        EXPECT_EQ(failed.kind, SyncStatus::Kind::error);
        // Said as a sentence, never the bucket's own words.
        EXPECT_TRUE(failed.message.startsWith(QStringLiteral("The server ")) &&
                    failed.message.contains(QStringLiteral("(%1). The next sync tries again.").arg(c.status)))
            << failed.message.toStdString();
        EXPECT_EQ(b2.frameNames(), framesOfB);
        EXPECT_EQ(roomNames(b2), roomsOfB);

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
        EXPECT_EQ(readFile((c.room ? DataFolders::roomsFolder() : DataFolders::framesFolder()) + QLatin1Char('/') +
                           name + QStringLiteral(".png")),
                  test::swatchPng());
        test::Computer& a3 = open(m_a);
        EXPECT_EQ(run(a3, a3.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_TRUE(holds(a3, name, c.room));
        EXPECT_EQ(a3.catalogue().settings().companyName, edited.companyName);
    }
}
