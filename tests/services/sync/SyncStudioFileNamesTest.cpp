// Studio files whose names the storage refuses ("Oak%20Wood.jpg", as a browser saves a download) no longer stop
// settings sync: such a name is never sent, a library holding one is given names the storage takes at start, as
// a change that syncs, and an imported file is kept under such a name from the start. A name the storage took,
// and so the other computers hold already, stays as it is even where a new import would be named otherwise.
#include "TwoComputers.h"
#include "model/Json.h"
#include "support/DiskFaults.h"
#include "support/EventWaits.h"

using namespace corvane;
using namespace corvane::services::sync;

namespace {

class SyncStudioFileNamesTest : public test::TwoComputersTest {
protected:
    /// The file names of the rooms the row holds.
    QStringList rowRoomFiles() {
        QStringList names;
        const QJsonArray rooms = rawRow()
                                     .value(QStringLiteral("data"))
                                     .toObject()
                                     .value(QStringLiteral("settings"))
                                     .toObject()
                                     .value(QStringLiteral("roomScenes"))
                                     .toArray();
        for (const QJsonValue& room : rooms) names << room.toObject().value(QStringLiteral("filename")).toString();
        return names;
    }
    static QStringList roomFiles(test::Computer& c) {
        QStringList names;
        for (const RoomScene& room : c.catalogue().settings().roomScenes) names << room.filename;
        return names;
    }
    static QString inRooms(const QString& name) { return platform::DataFolders::roomsFolder() + u'/' + name; }
};

}  // namespace

TEST_F(SyncStudioFileNamesTest, aRoomNamedAsABrowserSavesItSyncsUnderANameTheStorageTakes) {
    const QString flag = QStringLiteral("vmv.didRenameUnsyncableFiles");
    // A name the storage takes, which a file chosen today would not keep (a colon, a direction override).
    const QString elmFile = QStringLiteral("Elm: Wood\u202e.jpg");
    // An earlier version kept the room under the name the file came with. Its picture cannot go up under that
    // name, but the rest of the settings still sync: B, an earlier version too, holds the room back, waiting for
    // its picture. (The rooms folder is read-only meanwhile, so that this version's sync cannot mend the name
    // either; it sends the rest but not the room, which the earlier version sent as well, and the row is given it.)
    for (test::Computer* c : {&m_a, &m_b}) c->prefs->setValue(flag, true);
    {
        test::Computer& a = open(m_a);
        writeFile(inRooms(QStringLiteral("Oak%20Wood.jpg")), test::swatchPng());
        writeFile(inRooms(elmFile), test::swatchPng());
        RoomScene oak, elm;
        oak.name = QStringLiteral("Oak Wood");
        oak.filename = QStringLiteral("Oak%20Wood.jpg");
        elm.name = QStringLiteral("Elm");
        elm.filename = elmFile;
        a.catalogue().editSettings([&](AppSettings& s) { s.roomScenes = {oak, elm}; });
        a.store->performSave(true);
        test::ReadOnlyFolder locked(platform::DataFolders::roomsFolder());
        ASSERT_TRUE(locked.ready());
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced) << a.sync->status().message.toStdString();
        ASSERT_EQ(rowRoomFiles(), QStringList{elmFile});
        const QJsonObject row = rawRow();
        QJsonObject data = row.value(QStringLiteral("data")).toObject();
        QJsonObject settings = data.value(QStringLiteral("settings")).toObject();
        settings.insert(QStringLiteral("roomScenes"),
                        QJsonArray{QJsonDocument::fromJson(*json::serialize(oak)).object(),
                                   QJsonDocument::fromJson(*json::serialize(elm)).object()});
        data.insert(QStringLiteral("settings"), settings);
        writeRawRow(data, row.value(QStringLiteral("updated_at")).toString());
        test::Computer& b = open(m_b);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        ASSERT_EQ(b.catalogue().heldSyncItems().rooms.size(), 1u);
        ASSERT_EQ(readFile(inRooms(elmFile)), test::swatchPng()) << "the storage took the name: B has the picture";
    }

    // This version's first start on A gives the file a name the storage takes, as a change of this computer's
    // that the next sync sends with the picture.
    m_a.prefs->remove(flag);
    test::Computer& a = open(m_a);
    ASSERT_TRUE(test::waitUntil([&] { return m_a.prefs->boolValue(flag, false); }));
    a.store->flushPendingSave();
    EXPECT_EQ(roomFiles(a), (QStringList{"Oak Wood.jpg", elmFile}));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced) << a.sync->status().message.toStdString();
    EXPECT_EQ(rowRoomFiles(), (QStringList{"Oak Wood.jpg", elmFile}));

    // A room imported from a browser's download is kept under such a name from the start.
    writeFile(root() + QStringLiteral("/Downloads/Pine%20Wood.jpg"), test::swatchPng());
    a.catalogue().importRoomScenes(root() + QStringLiteral("/Downloads/Pine%20Wood.jpg"));
    a.store->flushPendingSave();
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced) << a.sync->status().message.toStdString();
    EXPECT_EQ(rowRoomFiles(), (QStringList{"Oak Wood.jpg", elmFile, "Pine Wood.jpg"}));

    // B, still naming the old file, sends an edit of its own: it takes the new names over the old one it never
    // changed, and both rooms with their pictures.
    test::Computer& b = open(m_b);
    setVat(b, 12.5);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced) << b.sync->status().message.toStdString();
    EXPECT_EQ(rowRoomFiles(), (QStringList{"Oak Wood.jpg", elmFile, "Pine Wood.jpg"}));
    EXPECT_EQ(rowVat(), 12.5);
    EXPECT_EQ(roomFiles(b), (QStringList{"Oak Wood.jpg", elmFile, "Pine Wood.jpg"}));
    EXPECT_TRUE(b.catalogue().heldSyncItems().empty());
    EXPECT_EQ(readFile(inRooms(QStringLiteral("Oak Wood.jpg"))), test::swatchPng());
    EXPECT_EQ(readFile(inRooms(QStringLiteral("Pine Wood.jpg"))), test::swatchPng());
    EXPECT_EQ(readFile(inRooms(elmFile)), test::swatchPng());
}

// After the start gave every file names the storage takes, a room picture under a name it refuses comes back (put
// there by hand, or received from a computer of an earlier version): the next sync gives it such a name before it
// sends anything, and B receives the room with its picture instead of waiting for it. Where the name cannot be
// mended (the rooms folder cannot be written), the file is not sent and the status names it.
TEST_F(SyncStudioFileNamesTest, aNameTheStorageRefusesIsMendedBeforeASyncSendsIt) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    const auto addRoom = [&](test::Computer& c, const QString& name, const QString& file) {
        writeFile(inRooms(file), test::swatchPng());
        RoomScene room;
        room.name = name;
        room.filename = file;
        c.catalogue().editSettings([&](AppSettings& s) { s.roomScenes.push_back(room); });
        c.store->performSave(true);
    };
    {
        test::Computer& a = open(m_a);
        addRoom(a, QStringLiteral("Oak Wood"), QStringLiteral("Oak%20Wood.jpg"));
        const SyncStatus status = run(a, a.sync->syncNow());
        ASSERT_EQ(status.kind, SyncStatus::Kind::synced) << status.message.toStdString();
        EXPECT_EQ(status.failing, QString());
        EXPECT_EQ(rowRoomFiles(), QStringList{"Oak Wood.jpg"});
        EXPECT_EQ(roomFiles(a), QStringList{"Oak Wood.jpg"});
        EXPECT_FALSE(QFile::exists(inRooms(QStringLiteral("Oak%20Wood.jpg"))));
    }
    {
        test::Computer& b = open(m_b);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(roomFiles(b), QStringList{"Oak Wood.jpg"});
        EXPECT_TRUE(b.catalogue().heldSyncItems().empty());
        EXPECT_EQ(readFile(inRooms(QStringLiteral("Oak Wood.jpg"))), test::swatchPng());
    }

    test::Computer& a = open(m_a);
    addRoom(a, QStringLiteral("Pine Wood"), QStringLiteral("Pine%20Wood.jpg"));
    test::ReadOnlyFolder locked(platform::DataFolders::roomsFolder());
    ASSERT_TRUE(locked.ready());
    const SyncStatus status = run(a, a.sync->syncNow());
    ASSERT_EQ(status.kind, SyncStatus::Kind::synced) << status.message.toStdString();
    EXPECT_EQ(status.failing.toStdString(),
              "the picture of \u2068Pine Wood\u2069 is not sent: the server does not take its file name");
}
