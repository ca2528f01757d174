// The photo filter row in the Buy strip's style: the tag chips slide in and out with the tag toggle; and the
// header as drawn: bucket buttons with counts, the studio's and the Folio's tag chips (one active) in their
// scroller, cut at its edge, and the filter menu lit while a filter is set. A chip's size follows its parts.
#include "DocumentFixture.h"
#include "GoldenImage.h"
#include "support/ManualClock.h"
#include "support/NamedPhotos.h"
#include "ui/filters/FilterMenu.h"
#include "ui/photos/FilterChip.h"
#include "ui/photos/PhotoFilterRow.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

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

// More tags than the row has room for, with the studio's long names: in either style every chip keeps its whole
// title and the filter menu its place at the end; the tag chips scroll across under the wheel instead.
TEST_F(PhotoFilterRowTest, ARowTooNarrowForItsTagsScrollsThemAndCutsNoChip) {
    store->catalogue().editSettings([](AppSettings& s) {
        for (const char* name : {"Grandparents' wall collection", "Canvas gallery wrap candidates",
                                 "Mum's favourites for the album", "Black and white"})
            s.tags.push_back(TagDef{.name = QString::fromUtf8(name)});
    });
    for (const auto style : {ui::PhotoFilterRow::Style::bar, ui::PhotoFilterRow::Style::strip}) {
        SCOPED_TRACE(style == ui::PhotoFilterRow::Style::bar ? "bar" : "strip");
        // As narrow as the Choose screen's bar in the smallest window, whatever the row would ask for.
        QWidget host;
        auto* row = new ui::PhotoFilterRow(style, store->photoLibrary(), store->orderBook(), store->catalogue(), &host);
        row->setTagsExpanded(true);
        row->setGeometry(0, 0, 620, row->sizeHint().height());
        host.resize(620, row->height());
        host.show();
        clock.advance(ui::kTagSlideMs + 10);
        QCoreApplication::processEvents();
        QStringList cut;
        std::vector<ui::FilterChip*> chips = row->tagChips();
        for (const Decision decision : {Decision::yes, Decision::maybe, Decision::no})
            chips.push_back(row->bucketChip(decision));
        for (const ui::FilterChip* chip : chips)
            if (chip->width() < chip->sizeHint().width()) cut << chip->text();
        EXPECT_EQ(cut.join(u',').toStdString(), "") << "chips cut";
        const QRect menu(row->filterMenuButton()->mapTo(row, QPoint()), row->filterMenuButton()->size());
        EXPECT_TRUE(row->rect().contains(menu)) << "the filter menu inside the row";

        ASSERT_NE(row->tagScroller(), nullptr);
        QScrollBar& across = *row->tagScroller()->horizontalScrollBar();
        ASSERT_GT(across.maximum(), 0) << "the tags run past the row";
        QWheelEvent turned(QPointF(10, 5), row->tagScroller()->mapToGlobal(QPoint(10, 5)), {}, QPoint(0, -120),
                           Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(row->tagScroller()->viewport(), &turned);
        EXPECT_GT(across.value(), 0) << "the wheel scrolls the tags across";
    }
}

}  // namespace
}  // namespace corvane::test
