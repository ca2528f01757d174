// The Show screen's rules as tables: the customer-screen choice, the keys, the import caption and when the
// onboarding sheet is offered.
#include "show/screen/ShowScreenRules.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace corvane::show;

// Checks the Show screen's decisions as plain functions, without a page, a store or an event loop.
// Each test lists its cases as rows of inputs with the expected result and runs them in a loop, so
// a new case is one more row. The helper here builds a screen entry from its number, which is the
// part the display choice is compared by.
platform::ScreenEntry screenNumbered(quint32 id) {
    platform::ScreenEntry screen;
    screen.id = id;
    screen.name = QStringLiteral("Screen %1").arg(id);
    return screen;
}

TEST(ShowScreenRules, theCustomerScreenChoice) {
    const platform::ScreenEntry a = screenNumbered(11), b = screenNumbered(22), c = screenNumbered(33);
    // Number 0 stands for a screen that cannot be identified, so it cannot be stored as a choice.
    const platform::ScreenEntry unnumbered = screenNumbered(0);
    struct Row {
        std::vector<platform::ScreenEntry> screens;
        std::optional<quint32> chosen;
        std::optional<quint32> repaired;
    };
    // In the fifth row 22 is chosen but only 11 and 33 are attached, so the second of those, 33,
    // replaces it. In the last row the second screen has no number, and the result is no choice
    // rather than a fall back to the first.
    const std::vector<Row> rows{
        {{}, std::nullopt, std::nullopt},
        {{a}, std::nullopt, 11u},                       // one screen: that one
        {{a, b}, std::nullopt, 22u},                    // two: the second
        {{a, b, c}, 11u, 11u},                          // a choice that is attached stands
        {{a, c}, 22u, 33u},                             // the chosen screen went: the second of the rest
        {{a}, 22u, 11u},                                // … or the only one left
        {{a, unnumbered}, std::nullopt, std::nullopt},  // a screen without a number gives no choice
    };
    for (const Row& row : rows) {
        EXPECT_EQ(repairedDisplayChoice(row.screens, row.chosen), row.repaired);
        // With nothing chosen before, repairing must agree with the default choice, so the same
        // rows check both functions.
        if (!row.chosen) {
            EXPECT_EQ(defaultDisplayChoice(row.screens), row.repaired);
        }
    }
}

TEST(ShowScreenRules, keys) {
    using Action = ShowKeyAction;
    struct Row {
        int key;
        bool command, normal, typing, selected;
        Action action;
    };
    // Each action needs a selected photo, the normal window state, no typing and no Ctrl; the
    // later rows break one of these at a time, and the last presses a key that has no action.
    const std::vector<Row> rows{
        {Qt::Key_Backspace, false, true, false, true, Action::removeSelected},
        {Qt::Key_Delete, false, true, false, true, Action::removeSelected},
        {Qt::Key_V, false, true, false, true, Action::toggleBlackAndWhite},
        {Qt::Key_Backspace, false, true, false, false, Action::none},  // nothing selected
        {Qt::Key_V, false, true, false, false, Action::none},
        {Qt::Key_V, false, true, true, true, Action::none},         // typing in a text field
        {Qt::Key_V, true, true, false, true, Action::none},         // Ctrl+V is the menu's
        {Qt::Key_Delete, false, false, false, true, Action::none},  // the slideshow's window is active
        {Qt::Key_B, false, true, false, true, Action::none},
    };
    // The row's fields are passed in the order of the key press structure, not of Row: `command`
    // comes first in the flags but goes in last, as a modifier.
    for (const Row& row : rows)
        EXPECT_EQ(showKeyAction({row.key, row.normal, row.typing, row.selected,
                                 row.command ? Qt::ControlModifier : Qt::NoModifier}),
                  row.action)
            << row.key << " command " << row.command << " normal " << row.normal << " typing " << row.typing;
}

TEST(ShowScreenRules, importCaptionCountsWholePhotosDone) {
    struct Row {
        double progress;
        std::int64_t total;
        const char16_t* text;
    };
    // The count is rounded down, so a photo shows as done only when it is complete: 0.25 of 40
    // gives 10, while 0.999 of 3 is 2.997 and gives 2. A total of 0 leaves the count out.
    const std::vector<Row> rows{{0, 40, u"Importing\u2026 0/40"},
                                {0.25, 40, u"Importing\u2026 10/40"},
                                {0.999, 3, u"Importing\u2026 2/3"},
                                {1, 40, u"Importing\u2026 40/40"},
                                {0, 0, u"Importing\u2026"}};
    for (const Row& row : rows)
        EXPECT_EQ(importProgressText(row.progress, row.total), QString::fromUtf16(row.text)) << row.progress;
}

// The sheet is due only at the moment an import ends, so `was` must be true and `is` false. There
// must also be photos, a blank client name and no earlier offer.
TEST(ShowScreenRules, theOnboardingSheetAfterAnImport) {
    struct Row {
        bool was, is, photos;
        const char* name;
        bool offered, offer;
    };
    // A name of only spaces and tabs counts as blank, so the second row still offers the sheet.
    // The last two rows are an import starting and no import at all, neither of which is an
    // ending.
    const std::vector<Row> rows{
        {true, false, true, "", false, true},     {true, false, true, " \t ", false, true},
        {true, false, true, "Ada", false, false}, {true, false, false, "", false, false},
        {true, false, true, "", true, false},     {false, true, true, "", false, false},
        {false, false, true, "", false, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(shouldOfferIngest(row.was, row.is, row.photos, QString::fromUtf8(row.name), row.offered), row.offer)
            << row.was << row.is << row.photos << row.name << row.offered;
}

}  // namespace
}  // namespace corvane::test
