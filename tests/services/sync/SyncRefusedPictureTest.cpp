// A picture the storage refuses for good (403 on its upload) holds back only the room that shows it: every other
// change of this computer's reaches the row, the status names the room, the other computers hold the room back
// until its picture is in the bucket, and once the storage takes it every computer shows the room with it.
#include "TwoComputers.h"

using namespace corvane;
using namespace corvane::services::sync;
using platform::DataFolders;

namespace {

class SyncRefusedPictureTest : public test::TwoComputersTest {
protected:
    static bool hasRoom(test::Computer& c, const QString& name) {
        const auto& rooms = c.catalogue().settings().roomScenes;
        return std::any_of(rooms.begin(), rooms.end(), [&](const RoomScene& r) { return r.name == name; });
    }
    static void setTaxLabel(test::Computer& c, const QString& label) {
        c.catalogue().editSettings([&](AppSettings& s) { s.vatLabel = label; });
        c.store->performSave(true);
    }
};

}  // namespace

TEST_F(SyncRefusedPictureTest, holdsBackOnlyItsRoomAndEverythingElseIsSent) {
    bothHold(QStringLiteral("Oak"));
    // The storage refuses this one picture, whenever it is sent.
    setFaults(R"({"rules": [{"method": "POST", "path": "/storage/v1/object/velmoraviewer-assets/*/rooms/Refused*",
                             "faults": ["403"]}]})");
    for (const bool byPush : {true, false}) {
        SCOPED_TRACE(byPush ? "a scheduled push" : "Sync Now");
        test::Computer& a = open(m_a, std::chrono::milliseconds(byPush ? 10 : 3'600'000));
        const QString room = byPush ? QStringLiteral("Refused Room") : QStringLiteral("Refused Den");
        const QString chosen = root() + QStringLiteral("/Pictures/") + room + QStringLiteral(".png");
        writeFile(chosen, test::swatchPng());
        ASSERT_TRUE(a.catalogue().importRoomScenes(chosen));
        const QString label = byPush ? QStringLiteral("Sales tax") : QStringLiteral("GST");
        setTaxLabel(a, label);
        const SyncStatus status =
            byPush
                ? (test::waitUntil([&] { return a.sync->status().kind == SyncStatus::Kind::synced; }), a.sync->status())
                : run(a, a.sync->syncNow());
        ASSERT_EQ(status.kind, SyncStatus::Kind::synced) << status.message.toStdString();
        // The room refused earlier is offered again with the second, and refused again.
        EXPECT_EQ(status.failing.toStdString(),
                  byPush ? "the picture of \u2068Refused Room\u2069 is not sent: the server refused it (403)"
                         : "the picture of \u2068Refused Den\u2069 and 1 more are not sent: the server refused them");
        EXPECT_EQ(rowSettings().value(QStringLiteral("vatLabel")).toString(), label);
        EXPECT_TRUE(hasRoom(a, room));

        // B takes the label, and holds the room back: its picture is not in the bucket.
        test::Computer& b = open(m_b);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(b.catalogue().settings().vatLabel, label);
        EXPECT_FALSE(hasRoom(b, room));
    }

    // The storage takes the pictures again: A's next sync sends them, and B shows both rooms with them.
    setFaults({});
    test::Computer& a = open(m_a);
    const SyncStatus sent = run(a, a.sync->syncNow());
    EXPECT_EQ(sent.kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(sent.failing.isEmpty()) << sent.failing.toStdString();
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    for (const char* room : {"Refused Room", "Refused Den"}) {
        EXPECT_TRUE(hasRoom(b, QString::fromLatin1(room))) << room;
        EXPECT_EQ(readFile(DataFolders::roomsFolder() + QLatin1Char('/') + QString::fromLatin1(room) +
                           QStringLiteral(".png")),
                  test::swatchPng());
    }
}
