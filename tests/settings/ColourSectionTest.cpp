// The "Colour" section: the black-and-white contrast slider writes the settings while it moves, its text
// follows with two decimals, and "Reset" restores 1.1.
#include "DocumentFixture.h"
#include "settings/fields/SliderRow.h"
#include "settings/sections/ColourSection.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"

#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace corvane::settings;

using ColourSectionTest = DocumentTest;

TEST_F(ColourSectionTest, sliderWritesTheContrastAndResetRestoresIt) {
    ColourSection section(store->catalogue());
    QSlider* slider = section.contrastRow()->slider();
    QLabel* text = section.contrastRow()->valueLabel();
    EXPECT_EQ(text->text(), QString::fromUtf8("1.10×"));
    EXPECT_DOUBLE_EQ(section.contrastRow()->valueAt(slider->value()), 1.1) << "new settings: slider at 1.1";

    struct Row {
        int position;
        double contrast;
        const char* text;
    };
    for (const Row& row : {Row{slider->minimum(), 0.6, "0.60×"}, Row{slider->maximum(), 1.8, "1.80×"},
                           Row{slider->maximum() / 3, 1.0, "1.00×"}, Row{1, 0.601, "0.60×"}}) {
        slider->setValue(row.position);
        EXPECT_DOUBLE_EQ(store->catalogue().settings().bwContrast, row.contrast) << row.position;
        EXPECT_EQ(text->text(), QString::fromUtf8(row.text)) << row.position;
        section.resetButton()->click();
        EXPECT_DOUBLE_EQ(store->catalogue().settings().bwContrast, 1.1);
        EXPECT_EQ(text->text(), QString::fromUtf8("1.10×"));
        EXPECT_DOUBLE_EQ(section.contrastRow()->valueAt(slider->value()), 1.1) << "the slider follows the reset";
    }

    // A stored value beyond the slider's range is shown as it is and left alone.
    store->catalogue().editSettings([](AppSettings& s) { s.bwContrast = 2.5; });
    EXPECT_EQ(text->text(), QString::fromUtf8("2.50×"));
    EXPECT_EQ(slider->value(), slider->maximum());
    EXPECT_DOUBLE_EQ(store->catalogue().settings().bwContrast, 2.5);
}

}  // namespace
}  // namespace corvane::test
