/*
 * Sets up the album designer inside a real product area for tests that look at the finished pane.
 * SetUp lays a section context and a pane context over the store and state of the base fixture; a
 * test then fills in the album and its cover, and showAlbumPane switches the design to albums and
 * shows the area. Teardown goes the other way round, widgets first, because the pane works on
 * those contexts.
 */
#include "buy/album/AlbumPaneFixture.h"

#include "buy/screen/ProductArea.h"
#include "buy/album/AlbumCoverEditing.h"
#include "buy/screen/DesignerPanes.h"
#include "model/AppSettings.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/FolioDocument.h"

#include <QApplication>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// Plain hex without a texture, so the drawn picture depends on no swatch file.
AlbumColour plainColour(const QString& name, const QString& hex) {
    AlbumColour colour;
    colour.name = name;
    colour.hex = hex;
    colour.texture.clear();
    return colour;
}

/// A 12 × 8 inch album with a photo cover, a tan spine, a red ribbon and a solid oak box.
AlbumType landscapeAlbum() {
    AlbumType type;
    type.name = QStringLiteral("Landscape");
    AlbumSize size;
    // 12 × 8 has the same 3:2 shape as the 1200 × 800 cover photo.
    size.widthInches = 12;
    size.heightInches = 8;
    type.sizes = {size};
    type.allowPhotoCover = true;
    type.hasSpine = true;
    type.hasRibbon = true;
    type.boxMode = AlbumBoxMode::solid;
    type.coverColours = {plainColour(QStringLiteral("Navy"), QStringLiteral("#1F2A44"))};
    type.spineColours = {plainColour(QStringLiteral("Tan"), QStringLiteral("#B08D57"))};
    type.ribbonColours = {plainColour(QStringLiteral("Red"), QStringLiteral("#A4161A"))};
    type.boxColours = {plainColour(QStringLiteral("Oak"), QStringLiteral("#8B6B47"))};
    return type;
}

}  // namespace

void AlbumPaneTest::SetUp() {
    // Comes first because the contexts below dereference the store and state it makes.
    DesignerScreensTest::SetUp();
    section = std::make_unique<ui::SectionContext>(
        ui::SectionContext{ui::AppSection::buy, *store, store->photoLibrary(), store->orderBook(), store->catalogue(),
                           store->preferences(), store->audioDuration(), images, prompter, files,
                           [] { return std::vector<platform::ScreenEntry>(); }, commands, shell});
    context = std::make_unique<buy::BuyPaneContext>(buy::BuyPaneContext{*state, *section, {}});
    // The area builds its pane through this entry, so it must be set before showAlbumPane.
    panes.designers[buy::ProductPane::album] = &buy::makeAlbumDesignerPane;
}

void AlbumPaneTest::TearDown() {
    window.reset();
    // Image loads still running must end before the contexts they may serve go away.
    images.waitForLoads();
    context.reset();
    section.reset();
    DesignerScreensTest::TearDown();
}

void AlbumPaneTest::designAlbumWithCover() {
    editSettings([](AppSettings& s) { s.albumTypes = {landscapeAlbum()}; });
    // Two colours, so that a cover drawn turned or mirrored shows.
    const ImageItem photo = addPhoto(QStringLiteral("cover"), 1200, 800, QColor(40, 130, 200));
    QImage quarters(120, 80, QImage::Format_RGB32);
    quarters.fill(QColor(40, 130, 200));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) quarters.setPixelColor(x, y, QColor(230, 190, 40));
    // Replaces the plain display file before the cover is set, so the first load already reads the
    // two colours.
    ASSERT_TRUE(quarters.save(photo.displayPath));
    ASSERT_TRUE(buy::setAlbumCover(*state, photo.id.toString(QUuid::WithoutBraces)));
}

buy::DesignerPreviewArea* AlbumPaneTest::showAlbumPane(QSize size) {
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::album; });
    auto* area = new buy::ProductArea(*context, panes);
    show(area, size);
    // Null when the current pane has no preview area; callers check it.
    return area->currentWidget()->findChild<buy::DesignerPreviewArea*>();
}

}  // namespace corvane::test
