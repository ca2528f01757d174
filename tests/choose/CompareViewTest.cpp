// The compare view in a window: its grid on a 16:10 primary screen, the clicks (highlight rules, reset of a
// zoom, double click, background), the pan drag, the decision, favourite and tag keys, the quick-tag panel
// and its menu entry, the zoom controls, and the customer-display copy. Also writes pictures of the view (in
// $CORVANE_GALLERY_DIR, else the temporary folder) for a person to look at.
#include "ChooseFixture.h"
#include "ChoosePage.h"
#include "GoldenImage.h"
#include "choose/compare/ComparePictures.h"
#include "choose/QuickTag.h"
#include "choose/QuickTagPanel.h"
#include "choose/compare/CompareView.h"
#include "store/FolioDocument.h"
#include "support/DoubleClick.h"
#include "support/EventWaits.h"
#include "ui/section/SectionContext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QUndoStack>

#include <iostream>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using choose::CompareView;
using choose::CompareViewConfig;

// Holds one compare view at a time over the store and session of ChooseTest. A test fills the
// library with setPictures, chooses the compared ids and opens a view; the session is separate
// from the view, so its list, highlight, zoom and pan carry over when a test opens a second one.
class CompareViewTest : public ChooseTest {
protected:
    void SetUp() override {
        ChooseTest::SetUp();
        page = std::make_unique<ChoosePage>(store(), prompter);
        // A 16:10 primary screen, whatever the platform's screen is.
        page->context->screens = [] {
            // 1680 / 1050 is 1.6, and the expected grid shapes in these tests hold for that ratio:
            // the shape follows the screen, not the size of the view.
            return std::vector<platform::ScreenEntry>{{1, QStringLiteral("main"), QRect(0, 0, 1680, 1050), nullptr}};
        };
    }
    void TearDown() override {
        // The view goes first because it was built on the page's context, and the page before the
        // base because it was built on the store. Left to the members' own destruction, both would
        // outlive the base's TearDown.
        view.reset();
        page.reset();
        ChooseTest::TearDown();
    }
    /// Photos with display images of `size` pixels, named a, b, c…; the picture shows its letter.
    void setPictures(int count, QSize size = {300, 200}) {
        std::vector<ImageItem> items;
        // QImage::save does not create folders, so the display folder must exist before the first
        // picture is written.
        QDir().mkpath(dataRoot() + QStringLiteral("/display"));
        for (int i = 0; i < count; ++i) {
            ImageItem p;
            const QString name(QChar(u'a' + i));
            p.filename = name + QStringLiteral(".jpg");
            p.displayPath = dataRoot() + QStringLiteral("/display/") + name + QStringLiteral(".jpg");
            // Every photo starts as a yes. The decision tests count on this: deciding yes again
            // changes nothing, while maybe or no does.
            p.decision = Decision::yes;
            QImage picture(size, QImage::Format_RGB32);
            QPainter painter(&picture);
            QLinearGradient sky(0, 0, 0, size.height());
            // Hues 67 degrees apart keep neighbouring pictures distinct: five photos get 0, 67,
            // 134, 201 and 268. The bottom colour lies 40 degrees further on, and the remainder
            // keeps both within the range fromHsv accepts.
            sky.setColorAt(0, QColor::fromHsv((i * 67) % 360, 120, 230));
            sky.setColorAt(1, QColor::fromHsv((i * 67 + 40) % 360, 160, 110));
            painter.fillRect(picture.rect(), sky);
            painter.setPen(QPen(QColor(255, 255, 255, 90), 2));
            for (int x = 0; x < size.width(); x += 20) painter.drawLine(x, 0, x + size.height() / 2, size.height());
            painter.setPen(Qt::white);
            QFont font;
            font.setPixelSize(size.height() / 3);
            painter.setFont(font);
            painter.drawText(picture.rect(), Qt::AlignCenter, name.toUpper());
            painter.end();
            picture.save(p.displayPath, "JPEG", 90);
            items.push_back(p);
        }
        store().photoLibrary().setItems(std::move(items));
    }
    CompareView& open(CompareViewConfig config, QSize size = {1000, 640}) {
        // The new view is constructed before the assignment destroys an old one, so tests that
        // open a second view reset the first beforehand. The returned reference is valid until the
        // next reset or open.
        view = std::make_unique<CompareView>(compare(), *page->context, std::move(config));
        view->resize(size);
        view->show();
        view->activateWindow();
        // An EXPECT, since an ASSERT returns without a value and cannot be used in a function that
        // returns one. The test goes on after a failure here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return *view;
    }
    // The view as a pane: clicks highlight, but it is not interactive, so it has no quick-tag
    // panel and handles no keys.
    static CompareViewConfig paneConfig() {
        CompareViewConfig config;
        config.allowsHighlight = true;
        return config;
    }
    // The interactive view: it takes the decision, favourite and tag keys and owns a quick-tag
    // panel.
    static CompareViewConfig windowConfig() {
        CompareViewConfig config;
        config.interactive = true;
        return config;
    }
    // Compares the whole library in its own order, so that a, b, c stand at positions 0, 1, 2 and
    // shift ranges can be foretold. It goes through setIDs, so a list that differs from the
    // current one also resets zoom and pan.
    void compareAll() {
        std::vector<QUuid> ids;
        for (const ImageItem& p : store().photoLibrary().items()) ids.push_back(p.id);
        compare().setIDs(ids);
    }
    // Finds the middle of the photo's frame in view coordinates. An empty slot has index -1, so
    // the index is tested before it is used to look up the item. An unknown name fails the test
    // and yields the point (0, 0), after which the test still runs on.
    QPoint centreOf(const QString& name) {
        for (const auto& slot : view->slots())
            if (slot.index >= 0 &&
                view->compareItems()[std::size_t(slot.index)].filename == name + QStringLiteral(".jpg"))
                return slot.frame.center().toPoint();
        ADD_FAILURE() << "no slot for " << name.toStdString();
        return {};
    }
    void click(const QString& name, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(view.get(), Qt::LeftButton, modifiers, centreOf(name));
    }
    void key(Qt::Key key, const QString& text = {}) {
        // The event is built by hand so that key and text can be chosen apart, such as Key_F with
        // "F" and no shift. It goes to the widget that has the focus, as real typing would, and
        // sendEvent returns after it has been handled, so the result can be checked at once.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : view.get(), &press);
    }
    // The highlight is a set without an order, so the names are listed by walking the comparison.
    // A highlighted photo that is no longer compared therefore does not show up here.
    QString highlighted() {
        std::vector<QUuid> ids;
        for (const QUuid& id : compare().ids())
            if (compare().highlighted().contains(id)) ids.push_back(id);
        return names(ids);
    }
    void snapshot(const QString& name) {
        // Pictures are scaled apart from the drawing, so the grab waits for them and then lets
        // pending events run. The ASSERT below leaves this helper alone, not the test that called
        // it.
        view->findChild<choose::ComparePictures*>()->waitForScaling();
        QApplication::processEvents();
        const QString path = ChoosePage::galleryPath(name);
        ASSERT_TRUE(view->grab().save(path));
        std::cout << "wrote " << path.toStdString() << '\n';
    }

    std::unique_ptr<ChoosePage> page;
    std::unique_ptr<CompareView> view;
};

TEST_F(CompareViewTest, GridOfTheSixteenByTenScreen) {
    setPictures(3);
    compare().setIDs({id("a"), id("b")});
    CompareView& v = open(paneConfig());
    EXPECT_EQ(v.gridShape(), (choose::GridShape{2, 1}));
    const auto slots = v.slots();
    ASSERT_EQ(slots.size(), 2u);
    // Across: 8 + 489 + 6 + 489 + 8 = 1000. Down: 640 less 8 above and below is 624. A 3:2 photo
    // 489 wide is 489 / 1.5 = 326 high.
    EXPECT_EQ(slots[0].slot.size(), QSizeF(489, 624));
    EXPECT_EQ(slots[0].frame.size(), QSizeF(489, 326));
    // Three photos: 2 × 2 with the fourth slot empty, in a small pane and a large window alike.
    compareAll();
    EXPECT_EQ(v.gridShape(), (choose::GridShape{2, 2}));
    v.resize(300, 200);
    EXPECT_EQ(v.gridShape(), (choose::GridShape{2, 2}));
    EXPECT_EQ(v.slots()[3].index, -1);
    // An id the store does not hold is not drawn and does not count.
    compare().setIDs({id("a"), QUuid::createUuid()});
    EXPECT_EQ(v.compareItems().size(), 1u);
    EXPECT_EQ(v.gridShape(), (choose::GridShape{1, 1}));
    // The targets come from the session's ids and not from the drawn photos, so the unknown id
    // still counts: two targets for one drawn photo.
    EXPECT_EQ(v.actionTargetIDs().size(), 2u);
}

TEST_F(CompareViewTest, ClicksHighlightByTheirModifiersAndResetAZoomFirst) {
    setPictures(4);
    compareAll();
    open(paneConfig());
    // This pane has no double-click callback, so a click takes effect at once and can be checked
    // on the next line. With a callback, it would first wait out the double-click time.
    click("b");
    EXPECT_EQ(highlighted(), "b");
    click("d", Qt::ShiftModifier);
    EXPECT_EQ(highlighted(), "b c d");
    EXPECT_EQ(compare().highlightAnchor(), id("b"));
    click("c", Qt::ControlModifier);
    EXPECT_EQ(highlighted(), "b d");
    compare().zoomIn();
    compare().setPan({0.1, 0.1});
    // One click does both: it puts zoom 1.5 and the pan back to rest and still highlights the
    // photo under it.
    click("a");
    EXPECT_EQ(compare().zoom(), 1.0);
    EXPECT_EQ(compare().pan(), QPointF());
    EXPECT_EQ(highlighted(), "a");
    // Shift with no anchor highlights the photo alone and makes it the anchor.
    compare().setHighlighted({});
    // The anchor must go as well as the highlight: one left at a would make the shift click below
    // highlight a, b and c.
    compare().setHighlightAnchor(std::nullopt);
    click("c", Qt::ShiftModifier);
    EXPECT_EQ(highlighted(), "c");
    EXPECT_EQ(compare().highlightAnchor(), id("c"));
}

TEST_F(CompareViewTest, DoubleClickIsNoSingleClickAndTheBackgroundAnswers) {
    setPictures(2);
    compareAll();
    std::vector<QUuid> doubled;
    int backgroundTaps = 0;
    CompareViewConfig config = paneConfig();
    // Setting this callback is what makes single clicks wait. Both callbacks write to locals of
    // this test, so they may run only while its body does.
    config.onDoubleClick = [&](const QUuid& id) { doubled.push_back(id); };
    config.onBackgroundTap = [&] { ++backgroundTaps; };
    CompareView& v = open(config);
    // Another photo is highlighted first, so that a single click wrongly taken from the double
    // click on b would show as a change from a to b.
    compare().highlightOnly(id("a"));
    doubleClick(view.get(), centreOf("b"));
    EXPECT_EQ(names(doubled), "b");
    // Its first click would highlight once the double-click time is over: it never does.
    runTimersDueWithin(std::chrono::milliseconds(QApplication::doubleClickInterval()));
    EXPECT_EQ(highlighted(), "a");
    // A single click waits out the double-click time, then highlights.
    click("b");
    EXPECT_EQ(highlighted(), "a");
    EXPECT_TRUE(waitUntil([&] { return highlighted() == "b"; })) << highlighted().toStdString();
    // Above the photo but inside its slot: the background; on the caption: nothing.
    const auto slot = v.slots()[0];
    // At this size the 3:2 photo is far lower than its slot and centred in it, which leaves a band
    // above the frame; 5 points below the slot's top lies in that band.
    QTest::mouseClick(&v, Qt::LeftButton, {}, QPoint(int(slot.frame.center().x()), int(slot.slot.top()) + 5));
    EXPECT_EQ(backgroundTaps, 1);
    QTest::mouseClick(&v, Qt::LeftButton, {}, slot.caption.center().toPoint());
    EXPECT_EQ(backgroundTaps, 1);
}

TEST_F(CompareViewTest, DragPansWithinTheLimitsOnlyWhileZoomed) {
    setPictures(2);
    compareAll();
    CompareView& v = open(paneConfig());
    const QPoint start = centreOf("a");
    // Presses, moves in two steps and releases, all measured from the same start, so the pan
    // depends on the whole distance and not on the number of moves.
    const auto drag = [&](QPoint by) {
        QTest::mousePress(&v, Qt::LeftButton, {}, start);
        QTest::mouseMove(&v, start + QPoint(by.x() / 2, by.y() / 2));
        QTest::mouseMove(&v, start + by);
        QTest::mouseRelease(&v, Qt::LeftButton, {}, start + by);
    };
    // At zoom 1 the photo just fills its frame, the pan limit is 0 and even a long drag moves
    // nothing.
    drag({300, 0});
    EXPECT_EQ(compare().pan(), QPointF());
    compare().zoomIn();
    compare().zoomIn();  // 2.0
    // Across, 500 / (489 × 2) is about 0.51 and is held at the limit of 0.25. Down, 40 / (326 × 2)
    // is about 0.06, inside the limit, so it arrives unchanged. One drag thus covers both cases.
    drag({5000 / 10, 40});
    EXPECT_DOUBLE_EQ(compare().pan().x(), 0.25);
    EXPECT_DOUBLE_EQ(compare().pan().y(), 40.0 / (326 * 2));
    // A drag is not a click: the zoom stays.
    EXPECT_EQ(compare().zoom(), 2.0);
    // A short move is still a click.
    QTest::mousePress(&v, Qt::LeftButton, {}, start);
    QTest::mouseMove(&v, start + QPoint(4, 4));
    QTest::mouseRelease(&v, Qt::LeftButton, {}, start + QPoint(4, 4));
    // The reset from 2.0 to 1.0 is the sign that the press was taken as a click, since a drag
    // keeps the zoom.
    EXPECT_EQ(compare().zoom(), 1.0);
}

TEST_F(CompareViewTest, DecisionKeysMakeOneStepPerChangedPhotoAndDropOnlyThose) {
    setPictures(3);
    editPhoto("b", [](ImageItem& p) { p.decision = Decision::maybe; });
    compareAll();
    open(windowConfig());
    compare().highlightOnly(id("a"));
    compare().toggleHighlight(id("b"));
    const int steps = store().undoStack().count();
    // Of the two highlighted photos a is already a yes, so it makes no undo step and stays in the
    // comparison. b goes from maybe to yes, makes the one step and leaves. c was not highlighted
    // and is untouched.
    key(Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(store().undoStack().count(), steps + 1);
    EXPECT_EQ(names(compare().ids()), "a c");
    EXPECT_EQ(photo("b").decision, Decision::yes);
    // Nothing highlighted: every compared photo; each change is undone on its own.
    compare().setHighlighted({});
    // Brings b back after it left, so that three photos are compared again.
    compareAll();
    key(Qt::Key_3, QStringLiteral("3"));
    EXPECT_TRUE(compare().ids().empty());
    // One step from the first key and three from this one, as a, b and c each go from yes to no.
    EXPECT_EQ(store().undoStack().count(), steps + 4);
    // Takes back the latest step alone. That is c, because the photos are decided in comparison
    // order; b keeps its no.
    store().photoLibrary().undoDecision();
    EXPECT_EQ(photo("c").decision, Decision::yes);
    EXPECT_EQ(photo("b").decision, Decision::no);
    // An id the store does not hold leaves too.
    const QUuid gone = QUuid::createUuid();
    compare().setIDs({id("a"), gone});
    // a is a no already from the key above, so it counts as unchanged and stays, while the unknown
    // id is dropped.
    view->applyDecision(Decision::no);
    EXPECT_EQ(names(compare().ids()), "a");
}

TEST_F(CompareViewTest, FavouriteAndTagKeysFlipEachPhoto) {
    setPictures(2);
    TagDef best;
    best.name = QStringLiteral("Best");
    best.key = QStringLiteral("B");
    TagDef keyless;
    keyless.name = QStringLiteral("Keyless");
    // The tag without a key stands first in the list, so a match on an empty key would be found
    // before Best and show up in the tag ids below.
    store().catalogue().editSettings([&](AppSettings& s) { s.tags = {keyless, best}; });
    editPhoto("a", [](ImageItem& p) { p.isFavorite = true; });
    compareAll();
    open(windowConfig());
    // a starts as a favourite and b does not: each photo is flipped from its own state, rather
    // than both being set to one value.
    key(Qt::Key_F, QStringLiteral("F"));
    EXPECT_FALSE(photo("a").isFavorite);
    EXPECT_TRUE(photo("b").isFavorite);
    // Three presses, on, off and on again, with the letter in both cases. An odd number leaves the
    // tag set, and the exact lists below show that it is there once and not twice.
    key(Qt::Key_B, QStringLiteral("b"));
    key(Qt::Key_B, QStringLiteral("B"));
    key(Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(photo("a").tagIDs, std::vector<QUuid>{best.id});
    EXPECT_EQ(photo("b").tagIDs, std::vector<QUuid>{best.id});
    // A letter no tag uses is reported as not handled.
    EXPECT_FALSE(view->handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"))));
}

TEST_F(CompareViewTest, QuickTagPanelTakesTheKeysWhileOpen) {
    setPictures(3);
    compareAll();
    CompareView& v = open(windowConfig());
    // The view has the focus without a click, which the key helper needs: it sends to the focused
    // widget.
    EXPECT_TRUE(v.hasFocus());
    compare().highlightOnly(id("a"));
    compare().toggleHighlight(id("c"));
    key(Qt::Key_Q, QStringLiteral("q"));
    ASSERT_TRUE(v.quickTag()->active());
    EXPECT_TRUE(v.quickTagPanel()->isVisible());
    // The panel counts the two highlighted photos, not the three compared ones.
    EXPECT_EQ(v.quickTagPanel()->countLine()->text(), "2 photos");
    // Called directly, because the key helper would send it to whatever has the focus. With the
    // panel closed Escape clears the comparison; here the view must decline it, and the three ids
    // below prove that nothing was cleared.
    EXPECT_FALSE(v.handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier)));
    EXPECT_EQ(compare().ids().size(), 3u);
    // The blanks around the name must not reach the tag, which is stored as "Album".
    QTest::keyClicks(v.quickTagPanel()->field(), QStringLiteral("  Album "));
    QTest::keyClick(v.quickTagPanel()->field(), Qt::Key_Return);
    EXPECT_FALSE(v.quickTag()->active());
    ASSERT_EQ(store().photoLibrary().folioTags().size(), 1u);
    EXPECT_EQ(store().photoLibrary().folioTags()[0].name, "Album");
    EXPECT_EQ(photo("a").tagIDs.size(), 1u);
    EXPECT_TRUE(photo("b").tagIDs.empty());
    // The focus has to return when the panel closes, or the next decision key would not arrive at
    // the view.
    EXPECT_TRUE(v.hasFocus());
    // A pane that is not interactive has no panel and takes no keys.
    view.reset();
    // The earlier reference v ended with the reset above, so the new view gets a name of its own.
    CompareView& pane = open(paneConfig());
    EXPECT_EQ(pane.quickTag(), nullptr);
    EXPECT_FALSE(pane.handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"))));
}

TEST_F(CompareViewTest, ZoomControlsFollowTheLadder) {
    setPictures(2);
    CompareView& v = open(paneConfig());
    // With nothing compared there are no zoom controls. They appear once the session gets its
    // list, without the view being opened again.
    EXPECT_FALSE(v.showsZoomControls());
    compareAll();
    ASSERT_TRUE(v.showsZoomControls());
    EXPECT_FALSE(v.zoomOutButton()->isEnabled());
    EXPECT_TRUE(v.zoomLabel().isEmpty());
    EXPECT_EQ(v.zoomInButton()->toolTip(), "Zoom in (+) — drag the photo to pan, 0 resets");
    EXPECT_EQ(v.zoomOutButton()->toolTip(), "Zoom out (−)");
    // Four clicks walk 1.5, 2, 3 and 4, which is the top, so the button must then be disabled.
    for (int i = 0; i < 4; ++i) v.zoomInButton()->click();
    EXPECT_EQ(compare().zoom(), 4.0);
    EXPECT_EQ(v.zoomLabel(), "400%");
    EXPECT_FALSE(v.zoomInButton()->isEnabled());
    v.zoomOutButton()->click();
    EXPECT_EQ(v.zoomLabel(), "300%");
}

TEST_F(CompareViewTest, CustomerDisplayTakesNoInputAndFollowsTheSession) {
    setPictures(2);
    compareAll();
    CompareViewConfig config;
    config.isCustomerDisplay = true;
    CompareView& mirror = open(config);
    EXPECT_FALSE(mirror.isClickable());
    EXPECT_EQ(mirror.zoomInButton(), nullptr);
    // With this attribute Qt passes mouse events to whatever lies beneath, so the copy cannot take
    // a click.
    EXPECT_TRUE(mirror.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(mirror.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(mirror.handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"))));
    EXPECT_EQ(photo("a").decision, Decision::yes);

    // Tag chips on the client's copy only while the settings allow them.
    TagDef print;
    print.name = QStringLiteral("Print");
    store().catalogue().editSettings([&](AppSettings& s) { s.tags = {print}; });
    // Waits for the scaled pictures before drawing. Without that, two images could differ just
    // because a photo was not ready yet, and the comparisons below would say nothing about the
    // chips.
    const auto drawn = [&] {
        mirror.findChild<choose::ComparePictures*>()->waitForScaling();
        QImage picture(mirror.size(), QImage::Format_ARGB32_Premultiplied);
        mirror.render(&picture);
        return picture;
    };
    const QImage untagged = drawn();
    editPhoto("a", [&](ImageItem& p) { p.tagIDs = {print.id}; });
    EXPECT_NE(drawn(), untagged);
    store().catalogue().editSettings([](AppSettings& s) { s.showTagsOnCustomerDisplay = false; });
    // The photo still carries its tag; the setting alone hides the chip, and the picture must
    // equal the untagged one pixel for pixel.
    EXPECT_EQ(drawn(), untagged);
}

// A small fixed comparison against its reference picture: the frames and captions where the layout puts them,
// the heart, chip and highlight magnified with the photo about its centre and moved by the pan, the black and
// white photo in grey, and each caption in its decision's colour.
TEST_F(CompareViewTest, DrawingMatchesItsReference) {
    TagDef print;
    print.name = QStringLiteral("Print");
    print.colorHex = QStringLiteral("#7B3FE4");
    store().catalogue().editSettings([&](AppSettings& s) { s.tags = {print}; });
    std::vector<ImageItem> items;
    QDir().mkpath(dataRoot() + QStringLiteral("/display"));
    const QColor colours[] = {QColor(200, 60, 40), QColor(40, 140, 200), QColor(60, 170, 90)};
    const Decision decisions[] = {Decision::yes, Decision::maybe, Decision::no};
    for (int i = 0; i < 3; ++i) {
        ImageItem p;
        p.filename = QStringLiteral("photo-%1.jpg").arg(i + 1);
        // Written as PNG, which is lossless, so the colours reach the view exactly as filled. The
        // caption takes its text from the file name, not from this path.
        p.displayPath = dataRoot() + QStringLiteral("/display/%1.png").arg(i);
        p.decision = decisions[i];
        QImage picture(i == 2 ? QSize(200, 300) : QSize(300, 200), QImage::Format_RGB32);
        picture.fill(colours[i]);
        QPainter painter(&picture);
        // The lighter quarter marks the top left corner, so a photo drawn mirrored, turned or
        // shifted would not match the reference.
        painter.fillRect(QRect(0, 0, picture.width() / 2, picture.height() / 2), colours[i].lighter(150));
        painter.end();
        picture.save(p.displayPath);
        items.push_back(p);
    }
    items[0].isFavorite = true;
    items[0].tagIDs = {print.id};
    items[1].blackAndWhite = true;
    // Passed as a copy and not moved, because the id of the first item is needed again for the
    // highlight.
    store().photoLibrary().setItems(items);
    compareAll();
    compare().highlightOnly(items[0].id);
    CompareViewConfig config = paneConfig();
    config.bwContrast = 1.2;
    CompareView& v = open(config, {480, 300});
    const auto drawn = [&] {
        v.findChild<choose::ComparePictures*>()->waitForScaling();
        QImage picture(v.size(), QImage::Format_ARGB32_Premultiplied);
        v.render(&picture);
        return picture;
    };
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("compare-view"), drawn(), withText));
    compare().setZoom(1.5);
    // Both values lie inside the limit at 1.5, which is 0.5 / (2 × 1.5), about 0.167, so the photo
    // still covers its frame.
    compare().setPan({-0.15, 0.1});
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("compare-view-zoomed"), drawn(), withText));
}

TEST_F(CompareViewTest, AMagnifiedPhotoLeavesItsFileNameOnTheTint) {
    // Photos of one plain colour, magnified and panned down: no pixel of a photo lies on its file name's line,
    // and the photo still fills its room down to where its frame ends.
    const QColor photoColour(20, 60, 230);
    std::vector<ImageItem> items;
    QDir().mkpath(dataRoot() + QStringLiteral("/display"));
    for (int i = 0; i < 2; ++i) {
        ImageItem p;
        p.filename = QStringLiteral("plain-%1.jpg").arg(i + 1);
        p.displayPath = dataRoot() + QStringLiteral("/display/plain-%1.png").arg(i);
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(photoColour);
        picture.save(p.displayPath);
        items.push_back(p);
    }
    store().photoLibrary().setItems(items);
    compareAll();
    CompareView& v = open(paneConfig(), {640, 360});
    // Scaling and blending can shift a colour slightly, so each channel may be up to 23 away from
    // the fill.
    const auto isPhoto = [&](QRgb pixel) {
        const QColor c(pixel);
        return std::abs(c.red() - photoColour.red()) < 24 && std::abs(c.green() - photoColour.green()) < 24 &&
               std::abs(c.blue() - photoColour.blue()) < 24;
    };
    for (const double zoom : {1.0, 2.0, 4.0}) {
        SCOPED_TRACE(zoom);
        compare().setZoom(zoom);
        // The furthest pan downwards puts the photo's top edge on its frame's top, so all the
        // surplus hangs out below, over the caption. At zoom 2 the centre moves by 0.25 × 2 = half
        // a frame height and one whole frame height hangs over; at 4 it is three. At 1 the limit
        // is 0.
        compare().setPan({0, choose::panLimit(zoom)});
        v.findChild<choose::ComparePictures*>()->waitForScaling();
        QImage picture(v.size(), QImage::Format_ARGB32_Premultiplied);
        v.render(&picture);
        int photoSlots = 0;
        for (const choose::CompareSlot& slot : v.slots()) {
            if (slot.index < 0) continue;
            ++photoSlots;
            // Rounded outwards to whole pixels so that no edge pixel is missed, then cut to the
            // picture, because reading a pixel outside it is invalid.
            const QRect caption = slot.caption.toAlignedRect().intersected(picture.rect());
            int onCaption = 0;
            // The bounds are inclusive: bottom and right of a QRect name its last row and column.
            for (int y = caption.top(); y <= caption.bottom(); ++y)
                for (int x = caption.left(); x <= caption.right(); ++x) onCaption += isPhoto(picture.pixel(x, y));
            EXPECT_EQ(onCaption, 0) << "photo pixels on the file name's line";
            const QPoint aboveCaption(int(slot.frame.center().x()), int(slot.frame.bottom()) - 2);
            // The counterpart to the check above: a photo cut off too early would also keep the
            // caption free, but would fail here. The sample sits 2 points inside the frame, away
            // from its blended edge.
            EXPECT_TRUE(isPhoto(picture.pixel(aboveCaption))) << "the photo reaches its frame's bottom";
        }
        // Without this count the loop would pass when it found no photos at all.
        EXPECT_EQ(photoSlots, 2) << "both photos looked at";
    }
}

// Nothing is compared with a reference here. The test fails if the view does not appear or a
// picture cannot be saved; how the pictures look is left to the person viewing them.
TEST_F(CompareViewTest, Gallery) {
    TagDef print;
    print.name = QStringLiteral("Print");
    print.colorHex = QStringLiteral("#2E9E4F");
    store().catalogue().editSettings([&](AppSettings& s) { s.tags = {print}; });
    setPictures(5, {600, 400});
    editPhoto("a", [&](ImageItem& p) {
        p.isFavorite = true;
        p.tagIDs = {print.id};
    });
    editPhoto("b", [](ImageItem& p) {
        p.decision = Decision::maybe;
        p.blackAndWhite = true;
    });
    editPhoto("c", [](ImageItem& p) { p.decision = Decision::no; });
    editPhoto("d", [](ImageItem& p) { p.decision = Decision::undecided; });
    compare().setIDs({id("a"), id("b")});
    CompareViewConfig pane = paneConfig();
    pane.background = QColor::fromRgbF(0.93f, 0.49f, 0.36f, 0.18f);
    open(pane, {1000, 640});
    compare().highlightOnly(id("a"));
    snapshot(QStringLiteral("compare-2.png"));
    compare().setIDs({id("a"), id("b"), id("c")});
    snapshot(QStringLiteral("compare-3.png"));
    compareAll();
    snapshot(QStringLiteral("compare-5.png"));
    compare().setZoom(2.0);
    compare().setPan({0.2, -0.1});
    snapshot(QStringLiteral("compare-5-zoomed.png"));
    view.reset();
    // The session keeps its state when a view is destroyed, so zoom 2.0 and the pan would
    // otherwise carry over into the next picture.
    compare().resetZoomAndPan();
    open(windowConfig(), {1000, 640});
    key(Qt::Key_Q, QStringLiteral("q"));
    snapshot(QStringLiteral("compare-quick-tag.png"));
    // While the panel is open it takes the keys, and the 2 below would not decide anything.
    view->quickTag()->close();
    compare().highlightOnly(id("c"));
    // c was a no and becomes a maybe, so it counts as changed and leaves the comparison.
    key(Qt::Key_2, QStringLiteral("2"));
    // Lets a little time pass, with events running, so that the picture is taken shortly after c
    // has left. What it shows depends on timing, which rules it out for an exact comparison.
    QTest::qWait(100);
    snapshot(QStringLiteral("compare-decision-fading.png"));
    view.reset();
    CompareViewConfig mirror;
    mirror.isCustomerDisplay = true;
    open(mirror, {1000, 640});
    // Set on the session after the view is open, so the picture shows the customer display
    // following a later change.
    compare().setZoom(1.5);
    snapshot(QStringLiteral("compare-customer-display.png"));
}

}  // namespace
}  // namespace corvane::test
