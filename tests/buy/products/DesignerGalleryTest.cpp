// The three designers with a studio's catalogue and a few photos, written to $CORVANE_GALLERY_DIR (when it
// is set) for a person to look at: the album flat and in crop mode, the print box, the digital files.
#include "buy/products/DesignerScreensFixture.h"

#include "buy/controls/AlbumColourField.h"
#include "buy/album/AlbumDesigner.h"
#include "buy/album/AlbumOptionsPanel.h"
#include "buy/digital/DigitalDesigner.h"
#include "buy/printbox/PrintBoxDesigner.h"
#include "model/AppSettings.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/StudioCatalogue.h"
#include "ui/Popover.h"

#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// Set-up and test split the work: set-up decides whether anything runs, and the test holds no
// expectations, so its only result is the pictures it writes for a person to judge.
class DesignerGalleryTest : public DesignerScreensTest {
protected:
    void SetUp() override {
        DesignerScreensTest::SetUp();
        // The base set-up has already run here, which matters because googletest still calls
        // TearDown after a skip. A variable that is set but empty skips too.
        if (qEnvironmentVariableIsEmpty("CORVANE_GALLERY_DIR")) GTEST_SKIP() << "no gallery folder";
    }
};

TEST_F(DesignerGalleryTest, AlbumPrintBoxAndDigital) {
    const ImageItem cover = addPhoto("cover", 3000, 2000, QColor(60, 120, 170), {tagID("Digital")});
    addPhoto("b", 2000, 3000, QColor(200, 150, 90), {tagID("Print"), tagID("Digital")});
    addPhoto("c", 2000, 2000, QColor(120, 170, 110));
    editSettings([](AppSettings& s) {
        AlbumType type = AlbumType::makeBuiltIn();
        AlbumOptionGroup pages;
        pages.title = "Pages";
        pages.entries = {"20 pages", "30 pages"};
        pages.defaultEntry = "20 pages";
        type.options = {pages};
        AlbumType second = AlbumType::makeBuiltIn();
        second.name = "Flush mount";
        s.albumTypes = {type, second};
        PrintBoxType box = PrintBoxType::makeBuiltIn();
        s.printBoxTypes = {box};
    });
    AlbumDesign album;
    // The id is read back from the store, so the settings edit has to come first. Entry 0 is the
    // type with the Pages options.
    album.typeID = store->catalogue().settings().albumTypes[0].id;
    album.usePhotoCover = true;
    album.coverImageID = cover.id;
    album.coverPlacement.imageID = cover.id;
    state->setAlbum(album);
    state->setDigitalSelection({cover.id});

    // The window built by show() takes ownership through its layout. The pointer stays good only
    // until the next show() call, which destroys that window and the designer in it.
    auto* albumDesigner = new buy::AlbumDesigner(services());
    show(albumDesigner);
    toGallery("album-designer");
    state->setShowAlbumCrop(true);
    toGallery("album-crop");
    // Crop mode is switched off before the 3D picture, and 3D before the popover, so the modes
    // don't mix in one picture.
    state->setShowAlbumCrop(false);
    state->setAlbum3D(true);
    QTest::qWait(500);  // the model is built and drawn by Qt Quick
    toGallery("album-3d");
    // The model's own framebuffer goes to a second file beside the grab of the whole window.
    // Without a model or a stage that file is left out.
    if (albumDesigner->model() && albumDesigner->model()->hasStage())
        albumDesigner->model()->grabFramebuffer().save(qEnvironmentVariable("CORVANE_GALLERY_DIR") +
                                                       "/album-3d-model.png");
    state->setAlbum3D(false);
    albumDesigner->options()->spineColour()->click();
    // Events raised by the click are handled before the popover is looked up. It is grabbed as a
    // widget of its own, and nothing is saved if there is none.
    QApplication::processEvents();
    if (auto* popover = albumDesigner->options()->spineColour()->popover())
        popover->grab().save(qEnvironmentVariable("CORVANE_GALLERY_DIR") + "/album-colour-popover.png");

    show(new buy::PrintBoxDesigner(services()));
    toGallery("print-box-designer");
    show(new buy::DigitalDesigner(services()));
    QTest::qWait(300);  // thumbnails arrive from the loader's threads
    toGallery("digital-designer");
}

}  // namespace
}  // namespace corvane::test
