/*
 * Drives the layout designer through its real widgets: clicks, key presses and drags go in, and
 * the editor's layout, the labels, the signals and painted pictures are checked. The fixture owns
 * a store and one open view built on that store's catalogue; open() replaces the view, so pointers
 * into an earlier one must not be used afterwards. Opening refits unlocked boxes, which is why
 * positions are read back from the editor and not from the layout a test passed in. Drawing tests
 * compare with stored pictures, partly without any view.
 */
#include "DesignerTestLayouts.h"
#include "GoldenImage.h"
#include "StoreFixture.h"

#include "designer/CanvasPainter.h"
#include "designer/DesignerHeader.h"
#include "designer/DesignerInspector.h"
#include "designer/ExactSizePanel.h"
#include "designer/LayoutCanvas.h"
#include "designer/LayoutDesignerSheet.h"
#include "designer/LayoutDesignerView.h"
#include "designer/NumberEntry.h"
#include "designer/PricingPanel.h"
#include "designer/model/LayoutEditor.h"
#include "designer/model/LayoutEdits.h"
#include "store/StudioCatalogue.h"
#include "support/LocaleScope.h"
#include "support/MoneyEntryRows.h"
#include "ui/Button.h"
#include "ui/EntryNotice.h"
#include "ui/Popover.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace corvane::test {
namespace {

using namespace corvane::designer;
using namespace corvane::designer::testing;

/// A collage with three photo boxes (the second selected) and a text box.
CustomLayout sampleCollage() {
    // The heights of the first two boxes do not match their proportions on a 3:2 canvas, so
    // opening this layout changes them: the second, square and 0.45 wide, becomes 0.45 × 3 ÷ 2 =
    // 0.675 high. The third already fits, with 0.2 × 3 ÷ 2 = 0.3.
    CustomLayout l = layoutWith(3, 2, {{0.05, 0.08, 0.4, 0.6, 2, 3}, {0.5, 0.08, 0.45, 0.45}, {0.5, 0.58, 0.2, 0.3}});
    l.cells[2].shape = CellShape::oval;
    l.cells[1].shape = CellShape::rounded;
    LayoutText text;
    text.x = 0.05;
    text.y = 0.75;
    text.w = 0.4;
    text.h = 0.18;
    text.sizeFraction2 = 0.04;
    text.placeholder = QStringLiteral("The Hendersons");
    l.texts.push_back(text);
    return l;
}

class DesignerViewTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Comes before the document is made; the sheet test relies on a new store having no custom
        // layouts.
        skipStarterContent();
        store = makeDocument();
    }
    void TearDown() override {
        // The view was built on the store's catalogue, so it goes first, and both go before the
        // base class tears down. Leaving this to the destructors would be too late, as they run
        // after TearDown.
        view.reset();
        store.reset();
        StoreTest::TearDown();
    }
    // The layout is taken by value, so a stored layout passed in is copied and the view works on
    // its own.
    LayoutDesignerView& open(CustomLayout layout) {
        view = std::make_unique<LayoutDesignerView>(std::move(layout), store->catalogue(), prefs());
        view->show();
        return *view;
    }
    /// The centre of box `index` on the canvas.
    QPoint boxCentre(std::size_t index) {
        // Asked for anew on each call, because the paper's place depends on the canvas proportion,
        // which a test may have changed.
        const PaperPlacement paper = view->canvas()->paper();
        return paper.map(view->editor().layout().cells[index].rect()).center().toPoint();
    }
    // Presses, moves in eight equal steps and releases, so the canvas sees a gradual drag and not
    // one jump. The move events are built by hand with the left button held. Points are rounded to
    // whole numbers at each step, but the eighth lands exactly on the target.
    void drag(QPoint from, QPoint to) {
        LayoutCanvas* canvas = view->canvas();
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(from + (to - from) * i / steps),
                             canvas->mapToGlobal(QPointF(from + (to - from) * i / steps)), Qt::NoButton, Qt::LeftButton,
                             {});
            // Sent directly, so the canvas has handled one step before the next is made.
            QApplication::sendEvent(canvas, &move);
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    }

    std::unique_ptr<store::FolioDocument> store;
    std::unique_ptr<LayoutDesignerView> view;
};

// Kind single shares the badge of a cluster, and only the art panel among these four goes without
// a frame picker. Saving needs two things at once, a box and a name that is not just spaces, so
// the checks add them one after the other.
TEST_F(DesignerViewTest, headerFollowsTheKindTheNameAndTheBoxes) {
    const struct {
        ProductKind kind;
        const char* badge;
        bool framePicker;
    } rows[] = {{ProductKind::collage, "Collage", true},
                {ProductKind::artPanel, "Wall Art", false},
                {ProductKind::cluster, "Cluster", true},
                {ProductKind::single, "Cluster", true}};
    for (const auto& r : rows) {
        CustomLayout layout = layoutWith(1, 1, {});
        layout.kind = r.kind;
        open(layout);
        EXPECT_EQ(kindBadgeText(r.kind), QString::fromLatin1(r.badge));
        EXPECT_EQ(view->header()->framePicker() != nullptr, r.framePicker) << r.badge;
    }
    open(layoutWith(1, 1, {}));
    ui::Button* save = view->header()->saveButton();
    QLineEdit* name = view->header()->nameField();
    // With the old name selected, the first key typed replaces it; later keys are added at the
    // end, which gives three spaces, Wall and one more space.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("   "));
    EXPECT_FALSE(save->isEnabled()) << "no box yet";
    view->editor().addBox(CellShape::rectangle, 1, 1);
    EXPECT_FALSE(save->isEnabled()) << "a name of spaces";
    QTest::keyClicks(name, QStringLiteral("Wall "));
    EXPECT_TRUE(save->isEnabled());
    QSignalSpy saved(view.get(), &LayoutDesignerView::saveRequested);
    save->click();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0][0].value<CustomLayout>().name, QStringLiteral("   Wall ")) << "saved as typed";
}

TEST_F(DesignerViewTest, theMouseSelectsDragsSnapsAndDeletes) {
    open(sampleCollage());
    LayoutEditor& editor = view->editor();
    QTest::mouseClick(view->canvas(), Qt::LeftButton, {}, boxCentre(0));
    EXPECT_EQ(editor.selected(), editor.layout().cells[0].id);
    // Taken after the click, so that selecting a box cannot be mistaken for moving it.
    const double x0 = editor.layout().cells[0].x;

    // Dragging less than 10 points changes nothing.
    drag(boxCentre(0), boxCentre(0) + QPoint(6, 0));
    EXPECT_DOUBLE_EQ(editor.layout().cells[0].x, x0);

    // Far to the left: it stops (and snaps) at the canvas edge; one undo takes the whole drag back.
    drag(boxCentre(0), boxCentre(0) - QPoint(400, 0));
    EXPECT_DOUBLE_EQ(editor.layout().cells[0].x, 0);
    // A single undo must bring back x0 although the drag sent eight moves, so the moves have to
    // end up in one command.
    editor.undoStack().undo();
    EXPECT_DOUBLE_EQ(editor.layout().cells[0].x, x0);

    // A click on the paper clears the selection; Delete then passes on; with a box selected it deletes it.
    const PaperPlacement paper = view->canvas()->paper();
    // This spot is free paper: it lies right of the second box, which ends at 0.95, and above the
    // boxes, which start at 0.08.
    QTest::mouseClick(view->canvas(), Qt::LeftButton, {}, paper.map(QRectF(0.97, 0.02, 0.01, 0.01)).center().toPoint());
    EXPECT_FALSE(editor.selected());
    QTest::keyClick(view->canvas(), Qt::Key_Delete);
    EXPECT_EQ(editor.layout().cells.size(), 3u);
    QTest::mouseClick(view->canvas(), Qt::LeftButton, {}, boxCentre(2));
    QTest::keyClick(view->canvas(), Qt::Key_Backspace);
    EXPECT_EQ(editor.layout().cells.size(), 2u);
}

TEST_F(DesignerViewTest, theCanvasHandleResizesTheCanvasAroundTheBoxes) {
    open(sampleCollage());
    LayoutEditor& editor = view->editor();
    // Kept from before the drag, because the drag changes the proportion and with it the paper.
    const PaperPlacement paper = view->canvas()->paper();
    const QPoint right = canvasHandleRect(paper, CanvasEdge::right).center().toPoint();
    // A third of the paper's width is one unit on a canvas 3 units wide, so the result is close to
    // 4. Cutting the distance to whole points loses a little, hence the check against 3.9.
    drag(right, right + QPoint(int(paper.dispW / 3), 0));
    EXPECT_GT(editor.layout().aspectW, 3.9);
    EXPECT_DOUBLE_EQ(editor.layout().aspectW, std::round(editor.layout().aspectW * 100) / 100) << "rounded on release";
    EXPECT_EQ(editor.undoStack().count(), 1);
}

// The box is 0.25 of 16 inches, so 4 inches, shown as 10.16 cm. The typed 20.32 and 25.4 cm are 8
// and 10 inches, or 0.5 and 0.625 of the canvas. At x = 0.6 the new width would end at 1.1, so x
// moves to 0.5.
TEST_F(DesignerViewTest, exactSizePopoverAppliesOnReturn) {
    store->catalogue().editSettings([](AppSettings& s) { s.units = LengthUnit::centimetres; });
    open(lockedLayout(16, 16, {{0.6, 0, 0.25, 0.25}}));
    const QUuid id = view->editor().layout().cells[0].id;
    view->canvas()->openExactSize(id);
    ui::Popover* popover = view->canvas()->exactSizePopover();
    ASSERT_TRUE(popover);
    auto* panel = qobject_cast<ExactSizePanel*>(popover->content());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->widthField()->text(), localeNumberText(4 * 2.54));
    // Written through the same locale function that the field's text is compared with, so the test
    // does not depend on the decimal sign in use.
    panel->widthField()->setText(localeNumberText(20.32));
    panel->heightField()->setText(localeNumberText(25.4));
    QTest::keyClick(panel->heightField(), Qt::Key_Return);
    const LayoutCell& cell = view->editor().layout().cells[0];
    EXPECT_NEAR(cell.w, 0.5, 1e-9);
    EXPECT_NEAR(cell.h, 0.625, 1e-9);
    EXPECT_NEAR(cell.x, 0.5, 1e-9) << "moved left just enough to fit";
    EXPECT_FALSE(view->editor().editingCellID());
}

TEST_F(DesignerViewTest, inspectorShowsTheSelection) {
    CustomLayout cluster = sampleCollage();
    cluster.kind = ProductKind::cluster;
    open(cluster);
    LayoutEditor& editor = view->editor();
    // Collects the label texts anew on each call, skipping labels that are hidden inside the
    // inspector. Visibility is judged relative to the inspector, so hidden parents above it do not
    // matter.
    const auto labels = [&] {
        QStringList texts;
        for (QLabel* label : view->inspector()->findChildren<QLabel*>())
            if (label->isVisibleTo(view->inspector())) texts << label->text();
        return texts;
    };
    // With nothing selected, the box heading stays and a hint stands below it.
    EXPECT_TRUE(labels().contains(QStringLiteral("SELECTED BOX")));
    EXPECT_TRUE(labels().contains(QStringLiteral("Click a box or text to edit it.")));
    EXPECT_TRUE(labels().contains(QStringLiteral("3 cells")));
    EXPECT_FALSE(view->inspector()->deleteButton()->isEnabled());
    editor.select(editor.layout().cells[0].id);
    // Lets pending events run before the labels are read, since the inspector may update after
    // select() has returned.
    QApplication::processEvents();
    EXPECT_TRUE(labels().contains(QStringLiteral("Mount"))) << "a cluster's box shows its mount, not a shape";
    EXPECT_FALSE(labels().contains(QStringLiteral("Shape")));
    editor.select(editor.layout().texts[0].id);
    QApplication::processEvents();
    EXPECT_TRUE(labels().contains(QStringLiteral("SELECTED TEXT")));
    // Locking works on the whole layout, so it is available while a text is selected; 3:2 becomes
    // 30 inches wide.
    view->inspector()->lockSizeBox()->click();
    EXPECT_TRUE(editor.layout().lockSize);
    EXPECT_DOUBLE_EQ(editor.layout().lockedWidthInches, 30);
}

// A layout with a plain price opens in fixed mode. Switching to bands must create the first band
// at once, with the limit 30, which is the longer side of this 20 × 30 canvas, and the header
// button then shows the number of bands in place of the price.
TEST_F(DesignerViewTest, pricingPanelSeedsABandAndTheButtonFollows) {
    CustomLayout locked = lockedLayout(20, 30, {{0, 0, 0.5, 0.5}});
    locked.price = 60;
    open(locked);
    EXPECT_EQ(view->header()->pricingButton()->text(), QStringLiteral("60"));
    view->header()->openPricing();
    auto* panel = qobject_cast<PricingPanel*>(view->header()->pricingPopover()->content());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->mode(), PricingMode::fixed);
    panel->chooseMode(PricingMode::bands);
    EXPECT_DOUBLE_EQ(view->editor().layout().priceBands.at(0).upTo, 30);
    EXPECT_EQ(view->header()->pricingButton()->text(), QStringLiteral("Priced by size (1)"));
    view->header()->pricingPopover()->close();
}

// Runs the shared money rows through the price field. A row without a value means the entry is
// refused, so the price must still be 25, and a notice must be shown exactly when the row asks for
// one.
TEST_F(DesignerViewTest, moneyTypedAsTheLayoutsPriceIsStoredOrTheFieldSaysWhyNot) {
    CustomLayout fixed = lockedLayout(20, 30, {{0, 0, 0.5, 0.5}});
    fixed.price = 25;
    open(fixed);
    view->header()->openPricing();
    auto* panel = qobject_cast<PricingPanel*>(view->header()->pricingPopover()->content());
    ASSERT_TRUE(panel);
    const QList<NumberEntry*> entries = panel->findChildren<NumberEntry*>();
    // The fixed mode has a single number field, so the first one found is the price.
    ASSERT_EQ(entries.size(), 1);
    NumberEntry* price = entries[0];
    for (const MoneyEntryRow& row : moneyEntryRows()) {
        // Lives for one pass of the loop, so a row's locale does not reach the next row.
        const LocaleScope locale{QLocale(QString::fromLatin1(row.locale))};
        SCOPED_TRACE(std::string(row.locale) + " '" + row.typed + "'");
        // Starts each row from 25 again; otherwise a refused entry would be compared with whatever
        // the previous row had stored. The price changes behind the field's back here, hence the
        // refresh that follows.
        view->editor().edit(QStringLiteral("Price"), [](CustomLayout& l) { l.price = 25; });
        price->refresh();
        typeOverAndReturn(price, QString::fromUtf8(row.typed));
        EXPECT_EQ(view->editor().layout().price, row.layout.value.value_or(25));
        EXPECT_EQ(ui::EntryNotice::shownFor(price).isEmpty(), !row.layout.notice);
    }

    panel->chooseMode(PricingMode::bands);
    // A field removed with deleteLater is still a child until its deferred delete runs, and
    // findChildren would count it along with the two band fields. The pointer to the fixed price
    // field must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<NumberEntry*> bandFields = panel->findChildren<NumberEntry*>();
    ASSERT_EQ(bandFields.size(), 2) << "a band's limit and price";
    NumberEntry* bandPrice = bandFields[1];
    const double before = view->editor().layout().priceBands.at(0).price;
    typeOverAndReturn(bandPrice, QStringLiteral("-1e13"));
    EXPECT_EQ(view->editor().layout().priceBands.at(0).price, before);
    EXPECT_FALSE(ui::EntryNotice::shownFor(bandPrice).isEmpty());
    view->header()->pricingPopover()->close();
}

// Save and cancel behave in two ways. With actions given, the sheet just calls them and stays
// open, so Escape can be followed by Save on the same sheet, and the caller closes it. Without
// them, Save writes to the catalogue and the sheet closes itself.
TEST_F(DesignerViewTest, theSheetHandsTheEditedLayoutToItsOpener) {
    auto host = std::make_unique<QWidget>();
    host->resize(1200, 900);
    host->show();
    std::optional<CustomLayout> saved;
    int cancelled = 0;
    LayoutDesignerSheet* sheet = openLayoutDesigner(
        host.get(), store->catalogue(), prefs(), sampleCollage(), [&](const CustomLayout& l) { saved = l; },
        [&] { ++cancelled; });
    sheet->designer()->editor().addText();
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    sheet->designer()->header()->saveButton()->click();
    ASSERT_TRUE(saved);
    // One text comes from the sample and one from addText, which shows that the edited layout
    // arrives and not the original.
    EXPECT_EQ(saved->texts.size(), 2u);
    EXPECT_TRUE(store->catalogue().customLayouts().empty()) << "the designer stores nothing itself";
    sheet->close();

    // Without actions Save stores the layout and closes.
    LayoutDesignerSheet* plain = openLayoutDesigner(host.get(), store->catalogue(), prefs(), sampleCollage());
    // A QPointer turns null when its object is destroyed, so the sheet's end can be checked
    // without touching freed memory.
    QPointer<LayoutDesignerSheet> guard(plain);
    plain->designer()->header()->saveButton()->click();
    EXPECT_EQ(store->catalogue().customLayouts().size(), 1u);
    QApplication::processEvents();
    // Closing may delete the sheet through deleteLater, and a plain processEvents call does not
    // reliably carry out such deletes, so they are flushed by name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

TEST_F(DesignerViewTest, aLayoutBeyondAWallIsCutWithANoteAndTheStoredOneKeptUntilSave) {
    CustomLayout hostile = layoutWith(3, 2, {});
    // The boxes lie on a 19 × 19 grid in steps of 0.05 that repeats after 361 boxes. For example,
    // i = 20 gives column 1 and row 1, so x = y = 0.05. The last column starts at 0.9, so the
    // boxes stay on the canvas and are cut for their number, not their place.
    for (int i = 0; i < 100'000; ++i)
        hostile.cells.push_back(cellAt({(i % 19) / 20.0, (i / 19 % 19) / 20.0, 0.05, 0.05}));
    hostile.texts.push_back(newTextBox(0.1, 0.6, 0.8, 0.2));
    // Ten characters repeated 100,000 times make a million.
    hostile.texts[0].placeholder = QStringLiteral("Henderson ").repeated(100'000);
    store->catalogue().saveCustomLayout(hostile);
    // Saving comes first and the flag is cleared after it, so a flag found set later could only
    // come from opening the view.
    store->catalogue().setGlobalsDirty(false);

    open(store->catalogue().customLayouts().at(0));
    EXPECT_EQ(view->editor().layout().cells.size(), kMaxLayoutBoxes);
    EXPECT_EQ(view->editor().layout().texts.at(0).placeholder.size(), kMaxTextBoxCharacters);
    const QString expected = openingNote(0, {100'000 - kMaxLayoutBoxes, 0, 1});
    const QList<QLabel*> labels = view->findChildren<QLabel*>();
    // Searches the labels of the whole view, so the test does not depend on where the note is
    // placed.
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == expected; }))
        << "the orange note says what was cut: " << expected.toStdString();
    EXPECT_EQ(store->catalogue().customLayouts().at(0), hostile) << "opening changes nothing that is stored";
    EXPECT_FALSE(store->catalogue().globalsDirty());

    QSignalSpy saved(view.get(), &LayoutDesignerView::saveRequested);
    view->header()->saveButton()->click();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0][0].value<CustomLayout>().cells.size(), kMaxLayoutBoxes) << "Save keeps the cut";
}

// Paints two scenes straight through paintCanvas, without a view, so the layout, the selection and
// the settings are exactly those given here. The first is an open collage with a box selected, the
// second a locked cluster in centimetres with a text selected.
TEST_F(DesignerViewTest, canvasDrawing) {
    const AppSettings& settings = store->catalogue().settings();
    CustomLayout collage = sampleCollage();
    const CanvasScene scene{collage, collage.cells[1].id, settings};
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("designer-canvas-collage"), {520, 380},
        [&](QPainter& p) {
            paintCanvas(p, {520, 380}, scene);
        },
        withText));

    // Changed after the first picture is done, which therefore keeps the unit the store started
    // with.
    store->catalogue().editSettings([](AppSettings& s) { s.units = LengthUnit::centimetres; });
    CustomLayout cluster =
        lockedLayout(30, 20, {{0.05, 0.1, 0.3, 0.45}, {0.4, 0.1, 0.25, 0.25}, {0.7, 0.1, 0.25, 0.8}});
    cluster.kind = ProductKind::cluster;
    LayoutText selectedText;
    selectedText.x = 0.4;
    selectedText.y = 0.5;
    selectedText.w = 0.25;
    selectedText.h = 0.3;
    selectedText.lines = 1;
    selectedText.alignment = TextAlign::leading;
    selectedText.colorHex = QStringLiteral("#ffffff");
    selectedText.placeholder = QString();
    cluster.texts.push_back(selectedText);
    const CanvasScene locked{cluster, cluster.texts[0].id, store->catalogue().settings()};
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("designer-canvas-cluster-locked"), {520, 380},
        [&](QPainter& p) {
            paintCanvas(p, {520, 380}, locked);
        },
        withText));
}

TEST_F(DesignerViewTest, aNewTextBoxHasItsUsualSizeAtItsCascadeSpotWhateverLiesThere) {
    // A new portrait collage with its first photo box where the add menu puts it, and a second lower down.
    CustomLayout portrait = layoutWith(2, 3, {});
    portrait.kind = ProductKind::collage;
    addBox(portrait, CellShape::rectangle, 4, 5);
    addBox(portrait, CellShape::rectangle, 1, 1);
    // Moves the second box out of the way, so that the first one alone lies where the new text
    // will go.
    portrait.cells[1].x = 0.55;
    portrait.cells[1].y = 0.6;
    open(portrait);
    // The picture below takes the canvas's size, so the window is given a fixed size and laid out
    // before anything is painted.
    view->resize(1060, 760);
    QApplication::processEvents();
    static_cast<QAbstractButton*>(view->addTextButton())->click();

    const CustomLayout& layout = view->editor().layout();
    ASSERT_EQ(layout.texts.size(), 1u);
    const LayoutText& text = layout.texts[0];
    EXPECT_EQ(view->editor().selected(), text.id);
    EXPECT_EQ(text.rect(), QRectF(0.1, 0.1, 0.4, 0.12)) << "whatever the canvas shows or lies there";
    EXPECT_TRUE(text.rect().intersects(layout.cells[0].rect()));
    // An exact comparison with the boxes from before opening, so neither the refit on opening nor
    // the new text may change them.
    EXPECT_EQ(layout.cells, portrait.cells) << "the photo boxes stay where they are";

    const CanvasScene scene{layout, text.id, store->catalogue().settings()};
    const QSize area = view->canvas()->size();
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("designer-canvas-new-text"), area, [&](QPainter& p) { paintCanvas(p, area, scene); }, withText));

    // Its sample text is shrunk into the box, not cut at its edges: no ink of the black text in the box's outer
    // 3 points (its border is orange, the photo box under it light blue).
    const CanvasScene unselected{layout, std::nullopt, store->catalogue().settings()};
    const QImage picture = renderPicture(area, 1, [&](QPainter& p) { paintCanvas(p, area, unselected); });
    const QRect box = boxViewRect(placePaper(QSizeF(area), layout), text.rect()).toAlignedRect();
    // The box's place is worked out from the area alone; this makes sure it matches where the open
    // canvas shows it. At scale 1, the points of this rectangle are also the pixels of the
    // picture.
    ASSERT_EQ(box, boxViewRect(view->canvas()->paper(), text.rect()).toAlignedRect());
    int inkAtTheEdge = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            // Covers three pixels on each side. QRect's right() and bottom() are the last pixels
            // inside, so the loops include them, and x > right − 3 means the last three columns.
            const bool edge = x < box.left() + 3 || x > box.right() - 3 || y < box.top() + 3 || y > box.bottom() - 3;
            // Gray runs from 0 for black to 255 for white; below 100 counts as ink.
            if (edge && qGray(picture.pixel(x, y)) < 100) ++inkAtTheEdge;
        }
    EXPECT_EQ(inkAtTheEdge, 0);
}

TEST_F(DesignerViewTest, inspectorDrawing) {
    open(sampleCollage());
    view->editor().select(view->editor().layout().cells[0].id);
    // Goes through the editor, so the reaction that fills in the locked size runs before the
    // inspector is painted.
    view->editor().edit(QStringLiteral("Lock size"), [](CustomLayout& l) { l.lockSize = true; });
    QApplication::processEvents();
    // Four levels up from the inspector is the pane to be painted. This depends on how the widgets
    // are nested: one more wrapper in between would make it a different widget.
    QWidget* pane = view->inspector()->parentWidget()->parentWidget()->parentWidget()->parentWidget();
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("designer-inspector-box"), pane->size(), [&](QPainter& p) { pane->render(&p); }, withText));
    view->editor().select(view->editor().layout().texts[0].id);
    QApplication::processEvents();
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("designer-inspector-text"), pane->size(), [&](QPainter& p) { pane->render(&p); }, withText));
}

}  // namespace
}  // namespace corvane::test
