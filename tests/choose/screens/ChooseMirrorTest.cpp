// The Choose page on two screens: its comparison mirrored on the customer screen in the customer-display
// form, followed live, taken away with an empty comparison, single-screen mode, the section left and the
// screen lost, and brought back by the next change; decision keys go from photo to photo in the same window;
// the keyboard stays with the photographer. Also writes pictures of both screens for a person to look at.
#include "ChoosePage.h"
#include "ChooseScreensFixture.h"
#include "choose/ChooseController.h"
#include "choose/ChooseMainPane.h"
#include "choose/ChooseView.h"
#include "choose/ComparisonMirror.h"
#include "choose/PhotoCellView.h"
#include "choose/compare/CompareView.h"
#include "platform/Prompter.h"
#include "render/display/CustomerWindow.h"
#include "render/display/WatermarkOverlay.h"
#include "ui/CapsuleButton.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <iostream>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using choose::ChooseView;
using choose::CompareView;

class ChooseMirrorTest : public ChooseScreensTest {
protected:
    void SetUp() override {
        ChooseScreensTest::SetUp();
        store().catalogue().editSettings([](AppSettings& settings) { settings.tags.clear(); });
        page = std::make_unique<ChoosePage>(store(), prompter);
        ChoosePage::setPhotosWithPictures(store(), dataRoot() + QStringLiteral("/pictures"), 12);
    }
    // The page goes first because it works on the store, which the base class destroys in its own
    // TearDown.
    void TearDown() override {
        page.reset();
        settle();
        ChooseScreensTest::TearDown();
    }
    // Null while nothing is mirrored. It is asked afresh on each call, so a test sees a window
    // that was closed or replaced in the meantime.
    display::CustomerWindow* mirror() const { return page->view->mirror().windows().mirror(); }
    // Being visible is not enough: the window must belong to the customer's screen and cover it
    // exactly. The null check comes first, so this is simply false when there is no mirror.
    bool mirrorOnCustomerScreen() const {
        return mirror() && mirror()->isVisible() && mirror()->windowHandle()->screen() == customerScreen().screen &&
               mirror()->geometry() == customerScreen().screen->geometry();
    }
    CompareView* mirrorView() const { return mirror() ? mirror()->findChild<CompareView*>() : nullptr; }
    /// The photographer's page keeps the keyboard.
    void expectFocusOnThePage() {
        // Focus changes arrive as events, so they are handled before the focus window is read;
        // otherwise a mirror that took the keyboard could go unnoticed.
        QApplication::processEvents();
        EXPECT_EQ(QGuiApplication::focusWindow(), page->window->windowHandle());
    }
    // A plain click starts a new comparison with that one photo; with Ctrl the photo joins the
    // comparison already there.
    void clickStrip(int row, Qt::KeyboardModifiers modifiers = {}) {
        ChoosePage::clickCell(page->view->strip(), row, modifiers);
    }
    /// Saves a picture of `widget` in the gallery.
    static void picture(QWidget* widget, const QString& name) {
        // A failed ASSERT in here returns from this helper only, and the calling test goes on. The
        // path is printed so that a person can find the picture.
        const QString path = ChoosePage::galleryPath(name);
        ASSERT_TRUE(widget->grab().save(path));
        std::cout << "wrote " << path.toStdString() << '\n';
    }

    platform::ScriptedPrompter prompter;
    std::unique_ptr<ChoosePage> page;
};

TEST_F(ChooseMirrorTest, TheComparisonIsMirroredReadOnlyOnTheCustomerScreen) {
    ChooseView& view = page->open();
    EXPECT_EQ(mirror(), nullptr);
    clickStrip(0);
    ASSERT_TRUE(mirrorOnCustomerScreen());
    expectFocusOnThePage();
    CompareView* shown = mirrorView();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->config().isCustomerDisplay);
    EXPECT_FALSE(shown->isClickable());
    EXPECT_EQ(shown->config().background, QColor(Qt::black));
    // Addresses are compared, not contents: the mirror must look at the controller's own session.
    // That is why later changes reach it without a new window.
    EXPECT_EQ(&shown->session(), &view.controller().compare());
    EXPECT_TRUE(mirror()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // More photos, zoom and highlight show in the same mirror.
    display::CustomerWindow* window = mirror();
    clickStrip(1, Qt::ControlModifier);
    view.controller().compare().highlightOnly(view.controller().compare().ids().front());
    EXPECT_EQ(mirror(), window);
    EXPECT_EQ(shown->compareItems().size(), 2u);
    expectFocusOnThePage();

    // An emptied comparison closes the mirror within the call, with no events processed in
    // between, and a later click must be able to open one again.
    view.controller().clearComparison();
    EXPECT_EQ(mirror(), nullptr);
    clickStrip(2);
    EXPECT_TRUE(mirrorOnCustomerScreen());
}

TEST_F(ChooseMirrorTest, DecisionKeysGoFromPhotoToPhotoInTheSameWindow) {
    ChooseView& view = page->open();
    clickStrip(0);
    // A QPointer turns null when its object is destroyed. With a plain pointer, a new window that
    // happened to get the old address would pass for the same one.
    QPointer<display::CustomerWindow> window = mirror();
    QPointer<CompareView> shown = mirrorView();
    ASSERT_TRUE(window && shown);
    // Maybe takes the photo out of the yes photos shown; the customer sees the next one at once.
    for (int key = 0; key < 3; ++key) {
        page->typeKey(Qt::Key_2);
        QApplication::processEvents();
    }
    // The library keeps its order and still holds the photos marked maybe, so its index counts all
    // of them: the comparison starts at item 0 and three keys move it to 1, 2 and then 3.
    EXPECT_EQ(view.controller().compare().ids(), std::vector<QUuid>{store().photoLibrary().items()[3].id});
    EXPECT_EQ(mirror(), window.data()) << "the window stays up";
    EXPECT_EQ(mirrorView(), shown.data());
    EXPECT_TRUE(mirrorOnCustomerScreen());
    expectFocusOnThePage();
}

TEST_F(ChooseMirrorTest, SingleScreenModeAndLeavingTheSectionTakeItAway) {
    ChooseView& view = page->open();
    clickStrip(0);
    clickStrip(1, Qt::ControlModifier);
    ASSERT_TRUE(mirror());
    // The mirror reacts to the setting itself; no strip click or other change of the comparison is
    // needed, neither here nor when the mode is switched off below.
    store().catalogue().setSingleScreenOnly(true);
    EXPECT_EQ(mirror(), nullptr);
    // The comparison still grows while the mode is on, but the change must not open a mirror.
    clickStrip(2, Qt::ControlModifier);
    EXPECT_EQ(mirror(), nullptr);
    store().catalogue().setSingleScreenOnly(false);
    EXPECT_TRUE(mirrorOnCustomerScreen()) << "single-screen mode off again, with photos compared";

    // Hiding the view also empties the comparison and its history, so showing it again finds
    // nothing to mirror.
    view.hide();
    EXPECT_EQ(mirror(), nullptr);
    EXPECT_TRUE(view.controller().compare().ids().empty());
    EXPECT_TRUE(view.controller().history().isEmpty());
    view.show();
    EXPECT_EQ(mirror(), nullptr);
}

TEST_F(ChooseMirrorTest, TheScreenGoesAndTheNextChangeBringsItBack) {
    page->open();
    clickStrip(0);
    ASSERT_TRUE(mirror());
    unplugCustomer();
    EXPECT_EQ(mirror(), nullptr);
    // Compares another photo while one screen is left. The page has to carry on as usual, just
    // without a mirror.
    clickStrip(1);
    EXPECT_EQ(mirror(), nullptr) << "one screen: nothing to mirror on";
    plugCustomerBack();
    EXPECT_EQ(mirror(), nullptr) << "plugging in opens nothing by itself";
    clickStrip(2);
    EXPECT_TRUE(mirrorOnCustomerScreen());
    expectFocusOnThePage();
}

TEST_F(ChooseMirrorTest, AClosedPageTakesItsMirrorAtOnce) {
    page->open();
    clickStrip(0);
    QPointer<CompareView> shown = mirrorView();
    ASSERT_TRUE(shown);
    page->window.reset();
    // Checked before settle(), so the view must be destroyed together with the page's window. A
    // deletion left to the event loop would come too late, as the session the view reads is gone
    // by then.
    EXPECT_TRUE(shown.isNull()) << "the view of a comparison that has gone";
    settle();
    EXPECT_TRUE(display::CustomerWindowStack::visibleWindows().isEmpty());
}

TEST_F(ChooseMirrorTest, Pictures) {
    store().catalogue().editSettings([](AppSettings& s) { s.companyName = QStringLiteral("Lumen Portraits"); });
    std::vector<ImageItem> items = store().photoLibrary().items();
    items[1].isFavorite = true;
    // Marked before the page opens: the strip shows the yes photos, so this one is missing from it
    // and strip row 3 is items[4].
    items[3].decision = Decision::maybe;
    store().photoLibrary().setItems(items);
    ChooseView& view = page->open({1280, 800});
    clickStrip(1);
    clickStrip(3, Qt::ControlModifier);
    clickStrip(4, Qt::ControlModifier);
    // A plain click replaces the three compared photos, which go into the history. This is what
    // makes the back button appear, and one step back brings all three again.
    clickStrip(6);
    clickStrip(7, Qt::ControlModifier);
    ASSERT_TRUE(view.mainPane()->backButton()->isVisible());
    page->snapshot(QStringLiteral("choose-compare-2.png"));
    view.mainPane()->backButton()->click();
    ASSERT_EQ(view.controller().compare().ids().size(), 3u);
    ASSERT_TRUE(view.mainPane()->forwardButton()->isVisible());
    view.controller().compare().highlightOnly(view.controller().compare().ids()[1]);
    page->snapshot(QStringLiteral("choose-compare-3.png"));

    // Set while the page and its mirror are already open, so the next two pictures show whether
    // the watermark turns up without either being reopened.
    prefs().setValue(QString::fromLatin1(display::watermarkPreferenceKey), true);
    page->settle();
    page->snapshot(QStringLiteral("choose-compare-3-watermark.png"));
    ASSERT_TRUE(mirror());
    picture(mirror(), QStringLiteral("choose-mirror-customer-screen.png"));
}

}  // namespace
}  // namespace corvane::test
