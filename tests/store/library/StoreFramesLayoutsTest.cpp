/*
 * Checks the order, import, editing and deletion of custom layouts and frame styles in the
 * catalogue. The tests fill the store through setCustomLayouts() or setFrames(), which keep the
 * order given, then call one operation and compare the resulting list and effects(). Asking for
 * layouts of one kind gives them sorted by name without changing the stored order, whereas a
 * swatch import sorts the stored frames themselves. settle() separates the effects of one step
 * from those of the step before.
 */
#include "store/cart/SettledStore.h"

#include "platform/DataFolders.h"
#include "store/core/SaveQueue.h"
#include "support/EventWaits.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

namespace {

// The id is left at the type's default. The tests rely on it differing from call to call, since
// they tell the layouts "A" and "a" apart by id.
CustomLayout layout(const char* name, ProductKind kind = ProductKind::collage) {
    CustomLayout l;
    l.name = QString::fromUtf8(name);
    l.kind = kind;
    return l;
}

// Only the path is filled in, so "Oak" names "Oak.jpg"; no such file is written.
FrameStyle frame(const char* name) {
    FrameStyle f;
    f.name = QString::fromUtf8(name);
    f.swatchPath = f.name + QStringLiteral(".jpg");
    return f;
}

}  // namespace

// Adds a view of the frames by name and a maker of swatch sources to the shared store set-up.
class StoreFramesLayoutsTest : public test::SettledStoreTest {
protected:
    // Keeps the stored order and any repeated names, so one comparison covers both sorting and
    // duplicates.
    QStringList frameNames() const {
        QStringList out;
        for (const auto& f : store->catalogue().frames()) out << f.name;
        return out;
    }
    // The bytes are plain text, so the imports that succeed here do so without a picture that can
    // be decoded.
    QString chosen(const QString& name) {
        const QString path = root() + QStringLiteral("/chosen/") + name;
        writeFile(path, "swatch");
        return path;
    }
};

// Sorting by name ignores case and applies to the list returned for one kind; saving and deleting
// work on the stored list.
TEST_F(StoreFramesLayoutsTest, layoutsOfOneKindInNameOrder) {
    // The single layout is named "0" so that it would come first if the kind were not filtered.
    const auto b = layout("b"), upperA = layout("A"), lowerA = layout("a"), single = layout("0", ProductKind::single);
    store->catalogue().setCustomLayouts({b, single, upperA, lowerA});
    const auto collages = store->catalogue().customLayouts(ProductKind::collage);
    ASSERT_EQ(collages.size(), 3u);
    EXPECT_EQ(collages[0].id, upperA.id) << "equal names keep their stored order";
    EXPECT_EQ(collages[1].id, lowerA.id);
    EXPECT_EQ(collages[2].id, b.id);
    EXPECT_TRUE(store->catalogue().customLayouts(ProductKind::cluster).empty());

    settle();
    // The id stays the same, so the save replaces the entry at index 0. A new name alone does not
    // make a new layout.
    auto renamed = b;
    renamed.name = QStringLiteral("0 first");
    store->catalogue().saveCustomLayout(renamed);
    EXPECT_EQ(store->catalogue().customLayouts()[0], renamed) << "an existing layout keeps its place";
    EXPECT_EQ(effects(), test::kLibraryChanged);

    const auto added = layout("Z");
    // This id is not stored yet, so the layout is added at the end.
    store->catalogue().saveCustomLayout(added);
    EXPECT_EQ(store->catalogue().customLayouts().back().id, added.id);
    // "0 first" sorts ahead of "A", so the rename shows in the sorted list even though the stored
    // place did not change.
    EXPECT_EQ(store->catalogue().customLayouts(ProductKind::collage).front().id, renamed.id);

    settle();
    store->catalogue().deleteCustomLayout(QUuid::createUuid());
    // The four layouts set at the start plus "Z" make five; the unknown id removed none.
    EXPECT_EQ(store->catalogue().customLayouts().size(), 5u);
    EXPECT_EQ(effects(), test::kLibraryChanged) << "an unknown layout still saves";
    store->catalogue().deleteCustomLayout(single.id);
    EXPECT_EQ(store->catalogue().customLayouts().size(), 4u);
}

TEST_F(StoreFramesLayoutsTest, swatchImportSkipsKnownNamesAndSortsTheFrames) {
    // Deliberately out of order. The two Oaks show that numbers sort by value: 9 comes before 10,
    // where plain text order would put "Oak 10" first.
    store->catalogue().setFrames({frame("Walnut"), frame("Oak 10"), frame("Oak 9")});
    settle();
    store->catalogue().importFrameSwatches({root() + QStringLiteral("/nothing-here")});
    EXPECT_EQ(frameNames(), (QStringList{"Walnut", "Oak 10", "Oak 9"}));
    EXPECT_EQ(effects(), test::kNoEffects) << "no image: nothing changes";

    // The display name is the file name without its size and extension, so "Walnut_20mm.jpg" gives
    // "Walnut", which is already known.
    store->catalogue().importFrameSwatches({chosen(QStringLiteral("Walnut_20mm.jpg"))});
    EXPECT_EQ(frameNames(), (QStringList{"Oak 9", "Oak 10", "Walnut"})) << "nothing added, yet sorted";
    EXPECT_EQ(effects(), test::kLibraryChanged);

    // Two new files with one display name both become frames.
    store->catalogue().importFrameSwatches(
        {chosen(QStringLiteral("Ash_20mm.png")), chosen(QStringLiteral("Ash_2cm.JPG"))});
    // Neither "Ash" was known before the call. The first must not make the second count as known,
    // or one of the two files would be dropped.
    EXPECT_EQ(frameNames(), (QStringList{"Ash", "Ash", "Oak 9", "Oak 10", "Walnut"}));
    for (const auto& f : store->catalogue().frames()) {
        // The other frames came from frame(), which writes no swatch file.
        if (f.name != QLatin1String("Ash")) continue;
        EXPECT_TRUE(QFileInfo::exists(DataFolders::framesFolder() + u'/' + f.swatchPath)) << f.swatchPath.toStdString();
    }
}

TEST_F(StoreFramesLayoutsTest, frameSetters) {
    const auto oak = frame("Oak"), ash = frame("Ash");
    store->catalogue().setFrames({oak, ash});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using Edit = std::function<void(store::FolioDocument&, const QUuid&)>;
    // The rows build on each other: a refused edit is checked against the value an earlier row
    // left, so their order matters. Infinity and NaN are refused. A width of -2 is stored as
    // given, while an uplift of -5 becomes 0 and still sets the percent flag. A new name is
    // trimmed, and a blank one is refused.
    struct Row {
        const char* what;
        Edit edit;
        std::function<bool(const FrameStyle&)> check;
        bool accepted;
    } rows[] = {
        {"width", [](store::FolioDocument& s, const QUuid& id) { s.catalogue().setFrameWidthOverride(-2, id); },
         [](const FrameStyle& f) { return f.widthInchesOverride == -2; }, true},
        {"width cleared",
         [](store::FolioDocument& s, const QUuid& id) { s.catalogue().setFrameWidthOverride(std::nullopt, id); },
         [](const FrameStyle& f) { return !f.widthInchesOverride; }, true},
        {"width inf", [&](store::FolioDocument& s, const QUuid& id) { s.catalogue().setFrameWidthOverride(inf, id); },
         [](const FrameStyle& f) { return !f.widthInchesOverride; }, false},
        {"depth", [](store::FolioDocument& s, const QUuid& id) { s.catalogue().setFrameDepthOverride(0.75, id); },
         [](const FrameStyle& f) { return f.depthInchesOverride == 0.75; }, true},
        {"depth nan", [&](store::FolioDocument& s, const QUuid& id) { s.catalogue().setFrameDepthOverride(nan, id); },
         [](const FrameStyle& f) { return f.depthInchesOverride == 0.75; }, false},
        {"rename",
         [](store::FolioDocument& s, const QUuid& id) { s.catalogue().renameFrame(id, QStringLiteral(" \tZebra\n")); },
         [](const FrameStyle& f) { return f.name == QLatin1String("Zebra"); }, true},
        {"rename blank",
         [](store::FolioDocument& s, const QUuid& id) { s.catalogue().renameFrame(id, QStringLiteral("  \n ")); },
         [](const FrameStyle& f) { return f.name == QLatin1String("Zebra"); }, false},
        {"uplift", [](store::FolioDocument& s, const QUuid& id) { s.catalogue().setFrameUplift(12.5, false, id); },
         [](const FrameStyle& f) { return f.priceUplift == 12.5 && !f.upliftIsPercent; }, true},
        {"uplift negative",
         [](store::FolioDocument& s, const QUuid& id) { s.catalogue().setFrameUplift(-5, true, id); },
         [](const FrameStyle& f) { return f.priceUplift == 0 && f.upliftIsPercent; }, true},
        {"uplift nan", [&](store::FolioDocument& s, const QUuid& id) { s.catalogue().setFrameUplift(nan, false, id); },
         [](const FrameStyle& f) { return f.priceUplift == 0 && f.upliftIsPercent; }, false},
        {"mirror", [](store::FolioDocument& s, const QUuid& id) { s.catalogue().setFrameNoTileMirror(true, id); },
         [](const FrameStyle& f) { return f.noTileMirror; }, true},
    };
    for (const Row& row : rows) {
        settle();
        // Every edit is first tried with an id no frame has, including those that would be
        // accepted for a real frame.
        row.edit(*store, QUuid::createUuid());
        EXPECT_EQ(effects(), test::kNoEffects) << row.what << " on an unknown frame";
        row.edit(*store, oak.id);
        EXPECT_TRUE(row.check(store->catalogue().frames()[0])) << row.what;
        // The second frame must come through every row unchanged, which shows that the edit
        // reached only the frame with the given id.
        EXPECT_EQ(store->catalogue().frames()[1], ash) << row.what;
        EXPECT_EQ(effects(), row.accepted ? test::kLibraryChanged : test::kNoEffects) << row.what;
    }
    EXPECT_EQ(frameNames(), (QStringList{"Zebra", "Ash"})) << "a rename does not re-sort";
}

// Of the stored swatch path only the last part counts, and it is looked up in the frames folder.
TEST_F(StoreFramesLayoutsTest, deletingAFrameTakesItsSwatchFileOnly) {
    auto oak = frame("Oak");
    oak.swatchPath = QStringLiteral("/other/mac/frames/oak.jpg");  // a path from another computer
    const QString swatch = DataFolders::framesFolder() + QStringLiteral("/oak.jpg");
    // A file with the same name in another folder, which must outlive the frame.
    const QString outside = root() + QStringLiteral("/other/mac/frames/oak.jpg");
    writeFile(swatch, "jpg");
    writeFile(outside, "jpg");
    const auto ash = frame("Ash");
    store->catalogue().setFrames({oak, ash});
    settle();

    store->catalogue().deleteFrame(oak.id);
    EXPECT_EQ(store->catalogue().frames(), std::vector<FrameStyle>{ash});
    // The swatch goes once the settings file that no longer names it is on the disk.
    store->saveQueue().drain();
    // Runs after the drain, since the removal is posted only when the settings write is done.
    test::runPostedEvents();
    EXPECT_FALSE(QFileInfo::exists(swatch));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_EQ(effects(), test::kLibraryChanged);

    settle();
    // Deleting an unknown frame saves nothing, unlike deleteCustomLayout(), which saves even for
    // an unknown layout.
    store->catalogue().deleteFrame(oak.id);
    EXPECT_EQ(effects(), test::kNoEffects);
}
