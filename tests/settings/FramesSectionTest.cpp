// The "Frame mouldings" section: importing swatch images through the open panel (files that are bombs,
// truncated, empty, pipes, folders named like images or nameless skipped with their reason, the rest
// imported and the list sorted), the width that can never be cleared and the depth that can, in the display
// unit, the uplift, renaming and deleting.
#include "ListSectionFixture.h"
#include "PictureFiles.h"

#include "platform/DataFolders.h"
#include "settings/catalogue/SwatchScreening.h"
#include "settings/fields/NumberField.h"
#include "settings/fields/OptionalNumberField.h"
#include "settings/sections/FramesSection.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/account/AccountControls.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace corvane::test {
namespace {

using namespace corvane::settings;

// Drives the frame section from import to deletion and checks the catalogue after each step. The
// import test feeds a folder of good and bad files through a scripted chooser; the others put
// frames straight into the store before opening the section, then work its rows. Widths and depths
// are stored in inches and converted for display, and a typed width goes into an override beside
// the width read from the file name. Row references are taken after the section opens, because the
// rows are made from the frames the store then holds.
class FramesSectionTest : public ListSectionTest {
protected:
    FramesSection& open() { return ListSectionTest::open<FramesSection>(SettingsTab::products, "frames"); }

    /// A folder of good and hostile swatch files.
    QString hostileFolder() {
        const QString folder = m_files.path();
        writeBytes(folder + "/Oak_1.5in.jpg", pictureBytes("JPG"));
        writeBytes(folder + "/Walnut_40mm.png", pictureBytes("PNG", QColor(70, 40, 20)));
        QDir(folder).mkdir("sub");
        // Reached only if the import goes down into subfolders. The name also tries a space before
        // the unit, capital letters and the longer extension.
        writeBytes(folder + "/sub/Gilt_2 CM.jpeg", pictureBytes("JPG", QColor(200, 170, 60)));
        // The claimed size comes to 900 million pixels, so it has to be refused before a picture
        // of that size is decoded into memory.
        writeBytes(folder + "/Bomb_1in.jpg", jpegClaimingSize(30000, 30000));
        const QByteArray whole = pictureBytes("JPG");
        // Half the bytes still start like a JPEG, so looking at the beginning of the file is not
        // enough to find the damage.
        writeBytes(folder + "/Cut_1in.jpg", whole.left(whole.size() / 2));
        const QByteArray png = pictureBytes("PNG");
        writeBytes(folder + "/CutPng.png", png.left(png.size() / 2));
        writeBytes(folder + "/Empty.png", {});
        writeBytes(folder + "/Text.jpg", "not an image at all");
        // Without its extension the name is a single dot, which leaves nothing to call the
        // moulding.
        writeBytes(folder + "/..png", pictureBytes("PNG"));
        QDir(folder).mkdir("Folder.png");
        // Opening a pipe for reading blocks until something writes to it, so the import has to
        // look at the file type first or this test would hang. EXPECT is used because ASSERT
        // cannot appear in a function that returns a value.
        EXPECT_EQ(mkfifo(QFile::encodeName(folder + "/Pipe.jpg").constData(), 0600), 0);
        return folder;
    }

    QTemporaryDir m_files;
};

TEST_F(FramesSectionTest, importsGoodSwatchesAndSaysWhyTheOthersWereSkipped) {
    platform::ScriptedFileChooser chooser;  // the page takes the chooser it is opened with
    FramesSection& section = open();
    EXPECT_EQ(section.countLabel()->text(), "0 frames");
    EXPECT_TRUE(section.emptyCaption()->isVisible());
    EXPECT_FALSE(section.defaultFramePicker()->isVisible());

    // One answer is queued for each call: an empty list is a cancelled panel, the second gives the
    // folder.
    chooser.openAnswer({}).openAnswer({hostileFolder()});
    section.chooseFrameSwatches();  // cancelled: nothing happens
    EXPECT_TRUE(store->catalogue().frames().empty());
    section.chooseFrameSwatches();
    ASSERT_EQ(chooser.openRequests().size(), 2);
    const platform::OpenRequest& request = chooser.openRequests()[1];
    EXPECT_TRUE(request.chooseFolders && request.multiple && request.chooseFiles);
    EXPECT_EQ(request.message, "Choose moulding swatch images or a folder (width is read from the filename)");

    // The folder holds eleven candidates: three good swatches and the eight reported below. On
    // failure the skipped report is printed to show which good file was turned away.
    ASSERT_EQ(store->catalogue().frames().size(), 3u) << section.skippedLabel()->text().toStdString();
    EXPECT_EQ(store->catalogue().frames()[0].name, "Gilt");
    // The "2 CM" in the name is converted to inches, 2 / 2.54 or about 0.787. Gilt comes first
    // although it lies in the subfolder, as the list is sorted by name.
    EXPECT_NEAR(store->catalogue().frames()[0].widthInchesParsed, 2 / 2.54, 1e-12);
    EXPECT_EQ(store->catalogue().frames()[1].name, "Oak");
    EXPECT_EQ(store->catalogue().frames()[1].widthInchesParsed, 1.5);
    EXPECT_EQ(store->catalogue().frames()[2].name, "Walnut");
    EXPECT_EQ(section.countLabel()->text(), "3 frames");
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(section.rows().size(), 3u);
    // Only the good files reached the frames folder.
    EXPECT_EQ(QDir(platform::DataFolders::framesFolder()).entryList(QDir::Files).size(), 3);

    const QString skipped = section.skippedLabel()->text();
    EXPECT_TRUE(section.skippedLabel()->isVisible());
    EXPECT_TRUE(skipped.startsWith("8 swatch files were skipped:")) << skipped.toStdString();
    // The invisible characters around each name are Unicode isolates (U+2068 and U+2069). They
    // keep a right-to-left file name from reordering the reason that follows it. The order of the
    // lines is not checked.
    for (const char* line :
         {"\u2068Bomb_1in.jpg\u2069 — too large for a swatch", "\u2068Cut_1in.jpg\u2069 — damaged or cut short",
          "\u2068Empty.png\u2069 — not a JPEG or PNG image", "\u2068Text.jpg\u2069 — not a JPEG or PNG image",
          "\u2068Pipe.jpg\u2069 — not a regular file", "\u2068Folder.png\u2069 — not a regular file",
          "\u2068..png\u2069 — no usable moulding name", "\u2068CutPng.png\u2069 — damaged or cut short"})
        EXPECT_TRUE(skipped.contains(QString::fromUtf8(line))) << line << "\n" << skipped.toStdString();

    // Importing the same folder again adds nothing new (the names exist) and keeps the list sorted.
    chooser.openAnswer({m_files.path() + "/Oak_1.5in.jpg"});
    section.chooseFrameSwatches();
    EXPECT_EQ(store->catalogue().frames().size(), 3u);
    EXPECT_FALSE(section.skippedLabel()->isVisible()) << "a clean import clears the last report";
    savePicture("settings-frames.png");
}

TEST_F(FramesSectionTest, theWidthCanNeverBeClearedTheDepthCanAndBothFollowTheUnit) {
    store->catalogue().editSettings([](AppSettings& s) { s.units = LengthUnit::centimetres; });
    FrameStyle oak;
    oak.name = "Oak";
    oak.widthInchesParsed = 1.5;
    store->catalogue().setFrames({oak});
    FramesSection& section = open();
    FrameRow& row = *section.rows().at(0);
    // With no override the field shows the width read from the file name: 1.5 inches is 3.81 cm.
    // The unset depth shows the same figure as its placeholder.
    EXPECT_EQ(row.widthField()->lineEdit()->text(), QLocale().toString(3.81, 'f', QLocale::FloatingPointShortest));
    EXPECT_EQ(row.depthField()->lineEdit()->placeholderText(),
              QLocale().toString(3.81, 'f', QLocale::FloatingPointShortest));
    EXPECT_EQ(row.depthField()->unitLabel(), "cm");

    const QString five = QLocale().toString(5.0);
    // The rows run in order on one frame, so a refused entry is expected to leave the 5 cm from
    // the first row. Negative numbers and zero are accepted, and so is 1e308, which is still
    // finite after the division.
    const struct {
        QString typed;
        std::optional<double> width;  // inches stored as the override
    } widths[] = {{five, 5 / 2.54},  {"", 5 / 2.54}, {"abc", 5 / 2.54},      {"nan", 5 / 2.54},
                  {"-5", -5 / 2.54}, {"0", 0.0},     {"1e308", 1e308 / 2.54}};
    for (const auto& row_ : widths) {
        commit(row.widthField(), row_.typed);
        ASSERT_TRUE(store->catalogue().frames()[0].widthInchesOverride) << row_.typed.toStdString();
        EXPECT_DOUBLE_EQ(*store->catalogue().frames()[0].widthInchesOverride, *row_.width) << row_.typed.toStdString();
    }

    // An empty depth removes the override, where an empty width kept it. Text that is not a finite
    // number leaves the earlier depth in place.
    const struct {
        QString typed;
        std::optional<double> depth;
    } depths[] = {{five, 5 / 2.54},  {"abc", 5 / 2.54},  {"inf", 5 / 2.54},
                  {"nan", 5 / 2.54}, {"", std::nullopt}, {"-2", -2 / 2.54}};
    for (const auto& row_ : depths) {
        row.depthField()->lineEdit()->setText(row_.typed);
        row.depthField()->commit();
        const auto stored = store->catalogue().frames()[0].depthInchesOverride;
        ASSERT_EQ(stored.has_value(), row_.depth.has_value()) << row_.typed.toStdString();
        if (stored) {
            EXPECT_DOUBLE_EQ(*stored, *row_.depth);
        }
    }
}

TEST_F(FramesSectionTest, longNumbersShowRoundedAndStayExactUntilEdited) {
    FrameStyle slim;
    slim.name = "Slim";
    slim.widthInchesParsed = 25 / 25.4;  // a width read in millimetres: 0.98425196850393704
    slim.depthInchesOverride = 10 / 25.4;
    slim.priceUplift = 2.34567;
    store->catalogue().setFrames({slim});
    FramesSection& section = open();
    // Qt gives keyboard focus only within the active window, so without this the hasFocus() check
    // below would fail.
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    FrameRow& row = *section.rows().at(0);

    const struct {
        QLineEdit* field;
        double shown;
        QString typed;
    } fields[] = {
        {row.widthField()->lineEdit(), 0.984, QLocale().toString(1.25)},
        {row.depthField()->lineEdit(), 0.394, QLocale().toString(0.5)},
        {row.upliftField()->lineEdit(), 2.346, QLocale().toString(7.5)},
    };
    // Passing through each field, by the focus or by Return, writes nothing: the rounded text is not an edit.
    QSignalSpy written(&store->catalogue(), &store::StudioCatalogue::framesChanged);
    // Each field is left both ways, by Return and then by moving the focus. The stored 0.98425...
    // shows as 0.984, and writing that text back would create an override and lose digits.
    for (const auto& field : fields) {
        EXPECT_EQ(field.field->text(), QLocale().toString(field.shown));
        field.field->setFocus();
        ASSERT_TRUE(field.field->hasFocus());
        QTest::keyClick(field.field, Qt::Key_Return);
        row.nameField()->setFocus();
        EXPECT_EQ(field.field->text(), QLocale().toString(field.shown));
    }
    EXPECT_EQ(written.count(), 0);
    // Compares the whole frame, so it also shows that no width override appeared.
    EXPECT_EQ(store->catalogue().frames()[0], slim) << "every stored digit kept";

    // An edited value is stored as typed.
    for (const auto& field : fields) {
        // Real key presses over the selected text count as an edit, and moving the focus away is
        // enough to store it, with no Return.
        field.field->setFocus();
        field.field->selectAll();
        QTest::keyClicks(field.field, field.typed);
        row.nameField()->setFocus();
    }
    const FrameStyle& stored = store->catalogue().frames()[0];
    EXPECT_EQ(stored.widthInchesOverride, 1.25);
    EXPECT_EQ(stored.depthInchesOverride, 0.5);
    EXPECT_EQ(stored.priceUplift, 7.5);
    // The edit went into the override; the width read from the file name stays beside it.
    EXPECT_EQ(stored.widthInchesParsed, slim.widthInchesParsed);
}

TEST_F(FramesSectionTest, upliftRenameDefaultAndDelete) {
    FrameStyle oak;
    oak.name = "Oak";
    oak.widthInchesParsed = 1;
    FrameStyle ash = oak;
    // Copying oak copied its id too, and the default frame and the deletion below have to tell the
    // two apart.
    ash.id = QUuid::createUuid();
    ash.name = "Ash";
    store->catalogue().setFrames({oak, ash});
    FramesSection& section = open();
    FrameRow& row = *section.rows().at(0);

    commit(row.upliftField(), "-5");
    EXPECT_EQ(store->catalogue().frames()[0].priceUplift, 0) << "a negative uplift is kept as 0";
    commit(row.upliftField(), "12.5");
    row.upliftType()->setCurrentIndex(1);
    // QComboBox emits activated only when a person picks an entry, not on setCurrentIndex(), so
    // the test sends the signal itself.
    Q_EMIT row.upliftType()->activated(1);
    EXPECT_TRUE(store->catalogue().frames()[0].upliftIsPercent);
    EXPECT_EQ(store->catalogue().frames()[0].priceUplift, 12.5) << "switching the type keeps the amount";
    // 1e308 is refused here although the width field takes it: the uplift has an upper bound as
    // well as the floor at 0.
    for (const char* refused : {"nan", "abc", "inf", "1e308"}) {
        commit(row.upliftField(), refused);
        EXPECT_EQ(store->catalogue().frames()[0].priceUplift, 12.5) << refused;
    }

    // A name with a slash or dots is only a label: the swatch keeps its own file name.
    for (const auto& [typed, stored] :
         {std::pair<QString, QString>{"  Light oak ", "Light oak"}, {"   ", "Light oak"}, {"../Oak/2", "../Oak/2"}}) {
        // type() sends keys without Return or a change of focus, so the name is stored as it is
        // typed. Outer spaces are trimmed, and a blank entry keeps the last name.
        type(row.nameField(), typed);
        EXPECT_EQ(store->catalogue().frames()[0].name, stored) << typed.toStdString();
    }

    // The frames start at index 1 of the picker, so index 2 is the second frame, Ash.
    section.defaultFramePicker()->setCurrentIndex(2);
    Q_EMIT section.defaultFramePicker()->activated(2);
    EXPECT_EQ(settings().defaultFrameID, ash.id);
    section.rows().at(1)->deleteButton()->click();
    ASSERT_EQ(store->catalogue().frames().size(), 1u);
    EXPECT_EQ(settings().defaultFrameID, ash.id) << "deleting leaves the default naming the gone frame";
    // The default still holds an id that no entry has, so the picker shows no selection rather
    // than falling back to its first entry.
    EXPECT_EQ(section.defaultFramePicker()->currentIndex(), -1);
    EXPECT_EQ(section.countLabel()->text(), "1 frame");
}

TEST_F(FramesSectionTest, aNameLongerThanItsFieldIsShownFromItsStart) {
    FrameStyle walnut;
    walnut.name = "(01) Hand-finished walnut with a gilded inner slip and a linen liner";
    walnut.widthInchesParsed = 1;
    store->catalogue().setFrames({walnut});
    FramesSection& section = open();
    QLineEdit* name = section.rows().at(0)->nameField();
    // If the name fitted, the cursor's position would say nothing about which part is visible.
    ASSERT_LT(name->width(), name->fontMetrics().horizontalAdvance(walnut.name)) << "the name is longer than its field";
    // QLineEdit::setText() leaves the cursor at the end and the field scrolls to it, so the row
    // has to move it back to show the start of the name.
    EXPECT_EQ(name->cursorPosition(), 0) << "as the section opens";
    // Renamed meanwhile, as by another computer's sync.
    store->catalogue().renameFrame(walnut.id, walnut.name + ", brass corners");
    // The new name comes through the store, not the field. The row must first take it over, which
    // sets the text again and would move the cursor to the end once more.
    ASSERT_EQ(name->text(), walnut.name + ", brass corners");
    EXPECT_EQ(name->cursorPosition(), 0) << "as the name changes";
}

}  // namespace
}  // namespace corvane::test
