// The "Auto-Save and Backups" section: the autosave slider's stops and texts, the kept-backups stepper on
// the preference "vmv.backupKeep", and a backup on demand.
#include "DocumentFixture.h"
#include "platform/DataFolders.h"
#include "settings/fields/SliderRow.h"
#include "settings/sections/BackupsSection.h"
#include "store/FolioDocument.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Stepper.h"

#include <QDir>
#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace corvane::settings;

using BackupsSectionTest = DocumentTest;

// One slider step is half a minute: position 3 stores 1.5 and position 20, the maximum, stores 10.
TEST_F(BackupsSectionTest, autosaveSliderStopsAndTexts) {
    BackupsSection section(store->catalogue(), *store, store->preferences());
    QSlider* slider = section.autosaveRow()->slider();
    // The untouched default of 2 minutes, which is position 4.
    EXPECT_EQ(section.autosaveRow()->valueLabel()->text(), "2.0 min");
    struct Row {
        int position;
        double minutes;
        const char* text;
    };
    for (const Row& row : {Row{0, 0, "Off"}, Row{1, 0.5, "0.5 min"}, Row{3, 1.5, "1.5 min"}, Row{20, 10, "10.0 min"}}) {
        // QSlider reports a change only when the position differs from the current one. The rows
        // 0, 1, 3 and 20 differ from the starting position and from each other, so each one
        // reaches the settings.
        slider->setValue(row.position);
        EXPECT_EQ(store->catalogue().settings().autosaveMinutes, row.minutes) << row.position;
        EXPECT_EQ(section.autosaveRow()->valueLabel()->text(), row.text) << row.position;
    }
    EXPECT_EQ(slider->maximum(), 20);
    // 0.04 is rounded to one decimal and reads "0.0 min"; the word "Off" is tied to the stored
    // value, not to the rounded text.
    EXPECT_EQ(autosaveText(0.04), "0.0 min") << "only exactly 0 is off";
}

// Each step is written to the preference at once, and the text follows the preference, whoever
// wrote it.
TEST_F(BackupsSectionTest, stepperKeepsOneToTenInThePreferences) {
    BackupsSection section(store->catalogue(), *store, store->preferences());
    ui::Stepper* stepper = section.keepStepper();
    EXPECT_EQ(stepper->text(), "Order backups kept on this computer: 5") << "5 when unset";
    stepper->step(+1);
    EXPECT_EQ(prefs().value("vmv.backupKeep").toInt(), 6);
    EXPECT_EQ(stepper->text(), "Order backups kept on this computer: 6");
    // Eight steps from 6 would give 14 and stop at 10; the twelve steps down would then give -2
    // and stop at 1.
    for (int i = 0; i < 8; ++i) stepper->step(+1);
    EXPECT_EQ(prefs().value("vmv.backupKeep").toInt(), 10);
    for (int i = 0; i < 12; ++i) stepper->step(-1);
    EXPECT_EQ(prefs().value("vmv.backupKeep").toInt(), 1);
    EXPECT_EQ(stepper->text(), "Order backups kept on this computer: 1");

    // Another writer of the preference shows at once.
    prefs().setValue("vmv.backupKeep", 3);
    EXPECT_EQ(stepper->text(), "Order backups kept on this computer: 3");
}

// The same button is pressed twice, so the only difference between no file and one file is the
// photo added in between.
TEST_F(BackupsSectionTest, backUpNowWritesOnlyWhenThereIsSomethingToBackUp) {
    BackupsSection section(store->catalogue(), *store, store->preferences());
    const QDir backups(platform::DataFolders::backupsFolder());
    section.backUpButton()->click();
    EXPECT_TRUE(backups.entryList(QDir::Files).isEmpty()) << "an empty Folio writes no backup";

    ImageItem photo;
    // One item with nothing but a file name is enough for the Folio to count as not empty.
    photo.filename = QStringLiteral("one.jpg");
    store->photoLibrary().setItems({photo});
    section.backUpButton()->click();
    const QStringList written = backups.entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    // Only the start of the name is fixed: "Untitled" stands for a Folio without a name, and the
    // rest is left open.
    EXPECT_TRUE(written[0].startsWith("Untitled ")) << written[0].toStdString();
}

}  // namespace
}  // namespace corvane::test
