// The photo filter row in the Buy strip's style: the tag chips slide in and out with the tag toggle; and the
// header as drawn: bucket buttons with counts, the studio's and the Folio's tag chips (one active) in their
// scroller, cut at its edge, and the filter menu lit while a filter is set. A chip's size follows its parts.
#include "DocumentFixture.h"
#include "GoldenImage.h"
#include "support/ManualClock.h"
#include "support/NamedPhotos.h"
#include "ui/photos/FilterChip.h"
#include "ui/photos/PhotoFilterRow.h"

#include <QScrollArea>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

class PhotoFilterRowTest : public DocumentTest {
protected:
    ManualClock clock;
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

TEST(FilterChipTest, ItsSizeFollowsItsCountTitleAndKey) {
    ui::FilterChip chip(QStringLiteral("tag.fill"), QStringLiteral("Print"), Qt::blue);
    const int plain = chip.sizeHint().width();
    chip.setCount(123456);
    const int counted = chip.sizeHint().width();
    EXPECT_GT(counted, plain);
    chip.setText(QStringLiteral("Prints for the family"));
    const int titled = chip.sizeHint().width();
    EXPECT_GT(titled, counted);
    chip.setKeyBadge(QStringLiteral("p"));
    EXPECT_GT(chip.sizeHint().width(), titled);
    chip.setCount(0);
    chip.setText(QStringLiteral("Print"));
    chip.setKeyBadge({});
    EXPECT_EQ(chip.sizeHint().width(), plain);
}

TEST_F(PhotoFilterRowTest, TheStripStyleWithTagsAndAFilterAsDrawn) {
    store::PhotoLibrary& library = store->photoLibrary();
    const TagDef bride = library.addFolioTag(QStringLiteral("Bride"));
    const TagDef rings = library.addFolioTag(QStringLiteral("Rings"));
    named_photos::set(*store, {"a", "b", "c", "d"});
    named_photos::edit(*store, "a", [&](ImageItem& p) { p.tagIDs = {bride.id, rings.id}; });
    named_photos::edit(*store, "b", [&](ImageItem& p) { p.tagIDs = {bride.id}; });
    named_photos::edit(*store, "c", [](ImageItem& p) { p.decision = Decision::maybe; });
    named_photos::edit(*store, "d", [](ImageItem& p) { p.decision = Decision::no; });

    ui::PhotoFilterRow header(ui::PhotoFilterRow::Style::strip, library, store->orderBook(), store->catalogue());
    ui::PhotoFilter filter;
    filter.decision = Decision::maybe;
    filter.tagFilter.insert(bride.id);
    header.setFilter(filter);
    header.setTagsExpanded(true);
    header.resize(760, header.sizeHint().height());
    header.show();
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("buy-strip-header"), header.grab().toImage(), withText));
}

}  // namespace
}  // namespace corvane::test
