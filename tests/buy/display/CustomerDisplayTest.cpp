// The Buy screen's customer display: the mode button's three modes, what the display shows for each
// product and presenter setting, following the designer (and a design dragged on the room wall) in place, the
// product comparison taking the display and giving it back, and the display going with the Buy screen.
#include "BuyDisplayFixture.h"

#include "buy/display/DisplayButtons.h"
#include "buy/display/DisplayMode.h"
#include "buy/display/ProductCompareView.h"
#include "buy/preview/PreviewCanvas.h"
#include "buy/preview/RoomWall.h"
#include "render/display/CustomerWindow.h"
#include "render/display/PresentationController.h"
#include "render/display/PresentationRoomView.h"
#include "render/display/PresentationViews.h"
#include "render/display/PresenterMargin.h"
#include "render/display/RealSizeViews.h"
#include "render/display/ScreenScale.h"
#include "render/display/WatermarkOverlay.h"
#include "render/display/scene3d/Mirror3DView.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class BuyCustomerDisplayTest : public test::BuyDisplayTest {
protected:
    // The reference points into display, so it must not be used after TearDown has reset that
    // object.
    buy::CustomerDisplay& customer() { return display->customerDisplay(); }
};

TEST_F(BuyCustomerDisplayTest, TheModeButtonStepsOffOnPinnedOffAndTheDisplayFollows) {
    fillSingle(setPhotos(1)[0]);
    auto* button = new buy::DisplayModeButton(customer());
    // Adding the button to the main window's layout makes it a child of that window, which then
    // owns it.
    mainWindow().layout()->addWidget(button);
    setMode(QStringLiteral("sideways"));  // an unknown text behaves as off
    EXPECT_EQ(button->symbol(), QStringLiteral("rectangle.on.rectangle"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Customer display: off — click to show this product"));

    // Each row is the state after one more click, starting from off. The help text names what the
    // next click will do, so it runs one step ahead of the stored mode.
    const struct {
        QString stored, symbol, badge, help;
        bool shown;
    } steps[] = {
        {"on", "rectangle.on.rectangle.fill", "", "Customer display: on — click to pin it on", true},
        {"pinned", "rectangle.on.rectangle.fill", "pin.fill",
         "Customer display: pinned on (stays on, remembered) — click to turn off", true},
        {"off", "rectangle.on.rectangle", "", "Customer display: off — click to show this product", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.stored.toStdString());
        QTest::mouseClick(button, Qt::LeftButton);
        // Read from the preferences rather than the state, so the check covers what is stored as
        // well as what is shown.
        EXPECT_EQ(prefs->stringValue(QString::fromLatin1(buy::displayModeKey)), step.stored);
        EXPECT_EQ(state->presenter().isPresenting(), step.shown);
        EXPECT_EQ(button->symbol(), step.symbol);
        EXPECT_EQ(button->badge(), step.badge);
        EXPECT_EQ(button->toolTip(), step.help);
        // The geometry is looked at only in the shown steps, because presentation() may return
        // null once the display is off.
        if (step.shown) {
            EXPECT_EQ(presentation()->geometry(), customerScreen().geometry);
            EXPECT_TRUE(mainWindow().isActiveWindow()) << "typing stays with the photographer";
        }
    }

    // Without a second screen the button is off limits and says why; the stored mode is kept.
    setMode(QStringLiteral("on"));
    // setMode just writes the raw text into the state; this call has the display act on it.
    customer().updateCustomerDisplay();
    // Plays the missing second screen through a setting, with the test's screens left as they are.
    // The mode stays "on" meanwhile, which is why clearing the setting is enough to bring the
    // display back without another click.
    store->catalogue().setSingleScreenOnly(true);
    EXPECT_FALSE(state->presenter().isPresenting());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Connect a second display to show this to the customer"));
    EXPECT_EQ(state->customerDisplayModeRaw(), QStringLiteral("on"));
    store->catalogue().setSingleScreenOnly(false);
    EXPECT_TRUE(state->presenter().isPresenting()) << "the switch back brings the display back";
}

// Checks which view wins when several settings apply. The content is built directly, without
// opening the customer window, so the rows test the choice alone.
TEST_F(BuyCustomerDisplayTest, EachProductAndPresenterSettingShowsItsOwnView) {
    const auto photos = setPhotos(3);
    fillSingle(photos[0]);
    const RoomScene room = addRoom(QStringLiteral("Lounge"), 20);
    // No preview canvas exists in this test to measure itself, so the size is given by hand.
    state->setPreviewSize({800, 600});

    using Setup = std::function<void()>;
    // The first matching cast wins. A view that matches none of the display's own types counts as
    // the designer's own, which is where the flat-colour album and print-box views of the fixture
    // end up; null becomes "nothing".
    const auto kindOf = [](QWidget* view) -> std::string {
        if (qobject_cast<display::Mirror3DView*>(view)) return "3D mirror";
        if (qobject_cast<display::DigitalPresentationView*>(view)) return "digital files";
        if (qobject_cast<display::PresentationRoomView*>(view)) return "room";
        if (qobject_cast<display::PresentationActualSizeView*>(view)) return "actual size";
        if (qobject_cast<display::PresentationMirrorView*>(view)) return "preview mirror";
        if (qobject_cast<display::PresentationProductView*>(view)) return "best fit";
        return view ? "designer's own" : "nothing";
    };
    // Each setup changes only what its row is about. The 3D rows differ on purpose: an album in 3D
    // stays in 3D although a room is selected, while a framed design in 3D gives way to the room.
    // Actual size is reached in two ways, by the override and by the presenter setting, and must
    // give the same view.
    const struct {
        const char* name;
        Setup setup;
        std::string expected;
    } rows[] = {
        {"album in 3D, even in a room",
         [&] {
             state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::album; });
             state->setAlbum3D(true);
             state->session().setSelectedRoom(room);
         },
         "3D mirror"},
        {"framed in 3D", [&] { state->setFramed3D(true); }, "3D mirror"},
        {"framed 3D gives way to a room",
         [&] {
             state->setFramed3D(true);
             state->session().setSelectedRoom(room);
         },
         "room"},
        {"flat album",
         [&] { state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::album; }); },
         "designer's own"},
        {"print box",
         [&] { state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::printBox; }); },
         "designer's own"},
        {"digital files",
         [&] { state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::digital; }); },
         "digital files"},
        {"actual size asked for", [&] { state->setActualSizeOverride(true); }, "actual size"},
        {"actual size as the setting",
         [&] { store->catalogue().editSettings([](AppSettings& s) { s.presenterMode = PresenterMode::actualSize; }); },
         "actual size"},
        {"mirror of the preview",
         [&] { store->catalogue().editSettings([](AppSettings& s) { s.presenterMode = PresenterMode::mirror; }); },
         "preview mirror"},
        {"best fit",
         [&] { store->catalogue().editSettings([](AppSettings& s) { s.presenterMode = PresenterMode::bestFit; }); },
         "best fit"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Back to a common start before each setup: framed, no 3D, no room, no override, best fit.
        // Without it the first row's album in 3D and its room would still be set in the rows after
        // it.
        state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::framed; });
        state->setAlbum3D(false);
        state->setFramed3D(false);
        state->session().setSelectedRoom(std::nullopt);
        state->setActualSizeOverride(false);
        store->catalogue().editSettings([](AppSettings& s) { s.presenterMode = PresenterMode::bestFit; });
        row.setup();
        // The returned owner lives until the end of the statement, so the raw pointer stays valid
        // while kindOf looks at it.
        EXPECT_EQ(kindOf(customer().presentationContent().get()), row.expected);
    }

    // The true size at the measured width, else at the size the screen reports.
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::framed; });
    // The last row left best fit as the presenter mode, so it is the override that asks for the
    // actual size here.
    state->setActualSizeOverride(true);
    store->catalogue().editSettings([](AppSettings& s) { s.customerScreenWidthInches = 20; });
    EXPECT_NE(qobject_cast<display::PresentationActualSizeView*>(customer().presentationContent().get()), nullptr);
    // The customer screen is 1920 points wide; at a measured 20 inches that makes 96 points per
    // inch.
    EXPECT_DOUBLE_EQ(*customer().customerPointsPerInch(), 1920.0 / 20);
    store->catalogue().editSettings(
        [](AppSettings& s) { s.customerScreenWidthInches = 1; });  // 1.0 is not a measurement
    // A stored width of 1 must give the same result as passing 0, which stands for no measured
    // width.
    EXPECT_EQ(customer().customerPointsPerInch(), display::customerPointsPerInch(customerScreen(), 0))
        << "the size the screen reports";
}

TEST_F(BuyCustomerDisplayTest, TheDigitalFilesAreTheDigitalDesignersOwnLists) {
    // Four photos shown in the order IMG_1003, IMG_1002, IMG_1000, IMG_1001: the designer lists them by name.
    const auto p = setPhotos(4);
    // The library order is made to differ from the name order, so that following the library
    // fails. For the chosen photos 3, 0 and 1 the library would give 3, 0, 1, but the names give
    // 0, 1, 3.
    std::vector<ImageItem> showOrder = store->photoLibrary().items();
    std::swap(showOrder[0], showOrder[3]);  // 3 1 2 0
    std::swap(showOrder[1], showOrder[2]);  // 3 2 1 0
    std::swap(showOrder[2], showOrder[3]);  // 3 2 0 1
    store->photoLibrary().setItems(showOrder);
    // Finds the studio's tag by name and returns a null identifier when there is none. The ASSERT
    // below stops the test in that case, since the rows could not tag anything meaningful.
    const auto studioTag = [&](const QString& name) {
        for (const TagDef& tag : store->catalogue().settings().tags)
            if (tag.name == name) return tag.id;
        return QUuid();
    };
    const QUuid digital = studioTag(QStringLiteral("Digital"));
    ASSERT_FALSE(digital.isNull());
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::digital; });

    using Setup = std::function<void()>;
    // The rows go from the strongest source to the weakest: a chosen photo replaces the tagged
    // ones rather than joining them, so the third row shows photo 1 and leaves out photo 2 despite
    // its tag. With nothing chosen the studio's tag decides, and with neither the list is empty.
    const struct {
        const char* name;
        Setup setup;
        std::vector<QUuid> shown;  ///< in the order the display lays them out
    } rows[] = {
        {"the chosen photos by file name",
         [&] {
             state->setDigitalSelection({p[3], p[0], p[1]});
         },
         {p[0], p[1], p[3]}},
        {"the studio's Digital photos by file name",
         [&] {
             store->photoLibrary().toggleTag(digital, p[2]);
             store->photoLibrary().toggleTag(digital, p[0]);
         },
         {p[0], p[2]}},
        {"a chosen photo before the tagged ones",
         [&] {
             store->photoLibrary().toggleTag(digital, p[2]);
             state->setDigitalSelection({p[1]});
         },
         {p[1]}},
        {"a tag of this Folio alone named Digital is not the studio's",
         [&] {
             // The studio's tags go first, so that the Folio's own tag is the only one left with
             // this name. Its photo must still not appear.
             store->catalogue().editSettings([](AppSettings& s) { s.tags.clear(); });
             store->photoLibrary().toggleTag(store->photoLibrary().addFolioTag(QStringLiteral("Digital")).id, p[1]);
         },
         {}},
    };
    // Copied before the rows run, because the last one clears the studio's tags. Restoring this
    // copy brings back the tag with the identifier held in digital.
    const AppSettings settings = store->catalogue().settings();
    const auto startAfresh = [&] {
        store->catalogue().editSettings([&](AppSettings& s) { s = settings; });
        store->photoLibrary().setFolioTags({});
        std::vector<ImageItem> untagged = store->photoLibrary().items();
        // toggleTag flips a tag, so one left over from an earlier row would be taken off instead
        // of put on. Photo 2 is toggled in both the second and the third row and relies on this
        // clearing.
        for (ImageItem& item : untagged) item.tagIDs.clear();
        store->photoLibrary().setItems(untagged);
        state->setDigitalSelection({});
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startAfresh();
        row.setup();

        // Looked up after the setup, so the copies carry the tags the row has just given them. The
        // outer loop runs over row.shown, which keeps the expected order.
        std::vector<ImageItem> expected;
        for (const QUuid& id : row.shown)
            for (const ImageItem& item : store->photoLibrary().items())
                if (item.id == id) expected.push_back(item);
        const auto content = customer().presentationContent();
        ASSERT_NE(qobject_cast<display::DigitalPresentationView*>(content.get()), nullptr);
        // The two views are compared as pictures: one built straight from the expected list has to
        // draw the same as the one the display chose.
        display::DigitalPresentationView wanted(expected);
        EXPECT_EQ(content->grab().toImage(), wanted.grab().toImage());
    }

    // On the customer's screen, a photo tagged "Digital" while the files are shown joins them at once, as
    // it joins the designer's Tagged panel.
    startAfresh();
    setMode(QStringLiteral("on"));
    customer().updateCustomerDisplay();
    ASSERT_TRUE(state->presenter().isPresenting());
    // Nothing is chosen or tagged after startAfresh, so this is the picture of the empty list. It
    // is taken before the tag is put on, and no update is asked for in between: the display has to
    // notice the change by itself.
    const QImage none = customerPicture();
    store->photoLibrary().toggleTag(digital, p[1]);
    EXPECT_NE(customerPicture(), none);
}

// Widgets are compared by address throughout: the same window with another content widget means
// the display was refreshed in place, and the same content widget means it was left alone.
TEST_F(BuyCustomerDisplayTest, TheDisplayFollowsTheDesignerInPlaceWithMarginAndWatermark) {
    fillSingle(setPhotos(1)[0]);
    store->catalogue().editSettings([](AppSettings& s) {
        s.presenterMode = PresenterMode::bestFit;
        s.presenterMargin = 10;
        s.companyName = QStringLiteral("Lumen");
    });
    setMode(QStringLiteral("on"));
    customer().updateCustomerDisplay();
    display::CustomerWindow* window = presentation();
    ASSERT_NE(window, nullptr);
    // With a margin of 10 the outermost content is the margin wrapper, not the product view inside
    // it.
    ASSERT_NE(qobject_cast<display::PresenterMargin*>(shown()), nullptr);
    auto* watermark = window->findChild<display::WatermarkOverlay*>();
    ASSERT_NE(watermark, nullptr);
    EXPECT_EQ(watermark->text(), QStringLiteral("Copyright Lumen"));

    // A change of the design replaces the content of the same window.
    QWidget* before = shown();
    // This copy is kept and edited again further down, so the second change builds on the first.
    FramedDesign single = state->design().single;
    single.imageInches = 20;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    EXPECT_EQ(presentation(), window);
    EXPECT_NE(shown(), before);

    // The live design's offset counts in 8-point steps; each finished drag counts too.
    store->catalogue().editSettings([](AppSettings& s) { s.presenterMargin = 0; });
    // Read again after the margin change, which may itself have replaced the content.
    before = shown();
    // Both 7 and -7 must still fall in step 0, so the division by 8 has to be cut toward zero:
    // rounding would give 1 and -1, and flooring would give -1 for the second. An offset of 8 is
    // the first to reach step 1.
    state->session().setRoomOffset({7, -7});
    EXPECT_EQ(shown(), before) << "within the first step";
    state->session().setRoomOffset({8, 0});
    EXPECT_NE(shown(), before);
    before = shown();
    // The offset stays at 8, so the new content comes from the count of finished drags alone.
    state->session().setRoomDragSettled(state->session().roomDragSettled() + 1);
    EXPECT_NE(shown(), before);

    // Hidden (Escape on the display), changes do not bring it back; the mode is kept.
    QTest::keyClick(mainWindow().windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(state->presenter().isPresenting());
    // Another value than the 20 set above, so the design really changes while the display is
    // hidden.
    single.imageInches = 24;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    EXPECT_FALSE(state->presenter().isPresenting());
    EXPECT_EQ(state->customerDisplayModeRaw(), QStringLiteral("on"));
}

TEST_F(BuyCustomerDisplayTest, ThePinnedDesignDraggedOnTheWallMovesOnTheDisplayWhileTheDragLasts) {
    fillSingle(setPhotos(1)[0]);
    const RoomScene lounge = addRoom(QStringLiteral("Lounge"), 40);
    const SavedDesign framed = addDesign(QStringLiteral("Framed"), {16, 20}, Qt::red);
    // A real canvas is needed here, both to measure the preview and to receive the mouse events of
    // the drag.
    buy::PreviewCanvas canvas(*state);
    canvas.resize(1000, 600);
    canvas.show();  // the preview measures itself: the wall's offsets are in its points
    ASSERT_EQ(state->previewSize(), QSizeF(1000, 600));
    buy::selectRoom(*state, lounge);
    // The drop point is measured from the top left, the stored offset from the middle: 250 of 1000
    // is 250 points left of the centre and 300 of 600 is on it. As fractions of the preview that
    // makes -0.25 and 0.
    ASSERT_TRUE(buy::pinDesignOnWall(*state, framed.id, {250, 300}, {1000, 600}));
    setMode(QStringLiteral("on"));
    customer().updateCustomerDisplay();
    // Fetches the shown view at each call, because a step of the drag replaces it. It gives no
    // value unless a room with exactly one pinned design is up, so a wrong view fails the
    // comparison instead of crashing.
    const auto pinnedOnDisplay = [&]() -> std::optional<QSizeF> {
        const auto* room = qobject_cast<display::PresentationRoomView*>(shown());
        if (!room || room->content().pinned.size() != 1) return std::nullopt;
        return room->content().pinned[0].offsetFraction;
    };
    ASSERT_EQ(pinnedOnDisplay(), QSizeF(-0.25, 0));

    const auto wall = canvas.wall();
    ASSERT_TRUE(wall);
    // The middle of the drawn design, so that the press takes hold of it and not of the bare wall.
    const QPoint start = canvas.pinnedRects(*wall).at(0).second.center().toPoint();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, start);
    // Each step of the drag reaches the client's screen before the button is let go.
    for (const QPoint move : {QPoint(40, 0), QPoint(100, -60)}) {
        SCOPED_TRACE(move.x());
        QTest::mouseMove(&canvas, start + move);
        // Moves count from the press, not from the move before. The first gives (-250 + 40) / 1000
        // = -0.21 across and 0 down; the second gives -0.15 and -60 / 600 = -0.1.
        EXPECT_EQ(pinnedOnDisplay(), QSizeF((-250 + move.x()) / 1000.0, move.y() / 600.0));
        // Like the live design, it is followed in 8-point steps: 2 points more stay within this one.
        const QWidget* before = shown();
        // Going from -210 to -208 stays in step -26, and from -150 to -148 in step -18, when the
        // eighths are cut toward zero.
        QTest::mouseMove(&canvas, start + move + QPoint(2, 0));
        EXPECT_EQ(shown(), before);
    }
    // Released at the second move itself, without the 2 extra points, so the final offset is -150
    // and not -148.
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, start + QPoint(100, -60));
    EXPECT_EQ(pinnedOnDisplay(), QSizeF(-0.15, -0.1)) << "and it stays where it was let go";
    // The session keeps the offset in preview points, while the display gets fractions, so that
    // the same place holds on a screen of another size.
    EXPECT_EQ(state->session().roomPinned().at(0).offset, QSizeF(-150, -60));
}

TEST_F(BuyCustomerDisplayTest, TheProductComparisonTakesTheDisplayAndGivesItBack) {
    fillSingle(setPhotos(1)[0]);
    // Two saved designs are what it takes for the comparison to go to the display; the end of the
    // test goes down to one.
    const auto a = addDesign(QStringLiteral("Framed"), {16, 20}, Qt::red, 120);
    const auto b = addDesign(QStringLiteral("Canvas"), {20, 20}, Qt::blue);
    setMode(QStringLiteral("on"));
    customer().updateCustomerDisplay();
    ASSERT_TRUE(state->presenter().isPresenting());

    state->session().setShowCompare(true);
    EXPECT_TRUE(state->session().presentingCompare());
    auto* compare = qobject_cast<buy::ProductCompareView*>(shown());
    ASSERT_NE(compare, nullptr);
    EXPECT_TRUE(compare->config().customerFacing);
    EXPECT_EQ(compare->config().items.size(), 2u);
    EXPECT_FALSE(compare->closeRect()) << "the client's copy has no close button";

    // The mode button and the actual-size toggle store their choice but leave the comparison alone.
    customer().cycleMode();
    EXPECT_EQ(state->customerDisplayModeRaw(), QStringLiteral("pinned"));
    // The same widget as before, so the mode change has not even rebuilt the comparison.
    EXPECT_EQ(qobject_cast<buy::ProductCompareView*>(shown()), compare);

    // The comparison ends: the product comes back as the mode says.
    state->session().setShowCompare(false);
    EXPECT_FALSE(state->session().presentingCompare());
    // This test leaves presenterMode alone, so the mirror view follows from the settings as the
    // fixture sets them up.
    EXPECT_NE(qobject_cast<display::PresentationMirrorView*>(shown()), nullptr) << "the studio's presenter mode";

    // Escape on the display during a comparison ends it in the Buy screen too.
    state->session().setShowCompare(true);
    QTest::keyClick(mainWindow().windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(state->session().showCompare());
    EXPECT_FALSE(state->session().presentingCompare());

    // With one design in the pane nothing changes on the display.
    store->orderBook().editSavedDesigns({a});
    state->session().setShowCompare(true);
    EXPECT_FALSE(state->session().presentingCompare());
    (void)b;
}

TEST_F(BuyCustomerDisplayTest, LeavingTheBuyScreenTurnsOnOffWhilePinnedComesBack) {
    fillSingle(setPhotos(1)[0]);
    setMode(QStringLiteral("on"));
    customer().updateCustomerDisplay();
    // Leaving rewrites "on" to "off" in the stored mode. That is why coming back shows nothing:
    // appeared goes by the mode it finds.
    display->disappeared();
    EXPECT_FALSE(state->presenter().isPresenting());
    EXPECT_EQ(state->customerDisplayModeRaw(), QStringLiteral("off"));
    display->appeared();
    EXPECT_FALSE(state->presenter().isPresenting());

    // The text "pinned" survives leaving, so appeared alone brings the display back, without a
    // click or a call to updateCustomerDisplay.
    setMode(QStringLiteral("pinned"));
    display->disappeared();
    EXPECT_EQ(state->customerDisplayModeRaw(), QStringLiteral("pinned"));
    display->appeared();
    EXPECT_TRUE(state->presenter().isPresenting());
}

}  // namespace
