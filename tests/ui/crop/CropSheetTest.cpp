// The crop sheet: the drag rules on the editor, the same rules reached through synthetic mouse events on the
// painted editing area (threshold, handles, the move target everywhere else), the buttons and keys, and the
// drawing as a golden image. The sheet is also written to PNG for a person to look at.
#include "GoldenImage.h"
#include "store/photos/ImageCache.h"
#include "support/EventWaits.h"
#include "support/TestEnvironment.h"
#include "ui/Button.h"
#include "ui/Sheet.h"
#include "ui/crop/CropArea.h"
#include "ui/crop/CropSheet.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using ui::CropArea;
using ui::CropCorner;
using ui::CropEditor;
using ui::CropSheet;

// Tests cropping at three levels: the editor as plain arithmetic, the editing area driven by mouse
// events, and the whole sheet with its loading, buttons and signals. A crop is stored as fractions
// of the photo from 0 to 1, while drags arrive in points, so the fitted photo's rectangle links
// the two and most expected values come from dividing by its size. The sheet loads its photo from
// a real file after it opens, so the tests wait for the image before they rely on it. Rectangles
// are compared within a tiny tolerance, because fractions such as 0.1 have no exact binary form.
constexpr double eps = 1e-9;

// Checks the four numbers separately and without stopping, so a failure shows which sides are off;
// the label tells which step or table row it was.
void expectRect(const QRectF& actual, const QRectF& expected, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), eps) << what;
    EXPECT_NEAR(actual.y(), expected.y(), eps) << what;
    EXPECT_NEAR(actual.width(), expected.width(), eps) << what;
    EXPECT_NEAR(actual.height(), expected.height(), eps) << what;
}

/// A 3:2 test picture: sky over grass, a red sun at the upper left, a yellow post at three quarters.
QImage scenePhoto(int width = 600) {
    // Integer arithmetic: a width of 600 gives 400, and 900 gives 600.
    const int height = width * 2 / 3;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width, height * 3 / 5, QColor(120, 170, 230));
    // The grass takes the remaining height by subtraction, so rounding in the 3/5 split can't
    // leave an unpainted row.
    p.fillRect(0, height * 3 / 5, width, height - height * 3 / 5, QColor(70, 140, 60));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 50, 40));
    p.drawEllipse(QPointF(width * 0.2, height * 0.25), width * 0.08, width * 0.08);
    p.fillRect(QRectF(width * 0.75, height * 0.35, width * 0.03, height * 0.5), QColor(240, 200, 40));
    return image;
}

TEST(CropEditorTest, FittingAndTheFullFrame) {
    CropEditor editor;
    EXPECT_FALSE(editor.result()) << "a photo without a crop reports none at once";
    // The smaller scale wins: min(600/3000, 400/1000) = 0.2 gives 600 × 200, and the 200 points
    // left over are split into 100 above and 100 below.
    editor.setImageSize({3000, 1000});
    expectRect(editor.fittedImageRect({600, 400}), {0, 100, 600, 200}, "wide photo: bands above and below");
    editor.setImageSize({1000, 3000});
    expectRect(editor.fittedImageRect({600, 600}), {200, 0, 200, 600}, "tall photo: bands left and right");

    // The box misses the full frame by 0.00005 at the left, which is close enough to be reported
    // as no crop.
    EXPECT_FALSE(CropEditor(CropRect{0.00005, 0, 0.99995, 1}).result()) << "within the full-frame tolerance";
    const CropRect small{0.1, 0.2, 0.3, 0.4};
    EXPECT_EQ(CropEditor(small).result(), small);
    CropEditor reset(small);
    reset.reset();
    EXPECT_FALSE(reset.result()) << "Reset then Apply removes the crop";
}

TEST(CropEditorTest, DragRules) {
    // Translations are divided by this rectangle's size: {60, -40} is 60/600 = 0.1 to the right
    // and 40/400 = 0.1 up.
    const QRectF photo(0, 100, 600, 400);  // the fitted photo, 600 points wide
    const struct {
        const char* name;
        CropRect start;
        // A corner drag holds the opposite corner still. For the top-left dragged too far, that
        // corner is at 0.2 + 0.5 = 0.7, so the box ends at 0.7 - 0.05 = 0.65 with the minimum side
        // of 0.05.
        std::optional<CropCorner> corner;  ///< none: a move
        QPointF translation;
        // The crop in fractions. A move keeps the size and limits the position: a box 0.6 wide at
        // 0.2, moved by 300/600 = 0.5, would reach 0.7 but is held at 1 - 0.6 = 0.4.
        QRectF expected;
    } rows[] = {
        {"move right by half the width", {0, 0, 0.4, 0.5}, {}, {300, 0}, {0.5, 0, 0.4, 0.5}},
        {"move stops at the right edge", {0.2, 0, 0.6, 0.5}, {}, {300, 0}, {0.4, 0, 0.6, 0.5}},
        {"move stops at the top-left", {0.2, 0.2, 0.5, 0.5}, {}, {-900, -900}, {0, 0, 0.5, 0.5}},
        {"a box below the minimum keeps its size when moved",
         {0.5, 0.5, 0.02, 0.01},
         {},
         {60, -40},
         {0.6, 0.4, 0.02, 0.01}},
        {"top-left past the bottom-right stops at the minimum",
         {0.2, 0.2, 0.5, 0.5},
         CropCorner::topLeft,
         {900, 900},
         {0.65, 0.65, 0.05, 0.05}},
        {"bottom-right beyond the photo stops at its edge",
         {0.2, 0.2, 0.5, 0.5},
         CropCorner::bottomRight,
         {900, 900},
         {0.2, 0.2, 0.8, 0.8}},
        {"top-right moves only its two edges",
         {0.2, 0.2, 0.5, 0.5},
         CropCorner::topRight,
         {60, -40},
         {0.2, 0.1, 0.6, 0.6}},
        {"bottom-left past the left edge",
         {0.2, 0.2, 0.5, 0.5},
         CropCorner::bottomLeft,
         {-300, 40},
         {0, 0.2, 0.7, 0.6}},
        {"a corner drag raises a tiny box to the minimum",
         {0.5, 0.5, 0.02, 0.01},
         CropCorner::bottomRight,
         {0, 0},
         {0.5, 0.5, 0.05, 0.05}},
    };
    for (const auto& row : rows) {
        CropEditor editor(row.start);
        // Changes report the total translation; the result depends only on the last one.
        for (double f : {0.3, 1.7, 1.0}) {
            // The factor 1.7 overshoots on purpose. In the first row it asks for 0.85 and is held
            // at 0.6, and the final 1.0 must still come back to 0.5, so a limited position must
            // not become the new starting point.
            if (row.corner)
                editor.resizeCorner(*row.corner, row.translation * f, photo);
            else
                editor.moveCrop(row.translation * f, photo);
        }
        expectRect(editor.crop(), row.expected, row.name);
    }
}

/// The editing area alone, 600 × 500 points, over a 3:2 photo: the photo is drawn at (0, 50, 600, 400).
class CropAreaTest : public ::testing::Test {
protected:
    static std::unique_ptr<CropArea> makeArea(std::optional<CropRect> crop = CropRect{0.25, 0.25, 0.5, 0.5}) {
        auto area = std::make_unique<CropArea>(crop);
        // A 3:2 photo fills the 600 points of width at 400 high, leaving bands of 50 above and
        // below.
        area->resize(600, 500);
        area->setImage(scenePhoto());
        return area;
    }
    static void send(CropArea& area, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        // Qt's convention for mouse events: a move names no button of its own, and the held
        // buttons are passed separately, so they are empty on release.
        QMouseEvent event(type, at, area.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(&area, &event);
    }
    /// Presses at `from`, moves through each point, releases at the last.
    static void drag(CropArea& area, QPointF from, std::initializer_list<QPointF> through) {
        send(area, QEvent::MouseButtonPress, from, Qt::LeftButton);
        QPointF last = from;
        // The point is stored while it is sent, so the release lands where the last move ended.
        for (QPointF p : through) send(area, QEvent::MouseMove, last = p, Qt::LeftButton);
        send(area, QEvent::MouseButtonRelease, last, Qt::NoButton);
    }
};

TEST_F(CropAreaTest, MouseDragsFollowTheRules) {
    auto area = makeArea();
    // 0.25 × 600 = 150 across, and 50 + 0.25 × 400 = 150 down, the 50 being the upper band.
    expectRect(area->cropBoxRect(), {150, 150, 300, 200}, "box over the fitted photo");

    drag(*area, {300, 250}, {{309, 250}});
    expectRect(area->editor().crop(), {0.25, 0.25, 0.5, 0.5}, "9 points is not a drag yet");
    // Ten points do start the drag. The end point is 60 and 40 from the press, or 0.1 each way;
    // adding up the reported totals would give 70 points across instead.
    drag(*area, {300, 250}, {{310, 250}, {300, 250}, {360, 290}});
    expectRect(area->editor().crop(), {0.35, 0.35, 0.5, 0.5}, "a move by the total translation");

    // A handle resizes, grabbed a little off its centre (bottom-right at (510, 390), top-left at (210, 190)).
    drag(*area, {513, 393}, {{700, 900}});
    // The left and top edges stay at 0.35, so the box can grow to 1 - 0.35 = 0.65. The area keeps
    // its crop between these drags, so their order matters.
    expectRect(area->editor().crop(), {0.35, 0.35, 0.65, 0.65}, "bottom-right handle to beyond the photo");
    drag(*area, {212, 188}, {{900, 900}});
    // The bottom-right corner is now at 1, and the minimum of 0.05 leaves the top-left at 0.95.
    expectRect(area->editor().crop(), {0.95, 0.95, 0.05, 0.05}, "top-left handle past the far corner");

    // Starting on the dimmed photo, or on the empty band above it, moves the box as from inside it.
    for (QPointF start : {QPointF(20, 100), QPointF(20, 10)}) {
        // A fresh area per start point, so both drags begin from the same box at 0.25.
        auto other = makeArea();
        drag(*other, start, {start + QPointF(-60, 40)});
        expectRect(other->editor().crop(), {0.15, 0.35, 0.5, 0.5}, "move from outside the box");
    }
}

TEST_F(CropAreaTest, NothingDragsBeforeThePhotoIsLoaded) {
    // No image is set, so there is no fitted photo to turn points into fractions.
    CropArea loading(std::nullopt);
    loading.resize(600, 500);
    drag(loading, {300, 250}, {{400, 250}});
    EXPECT_FALSE(loading.editor().result());
}

TEST_F(CropAreaTest, DrawingMatchesItsReference) {
    auto area = makeArea();
    // Resized after the image was set, so the drawing has to be fitted again to the new size.
    area->resize(300, 250);
    // Rendering with the children flag alone leaves out the window background.
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("crop-area"), area->size(),
        [&](QPainter& p) { area->render(&p, QPoint(), QRegion(), QWidget::DrawChildren); }, shapesOnly));
}

class CropSheetTest : public IsolatedTest {
protected:
    void SetUp() override {
        // The base set-up runs before the paths below are built from its root folder.
        IsolatedTest::SetUp();
        photo.filename = QStringLiteral("R&D 0042.jpg");
        photo.originalPath = root() + QStringLiteral("/shoot/R&D 0042.jpg");
        // Saving an image doesn't create missing folders, so this comes first.
        QDir().mkpath(root() + QStringLiteral("/shoot"));
        ASSERT_TRUE(scenePhoto(900).save(photo.originalPath, "JPEG", 90));
    }
    ImageItem photo;
    // Kept in the fixture so that it outlives the sheets made in the test bodies, which are handed
    // it.
    ImageCache images;
};

TEST_F(CropSheetTest, ButtonsAndKeysReportWithoutClosing) {
    photo.crop = CropRect{0.1, 0.1, 0.6, 0.6};
    CropSheet sheet(photo, images);
    sheet.resize(CropSheet::sheetSize - QSize(40, 40));
    sheet.show();
    QSignalSpy applied(&sheet, &CropSheet::applied);
    QSignalSpy cancelled(&sheet, &CropSheet::cancelled);

    // Until the photo arrives the sheet still answers: Apply reports the crop it opened with.
    sheet.applyButton()->click();
    // Asserted because taking the first entry of an empty spy is undefined. Taking it also empties
    // the spy, so the later count starts from zero again.
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied.takeFirst().at(0).value<std::optional<CropRect>>(), photo.crop);

    // The photo arrives asynchronously; the wait separates the answers given before loading from
    // those given after it.
    ASSERT_TRUE(test::waitUntil([&] { return sheet.area()->hasImage(); }));
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(cancelled.size(), 1);
    sheet.cancelButton()->click();
    EXPECT_EQ(cancelled.size(), 2);
    sheet.resetButton()->click();
    QTest::keyClick(&sheet, Qt::Key_Return);
    ASSERT_EQ(applied.size(), 1);
    EXPECT_FALSE(applied.takeFirst().at(0).value<std::optional<CropRect>>()) << "Reset then Apply: no crop";
    EXPECT_TRUE(sheet.isVisible()) << "the presenter closes the sheet, not the sheet itself";
}

TEST_F(CropSheetTest, SheetPictureForAPerson) {
    photo.crop = CropRect{0.12, 0.08, 0.6, 0.7};
    QWidget window;
    window.resize(900, 700);
    window.show();
    // Two layers: the outer one tells whether the callback ran, the inner one is the crop it was
    // given, which may itself be none.
    std::optional<std::optional<CropRect>> applied;
    bool cancelled = false;
    ui::Sheet* sheet = ui::presentCropSheet(
        &window, photo, images, [&](std::optional<CropRect> crop) { applied = crop; }, [&] { cancelled = true; });
    auto* content = sheet->findChild<CropSheet*>();
    ASSERT_TRUE(content);
    // Without the wait the saved picture could show the sheet before its photo.
    ASSERT_TRUE(test::waitUntil([&] { return content->area()->hasImage(); }));
    EXPECT_EQ(sheet->size(), CropSheet::sheetSize);
    EXPECT_TRUE(sheet->grab().save(corvane::test::galleryPath(QStringLiteral("crop-sheet.png"))));

    // Closing it without a choice (the close box) counts as "Cancel".
    sheet->close();
    // Read straight after closing, so the cancel callback has to run during the close and not from
    // a later event.
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(applied);
}

}  // namespace
}  // namespace corvane::test
