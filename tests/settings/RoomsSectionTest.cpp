// Room images: the calibration arithmetic as tables (the drag threshold, pixels per inch, the midpoint held
// to the photo, the lengths that cannot be saved), then the section driven through its controls: hostile
// files refused with their reasons, good photos imported and named after their files, calibrated through
// the page's sheet, cancelled, renamed and deleted; and the section's picture against its reference.
#include "ListSectionFixture.h"
#include "PictureFiles.h"
#include "SectionGolden.h"

#include "platform/DataFolders.h"
#include "support/EventWaits.h"
#include "platform/Format.h"
#include "settings/kit/PageSheets.h"
#include "settings/rooms/RoomCalibration.h"
#include "settings/rooms/RoomCalibrationSheet.h"
#include "settings/rooms/RoomsSection.h"
#include "store/photos/ImageCache.h"
#include "ui/Button.h"
#include "ui/Sheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace corvane::test {
namespace {

using namespace corvane::settings;

/// A calibration of a 4000 × 3000 photo in `area` with a line dragged from `from` to `to`.
RoomCalibration measured(QSizeF area, QPointF from, QPointF to, const QString& inches = "20") {
    RoomCalibration state(RoomScene{}, QSize(4000, 3000));
    // The area is set before the press because positions are in points of that area, and
    // saveScale() measures against the photo as it is fitted into it. With equal `from` and `to`
    // the pointer never travels far enough, so the state comes back without a line.
    state.setAreaSize(area);
    state.press(from);
    state.move(to);
    state.release(to);
    state.setLengthText(inches);
    return state;
}

TEST(RoomCalibrationRules, scaleAndMidpointFromTheLine) {
    const struct {
        const char* name;
        QSizeF area;
        QPointF from, to;
        double pixels, perInch, midX, midY;
    } cases[] = {
        {"scale 0.2: 100 points are 500 pixels", {800, 600}, {100, 300}, {200, 300}, 500, 25, 0.1875, 0.5},
        {"photo 800 wide from 100 in", {1000, 600}, {150, 300}, {250, 300}, 500, 25, 0.125, 0.5},
        {"a line in the empty band is held to the edge", {1000, 600}, {10, 100}, {60, 100}, 250, 12.5, 0, 1.0 / 6},
        {"a diagonal line", {800, 600}, {0, 0}, {30, 40}, 250, 12.5, 15.0 / 800, 20.0 / 600},
    };
    // In the first row the photo is fitted at 800 / 4000 = 0.2, so 100 points are 500 pixels, and
    // 500 over 20 inches is 25. In the second the photo is centred with 100 points free on each
    // side, so a midpoint at 200 lies (200 - 100) / 800 = 0.125 across it. In the third the
    // midpoint at 35 falls left of the photo and is held to 0, while the length keeps its full 50
    // points.
    for (const auto& c : cases) {
        const RoomCalibration state = measured(c.area, c.from, c.to);
        EXPECT_DOUBLE_EQ(state.lineLengthInImagePixels(c.area), c.pixels) << c.name;
        const auto room = state.saveScale();
        // The three values below are read through optionals, so an empty result has to end the
        // test here.
        ASSERT_TRUE(room) << c.name;
        EXPECT_DOUBLE_EQ(*room->pixelsPerInch, c.perInch) << c.name;
        EXPECT_DOUBLE_EQ(*room->lineMidX, c.midX) << c.name;
        EXPECT_DOUBLE_EQ(*room->lineMidY, c.midY) << c.name;
    }
    // Resizing after drawing keeps the ends where they are and measures against the new fit.
    RoomCalibration state = measured({800, 600}, {100, 300}, {200, 300});
    // Half the area halves the fit to 0.1: the same 100 points now cover 1000 image pixels, and
    // 1000 over 20 inches is 50.
    state.setAreaSize({400, 300});
    EXPECT_DOUBLE_EQ(*state.saveScale()->pixelsPerInch, 50);
    EXPECT_EQ(linePixelsLabel(499.6), "500 px");
}

TEST(RoomCalibrationRules, dragsStartAfterFourPointsAndKeepTheFirstStart) {
    RoomCalibration state(RoomScene{}, QSize(4000, 3000));
    state.press({10, 10});
    // Two points each way is about 2.8 points of travel, below the threshold of 4.
    state.move({12, 12});
    state.release({12, 12});
    EXPECT_FALSE(state.hasLine()) << "a click, or less than 4 points of travel, draws nothing";
    state.press({10, 10});
    // Exactly 4 points is enough to start a drag, and the line begins at the press, not at the
    // place where the threshold was reached.
    state.move({14, 10});
    EXPECT_EQ(state.dragStart(), QPointF(10, 10));
    EXPECT_EQ(state.dragEnd(), QPointF(14, 10));
    // The release carries a position of its own, and the end follows it even without a move to
    // that place.
    state.release({50, 10});
    EXPECT_EQ(state.dragEnd(), QPointF(50, 10));
    // This press is far from the line on purpose: only the end of the line may follow the second
    // drag, so the start must not jump to (300, 300).
    state.press({300, 300});
    state.move({310, 300});
    state.release({320, 300});
    EXPECT_EQ(state.dragStart(), QPointF(10, 10)) << "a second drag keeps the first start";
    EXPECT_EQ(state.dragEnd(), QPointF(320, 300));
}

TEST(RoomCalibrationRules, lengthsAndLinesThatCannotBeSaved) {
    const struct {
        const char* text;
        bool saves;
    } lengths[] = {{"20", true},   {"2,5", true},  {"1e1", true},  {"0", false}, {"-5", false},  {"nan", false},
                   {"inf", false}, {" 20", false}, {"20 ", false}, {"", false},  {"20in", false}};
    for (const auto& l : lengths) {
        const RoomCalibration state = measured({800, 600}, {100, 300}, {200, 300}, l.text);
        EXPECT_EQ(state.canSave(), l.saves) << l.text;
        EXPECT_EQ(state.saveScale().has_value(), l.saves) << l.text;
    }
    EXPECT_EQ(RoomCalibration(RoomScene{}, {}).lengthText(), "1") << "a sheet starts at one inch";

    // A line dragged back onto its start would store a scale of 0: refused, though the button is on.
    RoomCalibration back = measured({800, 600}, {100, 300}, {100, 300});
    // The state above has no line yet, because its drag never left the start. This drag first
    // travels 40 points, which creates the line, and then releases on the start, which leaves a
    // line with both ends at (100, 300).
    back.press({100, 300});
    back.move({140, 300});
    back.release({100, 300});
    // canSave() and saveScale() answer different questions: a line and a readable length satisfy
    // the first, while the second also needs a length in pixels above 0. saveProblem() gives the
    // reason for the difference.
    EXPECT_TRUE(back.canSave());
    EXPECT_FALSE(back.saveScale());
    EXPECT_EQ(back.saveProblem(), "The line has no length: drag it over a known distance.");
    EXPECT_EQ(measured({800, 600}, {100, 300}, {200, 300}).saveProblem(), "");
    // No photo, or an area with no size: nothing to measure against.
    RoomCalibration noPhoto(RoomScene{}, {});
    noPhoto.setAreaSize({800, 600});
    noPhoto.press({0, 0});
    noPhoto.release({100, 0});
    // Without photo pixels there is no fit to divide by, so the length is a plain 0 and the
    // refusal names the photo as the reason.
    EXPECT_EQ(noPhoto.lineLengthInImagePixels({800, 600}), 0);
    EXPECT_FALSE(noPhoto.saveScale());
    EXPECT_EQ(noPhoto.saveProblem(), "The room photo could not be read, so it cannot be measured.");
    EXPECT_FALSE(measured({0, 0}, {100, 300}, {200, 300}).saveScale());
}

TEST(RoomTexts, countAndScale) {
    EXPECT_EQ(roomCountText(0), "0 rooms");
    EXPECT_EQ(roomCountText(1), "1 room");
    EXPECT_EQ(roomCountText(2), "2 rooms");
    RoomScene room;
    EXPECT_EQ(roomScaleText(room), "Not calibrated");
    // The scale is shown with one decimal, so 12.345 reads 12.3; the stored value keeps its
    // digits.
    room.pixelsPerInch = 12.345;
    EXPECT_EQ(roomScaleText(room), "Scale: 12.3 px/in");
}

// Drives the rooms section through its own controls, with the picture files to choose from in a
// temporary folder. That folder is made anew for each test and goes with the fixture, so files
// from one test can't be found by another.
class RoomsSectionTest : public ListSectionTest {
protected:
    RoomsSection& openRooms() { return open<RoomsSection>(SettingsTab::rooms, "rooms"); }
    QTemporaryDir m_files;
};

TEST_F(RoomsSectionTest, importsPhotosThatReadAndSaysWhyTheOthersWereNot) {
    platform::ScriptedFileChooser chooser;
    RoomsSection& section = openRooms();
    EXPECT_EQ(section.countText()->text(), "0 rooms");
    EXPECT_TRUE(section.emptyCaption()->isVisible());

    // The hostile files come first and the good ones last, so the import has to go on past each
    // refusal to reach the two that it can take.
    QStringList chosen = hostilePictures(m_files.path());
    writeBytes(m_files.path() + "/living-room_01.jpg", pictureBytes("JPG", QColor(180, 160, 130), {400, 300}));
    writeBytes(m_files.path() + "/Hall.png", pictureBytes("PNG", QColor(90, 120, 150), {300, 400}));
    chosen.append({m_files.path() + "/living-room_01.jpg", m_files.path() + "/Hall.png"});
    // The answers are used in the order they are queued: the first click gets an empty list, which
    // stands for a cancelled dialog, and the second gets all nine files.
    chooser.openAnswer({}).openAnswer(chosen);
    section.addButton()->click();  // cancelled
    EXPECT_TRUE(settings().roomScenes.empty());
    section.addButton()->click();
    // Index 1 is the request of the second click; the cancelled one is at 0.
    const platform::OpenRequest& request = chooser.openRequests().at(1);
    EXPECT_TRUE(request.multiple && !request.chooseFolders);
    EXPECT_EQ(request.message, "Choose room photos for in-situ product visualisation");

    ASSERT_EQ(settings().roomScenes.size(), 2u) << section.skippedText()->text().toStdString();
    // The room's name is the file name without its extension, with the dash and the underscore
    // turned into spaces.
    EXPECT_EQ(settings().roomScenes[0].name, "living room 01");
    EXPECT_EQ(settings().roomScenes[1].name, "Hall");
    EXPECT_FALSE(settings().roomScenes[0].pixelsPerInch);
    // Refused files must leave nothing behind in the rooms folder, not even a partial copy, so it
    // holds just the two photos that were taken.
    EXPECT_EQ(QDir(platform::DataFolders::roomsFolder()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(section.countText()->text(), "2 rooms");
    EXPECT_EQ(count(), 2);
    const QString skipped = section.skippedText()->text();
    EXPECT_TRUE(skipped.startsWith("7 room photos were not added:")) << skipped.toStdString();
    // U+2068 and U+2069 isolate each file name from the text direction around it, so a name
    // written right to left can't reorder the reason that follows. They are part of the expected
    // text and must stay in these strings.
    for (const char* line :
         {"\u2068Bomb.jpg\u2069 — too large (over 144 megapixels)", "\u2068Cut.jpg\u2069 — damaged or cut short",
          "\u2068CutPng.png\u2069 — damaged or cut short", "\u2068Empty.jpg\u2069 — not a JPEG, PNG or HEIC image",
          "\u2068Text.jpg\u2069 — not a JPEG, PNG or HEIC image", "\u2068Folder.png\u2069 — not a regular file",
          "\u2068Pipe.jpg\u2069 — not a regular file"})
        EXPECT_TRUE(skipped.contains(QString::fromUtf8(line))) << line << "\n" << skipped.toStdString();

    EXPECT_EQ(section.row(0)->scaleText()->text(), "Not calibrated");
    type(section.row(1)->nameField(), "Front hall");
    EXPECT_EQ(settings().roomScenes[1].name, "Front hall");
    // Thumbnails come from the image cache's loads. The wait lets the loads end and the event pass
    // delivers their results; without both, the visibility check and the reference picture would
    // depend on timing.
    ImageCache::shared().waitForLoads();
    QCoreApplication::processEvents();
    EXPECT_TRUE(section.row(0)->thumbnail()->isVisible());
    EXPECT_TRUE(sectionMatchesGolden("settings-rooms", section));

    section.row(0)->deleteButton()->click();
    // The second room moves up to index 0. Its file is still Hall.png although the room is now
    // called "Front hall", since renaming a room doesn't touch its photo, and that is the one file
    // the folder must end with.
    ASSERT_EQ(settings().roomScenes.size(), 1u);
    EXPECT_EQ(settings().roomScenes[0].name, "Front hall");
    // The photo goes once the settings file that no longer names it is on the disk.
    EXPECT_TRUE(corvane::test::waitUntil(
        [] { return QDir(platform::DataFolders::roomsFolder()).entryList(QDir::Files) == QStringList{"Hall.png"}; }));
}

TEST_F(RoomsSectionTest, aPhotoThatCannotBeCopiedInIsToldInAnAlertWithTheReason) {
    platform::ScriptedPrompter prompter;
    platform::ScriptedFileChooser chooser;
    RoomsSection& section = openRooms();
    // The rooms folder cannot be written: a file stands where it should be.
    const QString rooms = platform::DataFolders::roomsFolder();
    // The folder has to go before a plain file can take its path. Copying to a path below a plain
    // file then fails with the system's "Not a directory", which is the reason that the alert
    // repeats.
    ASSERT_TRUE(QDir(rooms).removeRecursively());
    writeBytes(rooms, "not a folder");
    // Both pictures are good, so they pass the checks on reading and fail only at the copy. That
    // is why they are told in an alert and not in the section's list of skipped photos.
    writeBytes(m_files.path() + "/Loft.jpg", pictureBytes("JPG", QColor(180, 160, 130), {400, 300}));
    writeBytes(m_files.path() + "/Den.png", pictureBytes("PNG", QColor(90, 120, 150), {300, 400}));
    chooser.openAnswer({m_files.path() + "/Loft.jpg"})
        .openAnswer({m_files.path() + "/Loft.jpg", m_files.path() + "/Den.png"});

    section.addButton()->click();
    EXPECT_TRUE(settings().roomScenes.empty());
    ASSERT_EQ(prompter.asked().size(), 1);
    const platform::Prompt& one = prompter.asked().front();
    EXPECT_EQ(one.message.toStdString(), "\u2068Loft.jpg\u2069 could not be imported");
    EXPECT_EQ(one.informativeText.toStdString(),
              "\u2068Loft.jpg\u2069 could not be copied into the rooms folder: Not a directory");
    EXPECT_EQ(one.style, platform::PromptStyle::Warning);

    // Every photo of one import in one alert.
    section.addButton()->click();
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked().back().message.toStdString(), "2 room photos could not be imported");
    // One line for each photo: two photos need a single line break between them.
    EXPECT_EQ(prompter.asked().back().informativeText.count(u'\n'), 1);
    // A photo that could not be copied must leave no room in the settings and no row in the list,
    // or a room would point at a file that isn't there.
    EXPECT_TRUE(settings().roomScenes.empty());
    EXPECT_EQ(count(), 0);
}

TEST_F(RoomsSectionTest, calibrationSheetSavesOrLeavesTheRoom) {
    platform::ScriptedFileChooser chooser;
    RoomsSection& section = openRooms();
    writeBytes(m_files.path() + "/Lounge.jpg", pictureBytes("JPG", QColor(180, 160, 130), {400, 300}));
    chooser.openAnswer({m_files.path() + "/Lounge.jpg"});
    section.addButton()->click();
    ASSERT_EQ(settings().roomScenes.size(), 1u);
    type(section.row(0)->nameField(), "Lounge wall");

    // The sheets belong to the page and are shared by its sections, so the test reads them from
    // the page instead of asking the rooms section.
    PageSheets& sheets = page->pageObject<PageSheets>();
    section.row(0)->calibrateButton()->click();
    ASSERT_TRUE(sheets.calibratingScene());
    EXPECT_EQ(sheets.calibratingScene()->name, "Lounge wall") << "the name just typed";
    auto* sheet = qobject_cast<RoomCalibrationSheet*>(sheets.sheet()->content());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->state().photoPixels(), QSize(400, 300));
    // The length starts filled in, so it is the missing line that keeps the button off.
    EXPECT_FALSE(sheet->saveButton()->isEnabled());

    // Cancel leaves the room as it was.
    sheet->cancelButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheets.calibratingScene());
    EXPECT_FALSE(settings().roomScenes[0].pixelsPerInch);

    section.row(0)->calibrateButton()->click();
    // The sheet is looked up again because the earlier pointer belongs to the sheet that was
    // cancelled; it must not be used after that.
    sheet = qobject_cast<RoomCalibrationSheet*>(sheets.sheet()->content());
    ASSERT_NE(sheet, nullptr);
    // The photo is fitted into the area as the sheet lays it out; the line is measured against that fit.
    const QSizeF area = sheet->photoArea()->size();
    const double fit = std::min(area.width() / 400, area.height() / 300);
    // Cutting the centre to whole points can move it by up to one point, which is why the stored
    // midpoint is compared below with a tolerance of 0.01.
    const QPoint mid(int(area.width() / 2), int(area.height() / 2));
    QTest::mousePress(sheet->photoArea(), Qt::LeftButton, {}, mid - QPoint(50, 0));
    // The move covers 50 points, well past the drag threshold, so a line exists before the release
    // sets its final end. The whole drag is 100 points long.
    QTest::mouseMove(sheet->photoArea(), mid);
    QTest::mouseRelease(sheet->photoArea(), Qt::LeftButton, {}, mid + QPoint(50, 0));
    EXPECT_EQ(sheet->lineText()->text(), "Line: " + platform::format::fixed(100 / fit, 0) + " image pixels");
    // The line stays valid throughout, so each refusal here comes from the text in the field.
    for (const char* bad : {"0", "-3", "nan", ""}) {
        sheet->lengthField()->setText(bad);
        EXPECT_FALSE(sheet->saveButton()->isEnabled()) << bad;
        EXPECT_EQ(sheet->problemText()->text(), "Type the real length in inches, a number above 0.") << bad;
    }
    sheet->lengthField()->setText("10");
    ASSERT_TRUE(sheet->saveButton()->isEnabled());
    sheet->saveButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheets.calibratingScene()) << "saving closes the sheet";
    ASSERT_TRUE(settings().roomScenes[0].pixelsPerInch);
    // The 100 points are 100 / fit image pixels over 10 inches. With a fit of 2, for example, that
    // would be 50 pixels and a scale of 5.
    EXPECT_NEAR(*settings().roomScenes[0].pixelsPerInch, 100 / fit / 10, 1e-9);
    EXPECT_NEAR(*settings().roomScenes[0].lineMidX, 0.5, 0.01);
    EXPECT_NEAR(*settings().roomScenes[0].lineMidY, 0.5, 0.01);
    EXPECT_EQ(settings().roomScenes[0].name, "Lounge wall");
    EXPECT_EQ(section.row(0)->scaleText()->text(), roomScaleText(settings().roomScenes[0]));
    // The comparison above would also hold if both texts still said "Not calibrated", so this line
    // makes sure that the scale really shows.
    EXPECT_NE(section.row(0)->scaleText()->text(), "Not calibrated");
}

}  // namespace
}  // namespace corvane::test
