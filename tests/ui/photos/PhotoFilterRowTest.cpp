// The Buy photo strip's header: the tag chips slide in and out with the tag toggle.
#include "StoreFixture.h"
#include "support/ManualClock.h"
#include "ui/photos/PhotoFilterRow.h"

#include <QScrollArea>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

class PhotoFilterRowTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        store = makeDocument();
    }
    void TearDown() override {
        store.reset();
        StoreTest::TearDown();
    }

    ManualClock clock;
    std::unique_ptr<store::FolioDocument> store;
};

TEST_F(PhotoFilterRowTest, TheTagToggleSlidesTheChipsOver180Milliseconds) {
    store->catalogue().editSettings([](AppSettings& s) { s.tags = {TagDef{.name = QStringLiteral("Print")}}; });
    QWidget host;
    auto* header = new ui::PhotoFilterRow(ui::PhotoFilterRow::Style::strip, store->photoLibrary(), store->orderBook(),
                                          store->catalogue(), &host);
    header->setTagsExpanded(true);
    host.show();
    QScrollArea* chips = header->tagScroller();
    EXPECT_TRUE(chips->isVisibleTo(&host)) << "shown at once";

    header->setTagsExpanded(false);
    EXPECT_TRUE(chips->isVisibleTo(&host)) << "sliding out";
    clock.advance(ui::kTagSlideMs + 10);
    EXPECT_FALSE(chips->isVisibleTo(&host));

    header->setTagsExpanded(true);
    EXPECT_TRUE(chips->isVisibleTo(&host));
    EXPECT_LT(chips->maximumWidth(), QWIDGETSIZE_MAX) << "opening";
    clock.advance(ui::kTagSlideMs + 10);
    EXPECT_EQ(chips->maximumWidth(), QWIDGETSIZE_MAX);
}

}  // namespace
}  // namespace corvane::test
