/*
 * Checks how the store's catalogue takes in a SyncPayload made on another computer, and what
 * becomes of items whose picture files are absent here. Each test first writes some files into the
 * local data folders, then builds a store with makeDocument and reads back both the working lists
 * and syncSnapshot. The working lists hold what this computer can show, while the snapshot also
 * includes the held items, in their original order. Two of the tests destroy a store and build
 * another over the same folders, so what the second one knows must have come from disk.
 */
#include "StoreFixture.h"
#include "model/Json.h"

#include "platform/DataFolders.h"
#include "store/core/StoreRecords.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

class StoreSyncApplyTest : public test::StoreTest {};

TEST_F(StoreSyncApplyTest, takesThePayloadOverAsThisComputersOwn) {
    skipStarterContent();
    auto store = makeDocument();
    store->flushPendingSave();
    store->performSave(true);

    // Only these two files exist locally, so they decide which rooms and mouldings remain in the
    // working settings: gone.png, also-gone.png and ash.jpg have no match.
    writeFile(DataFolders::roomsFolder() + QStringLiteral("/lounge.png"), "png");
    writeFile(DataFolders::framesFolder() + QStringLiteral("/oak.jpg"), "jpg");

    SyncPayload payload;
    AppSettings& s = payload.settings;
    s.logoPath = QStringLiteral("/Users/other/Library/Corvane View/branding/logo-1.png");
    // One name with folders and one without: "a/b/song.mp3" must become "song.mp3", while
    // "bare.mp3" must come through unchanged.
    s.musicTracks = {MusicTrack{QUuid::createUuid(), QStringLiteral("a/b/song.mp3"), 1},
                     MusicTrack{QUuid::createUuid(), QStringLiteral("bare.mp3"), 2}};
    WelcomeSlide withImage, without;
    withImage.imageFilename = QStringLiteral("/x/welcome-1.png");
    s.welcomeSlides = {without, withImage};
    // Covers the renaming of "Art Panel" to "Wall Art". The match is case-sensitive, so "art
    // panel" stays, and the repeated entry gives "Wall Art" twice because duplicates are not
    // merged.
    s.enabledProductCategories = {QStringLiteral("Art Panel"), QStringLiteral("Art Panel"), QStringLiteral("Framed"),
                                  QStringLiteral("art panel")};
    RoomScene r1, r2, r3;
    r1.filename = QStringLiteral("gone.png");
    r2.filename = QStringLiteral("/other/rooms/lounge.png");
    r3.filename = QStringLiteral("also-gone.png");
    s.roomScenes = {r1, r2, r3};
    FrameStyle oak, plain, missing;
    // The width is read out of the name: "Oak_20mm" becomes "Oak" with 20 / 25.4, about 0.787
    // inches. The moulding below has no such suffix and must keep its given 0.5. Both end up with
    // the same name and swatch, yet remain two entries.
    oak.name = QStringLiteral("Oak_20mm");
    oak.swatchPath = QStringLiteral("/other/frames/oak.jpg");
    plain.name = QStringLiteral("Oak");
    plain.swatchPath = QStringLiteral("oak.jpg");
    plain.widthInchesParsed = 0.5;
    missing.name = QStringLiteral("Ash_30mm");
    missing.swatchPath = QStringLiteral("ash.jpg");
    payload.frames = {oak, plain, missing};
    payload.customLayouts = {CustomLayout{}};

    // The spies are attached after the saves above, so their counts cover the apply alone.
    QSignalSpy settingsSpy(&store->catalogue(), &StudioCatalogue::settingsChanged);
    QSignalSpy framesSpy(&store->catalogue(), &StudioCatalogue::framesChanged);
    QSignalSpy layoutsSpy(&store->catalogue(), &StudioCatalogue::customLayoutsChanged);
    // What an observer reads when told: the payload already re-pointed to this computer, never the other
    // computer's paths on the way there.
    std::vector<std::optional<QString>> logosSeen;
    QObject::connect(&store->catalogue(), &StudioCatalogue::settingsChanged,
                     [&] { logosSeen.push_back(store->catalogue().settings().logoPath); });
    store->catalogue().applySyncPayload(payload);
    EXPECT_EQ(settingsSpy.count(), 1) << "the payload and its clean-ups are one assignment";
    EXPECT_EQ(logosSeen, (std::vector<std::optional<QString>>{QStringLiteral("logo-1.png")}));
    EXPECT_EQ(framesSpy.count(), 1);
    EXPECT_EQ(layoutsSpy.count(), 1);

    const AppSettings& now = store->catalogue().settings();
    // The test creates no logo, music or welcome image file, yet their names are kept. Unlike
    // rooms and mouldings, these entries are not taken out of the settings when the file is
    // absent.
    EXPECT_EQ(now.logoPath, QStringLiteral("logo-1.png"));
    EXPECT_FALSE(now.musicPath);
    EXPECT_EQ(now.musicTracks[0].filename, QStringLiteral("song.mp3"));
    EXPECT_EQ(now.musicTracks[1].filename, QStringLiteral("bare.mp3"));
    EXPECT_FALSE(now.welcomeSlides[0].imageFilename);
    EXPECT_EQ(now.welcomeSlides[1].imageFilename, QStringLiteral("welcome-1.png"));
    EXPECT_EQ(now.enabledProductCategories,
              (std::vector<QString>{QStringLiteral("Wall Art"), QStringLiteral("Wall Art"), QStringLiteral("Framed"),
                                    QStringLiteral("art panel")}));
    // An ASSERT rather than an EXPECT, because the next line indexes the list and must not run if
    // it is empty.
    ASSERT_EQ(now.roomScenes.size(), 1u);
    EXPECT_EQ(now.roomScenes[0].filename, QStringLiteral("lounge.png"));

    ASSERT_EQ(store->catalogue().frames().size(), 2u);
    EXPECT_EQ(store->catalogue().frames()[0].name, QStringLiteral("Oak"));
    EXPECT_DOUBLE_EQ(store->catalogue().frames()[0].widthInchesParsed, 20 / 25.4);
    EXPECT_EQ(store->catalogue().frames()[0].swatchPath, QStringLiteral("oak.jpg"));
    EXPECT_EQ(store->catalogue().frames()[1].widthInchesParsed, 0.5);
    EXPECT_EQ(store->catalogue().customLayouts().size(), 1u);

    EXPECT_TRUE(store->catalogue().globalsDirty());
    // The test calls no save after applySyncPayload, so the two mouldings and one room read back
    // show that the apply wrote the globals file itself, even though globalsDirty is still true.
    EXPECT_FALSE(store->isSavePending());
    auto written = json::parse<Globals>(readFile(DataFolders::globalsFile()));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->frames->size(), 2u);
    EXPECT_EQ(written->settings.roomScenes.size(), 1u);
}

namespace {

std::vector<QString> namesOf(const std::vector<FrameStyle>& frames) {
    std::vector<QString> names;
    for (const FrameStyle& f : frames) names.push_back(f.name);
    return names;
}

}  // namespace

// A moulding whose swatch is not here is held out of the working settings, never dropped: it stays in the
// synced view at its place (so a push still carries it), survives a restart in "syncHeld.json", and comes
// back to its place once its file is here.
TEST_F(StoreSyncApplyTest, aMouldingWithoutItsSwatchIsHeldNotDropped) {
    skipStarterContent();
    writeFile(DataFolders::framesFolder() + QStringLiteral("/Oak.png"), "png");
    writeFile(DataFolders::framesFolder() + QStringLiteral("/Elm.png"), "png");
    SyncPayload payload;
    // The two mouldings without a file sit between the two that have one, so the snapshot checks
    // prove that held items are merged back at their place and not appended at the end.
    payload.frames = {test::frameWithSwatch(QStringLiteral("Oak")), test::frameWithSwatch(QStringLiteral("Ash")),
                      test::frameWithSwatch(QStringLiteral("Birch")), test::frameWithSwatch(QStringLiteral("Elm"))};
    RoomScene lounge;
    lounge.name = QStringLiteral("Lounge");
    lounge.filename = QStringLiteral("lounge.jpg");
    payload.settings.roomScenes = {lounge};
    const std::vector<QString> all{QStringLiteral("Oak"), QStringLiteral("Ash"), QStringLiteral("Birch"),
                                   QStringLiteral("Elm")};
    {
        // The scope destroys this store before the next is built. No save is called explicitly, so
        // the payload and its held items must reach the disk without one.
        auto store = makeDocument();
        store->catalogue().applySyncPayload(payload);
        EXPECT_EQ(namesOf(store->catalogue().frames()),
                  (std::vector<QString>{QStringLiteral("Oak"), QStringLiteral("Elm")}));
        EXPECT_TRUE(store->catalogue().settings().roomScenes.empty());
        EXPECT_EQ(namesOf(store->catalogue().syncSnapshot()->frames), all);
        EXPECT_EQ(store->catalogue().syncSnapshot()->settings.roomScenes.size(), 1u);
    }
    // After a restart, and after an edit of the working mouldings.
    auto store = makeDocument();
    EXPECT_EQ(namesOf(store->catalogue().syncSnapshot()->frames), all);
    auto frames = store->catalogue().frames();
    // Index 1 is Elm, as the working list is only Oak and Elm. Renaming the neighbour of the held
    // items must not move them, and passing setFrames a list without Ash and Birch must not delete
    // them.
    frames[1].name = QStringLiteral("Elm Dark");
    store->catalogue().setFrames(frames);
    EXPECT_EQ(namesOf(store->catalogue().syncSnapshot()->frames),
              (std::vector<QString>{QStringLiteral("Oak"), QStringLiteral("Ash"), QStringLiteral("Birch"),
                                    QStringLiteral("Elm Dark")}));

    // Only Birch's picture arrives, so the revival is partial: Birch returns between Oak and Elm
    // Dark, and Ash remains the one held moulding.
    writeFile(DataFolders::framesFolder() + QStringLiteral("/Birch.png"), "png");
    const auto viewBefore = store->catalogue().syncSnapshot();
    EXPECT_TRUE(store->catalogue().reviveHeldSyncItems());
    EXPECT_EQ(namesOf(store->catalogue().frames()),
              (std::vector<QString>{QStringLiteral("Oak"), QStringLiteral("Birch"), QStringLiteral("Elm Dark")}));
    EXPECT_EQ(*store->catalogue().syncSnapshot(), *viewBefore) << "the synced view does not change";
    EXPECT_EQ(store->catalogue().heldSyncItems().frames.size(), 1u);
}

// A swatch that went missing while the application was closed: its moulding is held at the next start, not
// dropped, so nothing reads it as deleted; it is back when the file is.
TEST_F(StoreSyncApplyTest, aSwatchMissingAtStartHoldsItsMoulding) {
    skipStarterContent();
    writeFile(DataFolders::framesFolder() + QStringLiteral("/Oak.png"), "png");
    writeFile(DataFolders::framesFolder() + QStringLiteral("/Ash.png"), "png");
    {
        auto store = makeDocument();
        store->catalogue().setFrames(
            {test::frameWithSwatch(QStringLiteral("Oak")), test::frameWithSwatch(QStringLiteral("Ash"))});
        store->performSave(true);
    }
    // Removed while no store exists, so the loss can only be noticed on loading. Oak is the first
    // entry, which makes its return ahead of Ash a check of its place too.
    QFile::remove(DataFolders::framesFolder() + QStringLiteral("/Oak.png"));
    {
        auto store = makeDocument();
        EXPECT_EQ(namesOf(store->catalogue().frames()), (std::vector<QString>{QStringLiteral("Ash")}));
        EXPECT_EQ(namesOf(store->catalogue().syncSnapshot()->frames),
                  (std::vector<QString>{QStringLiteral("Oak"), QStringLiteral("Ash")}));
    }
    writeFile(DataFolders::framesFolder() + QStringLiteral("/Oak.png"), "png");
    // No call to reviveHeldSyncItems is needed here: building the store is enough to bring Oak
    // back and empty the held list.
    auto store = makeDocument();
    EXPECT_EQ(namesOf(store->catalogue().frames()),
              (std::vector<QString>{QStringLiteral("Oak"), QStringLiteral("Ash")}));
    EXPECT_TRUE(store->catalogue().heldSyncItems().empty());
}
