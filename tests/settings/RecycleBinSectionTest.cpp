// The "Recycle bin" section: its rows (latest deletion first, a nameless item titled by its kind, no
// "Restore" without a payload), restoring, and emptying only after "Continue".
#include "ListSectionFixture.h"

#include "model/Json.h"
#include "model/TagDef.h"
#include "settings/sections/RecycleBinSection.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"

#include <QLabel>

namespace corvane::test {
namespace {

using namespace corvane::settings;

// One item takes the singular and three the plural. A title is the item's own name when it has
// one; otherwise it comes from the collection, so "frames" gives "Frame moulding".
TEST(RecycleBinTexts, EmptyMessageAndTitles) {
    EXPECT_EQ(emptyRecycleBinMessage(1),
              QStringLiteral("The 1 item can no longer be restored. Deletions still hold on every computer."));
    EXPECT_EQ(emptyRecycleBinMessage(3),
              QStringLiteral("The 3 items can no longer be restored. Deletions still hold on every computer."));

    SyncTombstone named;
    named.collection = "tags";
    named.name = "Favourite";
    EXPECT_EQ(recycleBinTitle(named), QStringLiteral("Favourite"));
    SyncTombstone nameless;
    nameless.collection = "frames";
    EXPECT_EQ(recycleBinTitle(nameless), QStringLiteral("Frame moulding"));
}

class RecycleBinSectionTest : public ListSectionTest {
protected:
    /// A deleted tag that can come back, and a nameless frame without a payload deleted a day earlier.
    void fillBin() {
        deletedTag.name = "Favourite";
        SyncTombstone tag;
        tag.id = deletedTag.id;
        tag.collection = "tags";
        tag.name = deletedTag.name;
        // The payload is the whole tag as JSON, which is what makes a restore possible. The frame
        // below gets none, so its row has nothing to restore from.
        tag.payload = *json::serialize(deletedTag);
        SyncTombstone frame;
        frame.collection = "frames";
        frame.deletedAt = Date::fromDateTime(tag.deletedAt.toDateTime().addDays(-1));
        // The older frame is stored first, so the tag can only head the rows if the section sorts
        // by deletion time.
        store->catalogue().editSettings([&](AppSettings& s) { s.syncTombstones = {frame, tag}; });
    }

    // Kept in the fixture so that a test can compare the restored tag with the one deleted.
    TagDef deletedTag;
};

TEST_F(RecycleBinSectionTest, ListsAndRestoresItems) {
    fillBin();
    auto& bin = open<RecycleBinSection>(ui::SettingsTab::account, "recycleBin");
    EXPECT_FALSE(bin.emptyCaption()->isVisible());
    EXPECT_EQ(count(), 2);
    ASSERT_EQ(bin.rows().size(), 2);
    // A row's texts are its title, its kind and a third one that is only checked for being there.
    const QStringList tagRow = RecycleBinSection::rowTexts(bin.rows()[0]);
    ASSERT_EQ(tagRow.size(), 3);
    EXPECT_EQ(tagRow.mid(0, 2), (QStringList{"Favourite", "Tag"}));
    EXPECT_FALSE(tagRow[2].isEmpty());
    // Without a name the title falls back to the kind, so the same words appear twice.
    EXPECT_EQ(RecycleBinSection::rowTexts(bin.rows()[1]).mid(0, 2), (QStringList{"Frame moulding", "Frame moulding"}));
    EXPECT_TRUE(RecycleBinSection::restoreButton(bin.rows()[0])->isEnabled());
    EXPECT_FALSE(RecycleBinSection::restoreButton(bin.rows()[1])->isEnabled());
    savePicture(QStringLiteral("settings-recycle-bin.png"));

    // Counted beforehand because the settings may already hold tags. The restored tag must be
    // added at the end and equal the deleted one in full, id included.
    const std::size_t tags = store->catalogue().settings().tags.size();
    RecycleBinSection::restoreButton(bin.rows()[0])->click();
    ASSERT_EQ(store->catalogue().settings().tags.size(), tags + 1);
    EXPECT_EQ(store->catalogue().settings().tags.back(), deletedTag);
    // A restore also takes the item out of the bin, so the frame moves up to row 0.
    ASSERT_EQ(bin.rows().size(), 1);
    EXPECT_EQ(RecycleBinSection::rowTexts(bin.rows()[0])[0], QStringLiteral("Frame moulding"));
    EXPECT_EQ(count(), 1);
}

TEST_F(RecycleBinSectionTest, EmptiesOnlyAfterContinue) {
    fillBin();
    platform::ScriptedPrompter prompter;  // the page asks the prompter there is when it is made
    // The answers are used in order: the first click on the button is cancelled and the second
    // goes through.
    prompter.answer("Cancel").answer("Continue");
    auto& bin = open<RecycleBinSection>(ui::SettingsTab::account, "recycleBin");

    bin.emptyBinButton()->click();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Empty the recycle bin?"));
    EXPECT_EQ(prompter.asked()[0].informativeText,
              QStringLiteral("The 2 items can no longer be restored. Deletions still hold on every computer."));
    // Cancelling must leave both items in the bin, still restorable as before.
    EXPECT_EQ(store->catalogue().recycleBin().size(), 2u);

    bin.emptyBinButton()->click();
    EXPECT_TRUE(prompter.unmatched().isEmpty());
    // recycleBin() leaves out purged items, while syncTombstones keeps them. The bin therefore
    // reads empty although both records are still in the settings.
    EXPECT_TRUE(store->catalogue().recycleBin().empty());
    ASSERT_EQ(store->catalogue().settings().syncTombstones.size(), 2u);  // the deletions stay in force
    for (const SyncTombstone& t : store->catalogue().settings().syncTombstones) {
        // Emptying marks each record with a purge time and drops its payload. The record itself
        // stays, so that the deletion still holds when computers sync.
        EXPECT_TRUE(t.purgedAt.has_value());
        EXPECT_FALSE(t.payload.has_value());
    }
    EXPECT_TRUE(bin.emptyCaption()->isVisible());
    EXPECT_TRUE(bin.rows().isEmpty());
    EXPECT_EQ(count(), 0);
}

}  // namespace
}  // namespace corvane::test
