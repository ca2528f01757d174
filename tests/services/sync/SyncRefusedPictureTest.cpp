// A picture the storage refuses for good (403 on its upload) is never named by the row. The change that names it (a
// room added with it, or a room whose picture it replaced) stays on the computer that made it, which names the
// picture in its status; everything else that computer changed reaches the row, and the other computers keep the
// room as the row held it before, or never see the new one. Once the storage takes the picture, the next sync sends
// the change, also from a computer started again since.
#include "TwoComputers.h"

using namespace corvane;
using namespace corvane::services::sync;
using platform::DataFolders;

namespace {

class SyncRefusedPictureTest : public test::TwoComputersTest {
protected:
    static std::optional<RoomScene> roomOf(const std::vector<RoomScene>& rooms, const QString& name) {
        const auto room = std::find_if(rooms.begin(), rooms.end(), [&](const RoomScene& r) { return r.name == name; });
        return room == rooms.end() ? std::nullopt : std::optional(*room);
    }
    static std::optional<RoomScene> room(test::Computer& c, const QString& name) {
        return roomOf(c.catalogue().settings().roomScenes, name);
    }
    /// The file of the room `name` as the row names it; none when the row holds no such room.
    std::optional<QString> rowRoomFile(const QString& name) {
        for (const QJsonValue& r : rowSettings().value(QStringLiteral("roomScenes")).toArray())
            if (r.toObject().value(QStringLiteral("name")).toString() == name)
                return r.toObject().value(QStringLiteral("filename")).toString();
        return std::nullopt;
    }
    static void setTaxLabel(test::Computer& c, const QString& label) {
        c.catalogue().editSettings([&](AppSettings& s) { s.vatLabel = label; });
        c.store->performSave(true);
    }
    /// The picture `file` chosen from outside the data folder and imported as a room.
    void importRoom(test::Computer& c, const QString& file) {
        const QString chosen = root() + QStringLiteral("/Pictures/") + file;
        writeFile(chosen, test::swatchPng());
        ASSERT_TRUE(c.catalogue().importRoomScenes(chosen));
        c.store->performSave(true);
    }
};

}  // namespace

TEST_F(SyncRefusedPictureTest, theRowNeverNamesAPictureTheBucketLacks) {
    // The studio shares the room Nursery, with its picture.
    {
        test::Computer& a = open(m_a);
        ASSERT_NO_FATAL_FAILURE(importRoom(a, QStringLiteral("Nursery.png")));
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        test::Computer& b = open(m_b);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        ASSERT_TRUE(room(b, QStringLiteral("Nursery")));
    }
    // The storage refuses these pictures, whenever they are sent.
    setFaults(R"({"rules": [{"method": "POST", "path": "/storage/v1/object/velmoraviewer-assets/*/rooms/Refused*",
                             "faults": ["403"]}]})");
    struct Case {
        const char* label;
        bool byPush;
        bool replacesAPicture;
        const char* failing;
    };
    const Case cases[] = {
        {"a room added, by a scheduled push", true, false,
         "the picture of \u2068Refused Room\u2069 is not sent: the server refused it (403)"},
        // The room added before is still refused, and named with it.
        {"a room's picture replaced, by Sync Now", false, true,
         "the picture of \u2068Nursery\u2069 and 1 more are not sent: the server refused them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::Computer& a = open(m_a, std::chrono::milliseconds(c.byPush ? 10 : 3'600'000));
        if (c.replacesAPicture) {
            writeFile(DataFolders::roomsFolder() + QStringLiteral("/Refused Nursery.png"), test::swatchPng());
            RoomScene nursery = *room(a, QStringLiteral("Nursery"));
            nursery.filename = QStringLiteral("Refused Nursery.png");
            a.catalogue().updateRoomScene(nursery);
            a.store->flushPendingSave();
            a.store->performSave(true);
        } else {
            ASSERT_NO_FATAL_FAILURE(importRoom(a, QStringLiteral("Refused Room.png")));
        }
        const QString label = QString::fromLatin1(c.label);
        setTaxLabel(a, label);
        const SyncStatus status =
            c.byPush
                ? (test::waitUntil([&] { return a.sync->status().kind == SyncStatus::Kind::synced; }), a.sync->status())
                : run(a, a.sync->syncNow());
        ASSERT_EQ(status.kind, SyncStatus::Kind::synced) << status.message.toStdString();
        EXPECT_EQ(status.failing.toStdString(), c.failing);
        // Everything else is sent; the row keeps Nursery's picture in the bucket, and no room whose picture is not.
        EXPECT_EQ(rowSettings().value(QStringLiteral("vatLabel")).toString(), label);
        EXPECT_EQ(rowRoomFile(QStringLiteral("Nursery")), QStringLiteral("Nursery.png"));
        EXPECT_FALSE(rowRoomFile(QStringLiteral("Refused Room")));
        // A keeps its own change.
        EXPECT_TRUE(room(a, QStringLiteral("Refused Room")));
        EXPECT_EQ(room(a, QStringLiteral("Nursery"))->filename,
                  c.replacesAPicture ? QStringLiteral("Refused Nursery.png") : QStringLiteral("Nursery.png"));

        // B takes the label and goes on showing Nursery with the picture it has; it waits for nothing.
        test::Computer& b = open(m_b);
        const SyncStatus bSynced = run(b, b.sync->syncNow());
        ASSERT_EQ(bSynced.kind, SyncStatus::Kind::synced);
        EXPECT_TRUE(bSynced.failing.isEmpty()) << bSynced.failing.toStdString();
        EXPECT_EQ(b.catalogue().settings().vatLabel, label);
        ASSERT_TRUE(room(b, QStringLiteral("Nursery")));
        EXPECT_EQ(room(b, QStringLiteral("Nursery"))->filename, QStringLiteral("Nursery.png"));
        EXPECT_FALSE(room(b, QStringLiteral("Refused Room")));
        EXPECT_TRUE(b.catalogue().heldSyncItems().empty());
    }

    // The storage takes the pictures again: A's next sync, from a new start, sends them and both changes with them,
    // and B shows both rooms with their new pictures.
    setFaults({});
    test::Computer& a = open(m_a);
    const SyncStatus sent = run(a, a.sync->syncNow());
    EXPECT_EQ(sent.kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(sent.failing.isEmpty()) << sent.failing.toStdString();
    EXPECT_EQ(rowRoomFile(QStringLiteral("Nursery")), QStringLiteral("Refused Nursery.png"));
    EXPECT_EQ(rowRoomFile(QStringLiteral("Refused Room")), QStringLiteral("Refused Room.png"));
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(room(b, QStringLiteral("Nursery"))->filename, QStringLiteral("Refused Nursery.png"));
    ASSERT_TRUE(room(b, QStringLiteral("Refused Room")));
    for (const char* file : {"Refused Nursery.png", "Refused Room.png"})
        EXPECT_EQ(readFile(DataFolders::roomsFolder() + QLatin1Char('/') + QString::fromLatin1(file)),
                  test::swatchPng())
            << file;
}
