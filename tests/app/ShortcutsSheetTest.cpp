// The keyboard-shortcuts sheet: its rows are the registry's commands with the keys the window answers, every
// chord it lists reaches its command in the running window, its Tags card follows the studio's tags, and
// every way of closing it goes through its close action.
#include "ShellFixture.h"

#include "app/shell/AppMenus.h"
#include "app/shell/ContentView.h"
#include "app/shell/MainWindow.h"
#include "app/shell/sheets/KeyboardShortcutsView.h"
#include "app/shell/sheets/ShortcutTable.h"
#include "ui/Button.h"
#include "ui/Sheet.h"
#include "ui/section/CommandRegistry.h"
#include "ui/section/MenuCommands.h"
#include "ui/section/SectionCommands.h"
#include "ui/KeyCap.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace corvane;
using app::ShellSheet;

namespace {

/// The sheet's rows as one line each: card, caps, words.
QStringList rowsAsText(const std::vector<app::ShortcutGroup>& groups) {
    // Flattening the cards makes order, caps and words comparable in one go, and a failure prints
    // readable lines. Caps are joined by a space, so the keys "Ctrl" and "N" in the General card
    // give "General | Ctrl N | New Folio".
    QStringList rows;
    for (const app::ShortcutGroup& group : groups)
        for (const app::ShortcutRow& row : group.shortcuts)
            rows << group.title + QStringLiteral(" | ") + row.keys.join(QLatin1Char(' ')) + QStringLiteral(" | ") +
                        row.desc;
    return rows;
}

/// A registry with every command the main window declares.
void declareAll(ui::CommandRegistry& registry) {
    // Both calls fill the same registry, so the table tests can work on the full set of commands
    // without building a window.
    app::declareMenuCommands(registry);
    ui::declareSectionCommands(registry);
}

// The comparison covers the whole list, so adding, rewording or moving a listed command means
// changing the expected rows too. Minus is written as U+2212 and not as the hyphen on the
// keyboard; the two look alike but do not compare equal.
TEST(ShortcutTableTest, TheSheetListsTheRegistrysCommandsAsItAlwaysHas) {
    ui::CommandRegistry registry;
    declareAll(registry);
    // The rows the sheet shows, card by card; the Buy card has its eleven and no quick tag, which Q does there
    // all the same.
    const QStringList expected{
        QStringLiteral("General | Ctrl N | New Folio"),
        QStringLiteral("General | Ctrl O | Open Folio\u2026"),
        QStringLiteral("General | Ctrl S | Save Folio"),
        QStringLiteral("General | \u21E7 Ctrl S | Save Folio As\u2026"),
        QStringLiteral("General | Ctrl I | Import images"),
        QStringLiteral("General | Ctrl , | Settings"),
        QStringLiteral("General | \u21E7 Ctrl C | View Cart (from anywhere)"),
        QStringLiteral("General | Ctrl / | This shortcuts list"),
        QStringLiteral("Switch section | Ctrl 1 | Show"),
        QStringLiteral("Switch section | Ctrl 2 | Choose"),
        QStringLiteral("Switch section | Ctrl 3 | Buy"),
        QStringLiteral("Switch section | Ctrl 4 | Make"),
        QStringLiteral("Switch section | Ctrl + | Larger thumbnails (Choose / Buy)"),
        QStringLiteral("Switch section | Ctrl \u2212 | Smaller thumbnails (Choose / Buy)"),
        QStringLiteral("Choose | Ctrl Click | Add / remove a photo from the comparison"),
        QStringLiteral("Choose | \u21E7 Click | Highlight a range"),
        QStringLiteral("Choose | Ctrl A | Select all visible"),
        QStringLiteral("Choose | Ctrl D | Deselect all"),
        QStringLiteral("Choose | \u2190 \u2192 | Step through photos (single-photo review)"),
        QStringLiteral("Choose | 1 2 3 | Bucket Yes / Maybe / No"),
        QStringLiteral("Choose | + \u2212 | Zoom the enlarged photo (0 = fit \u00B7 drag to pan)"),
        QStringLiteral("Choose | F | Favourite"),
        QStringLiteral("Choose | V | Black & white"),
        QStringLiteral("Choose | Q | Quick-tag the selected photos"),
        QStringLiteral("Choose | \u232B | Remove the selected photos from the folio"),
        QStringLiteral("Choose | Esc | Stop presenting on the customer screen"),
        QStringLiteral("Buy | Ctrl Click | Compare photos side by side"),
        QStringLiteral("Buy | \u21E7 Click | Compare a range of photos"),
        QStringLiteral("Buy | Ctrl A | Compare all visible photos"),
        QStringLiteral("Buy | Ctrl D | Deselect all"),
        QStringLiteral("Buy | Ctrl E | Save new design"),
        QStringLiteral("Buy | 1 2 3 | Bucket the selected photo Yes / Maybe / No"),
        QStringLiteral("Buy | + \u2212 | Zoom the enlarged photo (0 = fit \u00B7 drag to pan)"),
        QStringLiteral("Buy | F | Favourite the selected photo"),
        QStringLiteral("Buy | V | Black & white the selected photo"),
        QStringLiteral("Buy | \u2191 \u2193 | Step the customer display through the cart"),
        QStringLiteral("Buy | Esc | Leave the side-by-side comparison"),
    };
    EXPECT_EQ(rowsAsText(app::shortcutGroups(registry)), expected);
}

// Checks the table against the registry in both directions: first that each listed row has a
// declared command and the right kind of binding, then which bound commands the table leaves out.
TEST(ShortcutTableTest, EveryRowIsADeclaredCommandAndChordsAreTheActionsOwn) {
    ui::CommandRegistry registry;
    declareAll(registry);
    // Collects the ids of the listed commands for the last check, which looks for actions with a
    // chord that are not among them.
    std::set<QString> listed;
    for (const app::ShortcutGroup& group : app::shortcutGroups(registry)) {
        for (const app::ShortcutRow& row : group.shortcuts) {
            SCOPED_TRACE(row.command.toString().toStdString());
            const ui::CommandSpec* spec = registry.spec(row.command);
            // The spec is dereferenced below, so a row with an undeclared command ends the test
            // here instead of crashing it.
            ASSERT_TRUE(spec);
            listed.insert(row.command.toString());
            // U+2318 is the Mac's Command symbol, which must not show up in any cap.
            EXPECT_FALSE(row.keys.join(QString()).contains(QChar(0x2318))) << "Control shows as Ctrl";
            const QKeySequence bound = registry.action(row.command)->shortcut();
            if (spec->binding == ui::KeyBinding::shortcut) {
                // The caps are the chord the window answers, so the two cannot drift.
                EXPECT_EQ(row.keys, ui::shortcutCaps(bound));
            } else {
                // Keys a section reads itself are never taken by the window first.
                EXPECT_TRUE(bound.isEmpty());
            }
        }
    }
    // Chords the screens' key monitors read: they are judged on what is compared at the press.
    QStringList monitoredChords;
    // The specs are dereferenced unchecked here because the loop above has already stopped the
    // test if one was missing. Filtering on the Ctrl cap leaves out plain keys such as F or 1 2 3,
    // so what remains is four chords, two per card.
    for (const app::ShortcutGroup& group : app::shortcutGroups(registry))
        for (const app::ShortcutRow& row : group.shortcuts)
            if (registry.spec(row.command)->binding == ui::KeyBinding::keyMonitor &&
                row.keys.contains(ui::caps::control))
                monitoredChords << group.title + QLatin1Char(' ') + row.keys.join(QLatin1Char('+'));
    EXPECT_EQ(monitoredChords, (QStringList{QStringLiteral("Choose Ctrl+A"), QStringLiteral("Choose Ctrl+D"),
                                            QStringLiteral("Buy Ctrl+A"), QStringLiteral("Buy Ctrl+D")}));
    // Chords the window answers that the sheet has always left out.
    QStringList chordsNotListed;
    // A command that gains a window chord without a row on the sheet turns up in this list, so
    // leaving it off has to be a deliberate change to the expected ids.
    for (const ui::CommandId id : registry.commands())
        if (!registry.action(id)->shortcut().isEmpty() && !listed.contains(id.toString()))
            chordsNotListed << id.toString();
    // Sorted so that the order in which commands are declared does not matter.
    chordsNotListed.sort();
    EXPECT_EQ(chordsNotListed,
              (QStringList{QStringLiteral("app.quit"), QStringLiteral("edit.redo"), QStringLiteral("edit.undo"),
                           QStringLiteral("help.page"), QStringLiteral("view.singleScreen")}));
}

// Caps for key-monitor commands are not derived from an action's shortcut, so this test turns each
// cap back into a key and asks the command's spec whether it answers that key.
TEST(ShortcutTableTest, EveryKeyTheSheetShowsForAKeyMonitorIsOneOfItsCommandsChords) {
    ui::CommandRegistry registry;
    declareAll(registry);
    // Translates what is printed on a cap into the key that is pressed. A key-monitor row with a
    // new cap needs an entry here, or the lookup below stops the test.
    const std::map<QString, Qt::Key> keyOfCap{
        {QStringLiteral("1"), Qt::Key_1},          {QStringLiteral("2"), Qt::Key_2},
        {QStringLiteral("3"), Qt::Key_3},          {QStringLiteral("+"), Qt::Key_Plus},
        {QStringLiteral("\u2212"), Qt::Key_Minus}, {QStringLiteral("\u2190"), Qt::Key_Left},
        {QStringLiteral("\u2192"), Qt::Key_Right}, {QStringLiteral("\u2191"), Qt::Key_Up},
        {QStringLiteral("\u2193"), Qt::Key_Down},  {QStringLiteral("\u232B"), Qt::Key_Backspace},
        {QStringLiteral("Esc"), Qt::Key_Escape},   {QStringLiteral("A"), Qt::Key_A},
        {QStringLiteral("D"), Qt::Key_D},          {QStringLiteral("F"), Qt::Key_F},
        {QStringLiteral("V"), Qt::Key_V},          {QStringLiteral("Q"), Qt::Key_Q},
    };
    int checked = 0;
    for (const app::ShortcutGroup& group : app::shortcutGroups(registry)) {
        for (const app::ShortcutRow& row : group.shortcuts) {
            const ui::CommandSpec* spec = registry.spec(row.command);
            if (spec->binding != ui::KeyBinding::keyMonitor) continue;
            // Modifiers build up from left to right, so Ctrl has to come before its key in the
            // row. For "Ctrl", "A" the first pass sets the modifier and the second asks for A with
            // Ctrl held; "1 2 3" makes three separate checks with nothing held.
            Qt::KeyboardModifiers held;
            for (const QString& cap : row.keys) {
                SCOPED_TRACE((row.command.toString() + QLatin1Char(' ') + cap).toStdString());
                if (cap == ui::caps::control) {
                    held |= Qt::ControlModifier;
                } else {
                    ASSERT_TRUE(keyOfCap.contains(cap));
                    // chordIndex must find the key together with exactly the modifiers gathered so
                    // far; an empty result means that the sheet promises a key its command does
                    // not answer.
                    EXPECT_TRUE(ui::chordIndex(*spec, keyOfCap.at(cap), held).has_value());
                    ++checked;
                }
            }
        }
    }
    EXPECT_EQ(checked, 26);
}

TEST(ShortcutTableTest, CapsOfAChordPutShiftBeforeCtrlAndShowMinusAsItsSign) {
    // Caps come out in a fixed order that does not depend on how the chord is written: Ctrl is
    // named before Shift in the first row, yet its cap comes second. The last row covers a command
    // without a chord, which has to give an empty list and not one blank cap.
    const struct {
        QKeySequence chord;
        QStringList caps;
    } rows[] = {
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         {QStringLiteral("\u21E7"), QStringLiteral("Ctrl"), QStringLiteral("S")}},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), {QStringLiteral("Ctrl"), QStringLiteral("\u2212")}},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), {QStringLiteral("Ctrl"), QStringLiteral("+")}},
        {QKeySequence(Qt::Key_Escape), {QStringLiteral("Esc")}},
        {QKeySequence(), {}},
    };
    for (const auto& row : rows) EXPECT_EQ(ui::shortcutCaps(row.chord), row.caps) << row.chord.toString().toStdString();
}

TEST(ShortcutTableTest, TagRowsKeepKeyedTagsInOrderUpperCasedWithTheirColours) {
    const auto tag = [](const char* name, const char* key, std::optional<QString> colour) {
        TagDef t;
        t.name = QString::fromUtf8(name);
        t.key = QString::fromUtf8(key);
        t.colorHex = std::move(colour);
        return t;
    };
    // Five tags go in and four rows come out. Only the empty key drops its tag: a single space
    // counts as a key and is not trimmed, and "wa" is upper-cased as a whole. A second tag on "d"
    // is kept as well. A missing colour falls back to blue, while "#12", which is no valid colour,
    // gives mid grey.
    const std::vector<TagDef> tags{
        tag("Digital", "d", QStringLiteral("#FF0000")),
        tag("Unkeyed", "", QStringLiteral("#00FF00")),
        tag("Wall", "wa", std::nullopt),
        tag("Blank", " ", QStringLiteral("#12")),
        tag("Again", "d", QStringLiteral("#0000FF")),
    };
    const std::vector<app::TagShortcut> rows = app::tagShortcuts(tags);
    const struct {
        const char* cap;
        const char* name;
        QColor colour;
    } expected[] = {
        {"D", "Digital", QColor(255, 0, 0)},
        {"WA", "Wall", ui::colors::blue()},
        {" ", "Blank", QColor::fromRgbF(0.5, 0.5, 0.5)},
        {"D", "Again", QColor(0, 0, 255)},
    };
    // The loop indexes `expected` by the rows' count, so a different size has to stop the test
    // before it reads past the end.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].cap, QString::fromUtf8(expected[i].cap));
        EXPECT_EQ(rows[i].name, QString::fromUtf8(expected[i].name));
        // Compared as 8-bit rgb() values, because QColor's own equality also looks at the colour
        // spec and the 16-bit components, where a grey made from 0.5 can differ from one made from
        // whole numbers.
        EXPECT_EQ(rows[i].colour.rgb(), expected[i].colour.rgb());
    }
}

class ShortcutsSheetTest : public test::WindowTest {
protected:
    // Opens the sheet through the content view, as the window does, and returns the view inside
    // it. The result is null when no sheet came up or it holds another kind of widget, so callers
    // assert it before use.
    app::KeyboardShortcutsView* openSheet() {
        view().showShortcuts();
        ui::Sheet* sheet = view().sheet(ShellSheet::shortcuts);
        return sheet ? qobject_cast<app::KeyboardShortcutsView*>(sheet->content()) : nullptr;
    }
    // The search goes through all levels below `widget` and includes hidden labels, so finding a
    // text shows that the label exists, not that it is on screen.
    static QStringList texts(QWidget* widget) {
        QStringList all;
        for (QLabel* label : widget->findChildren<QLabel*>()) all << label->text();
        return all;
    }
    // Works on a copy of the current settings and writes it back whole, which leaves the other
    // settings as they were.
    void setTags(std::vector<TagDef> tags) {
        AppSettings settings = store().catalogue().settings();
        settings.tags = std::move(tags);
        store().catalogue().setSettings(std::move(settings));
    }
};

TEST_F(ShortcutsSheetTest, TheOpenSheetShowsTheRegistrysRowsThenTheTags) {
    // The caps are gathered from the whole sheet below, and keyed tags could add caps that the
    // registry knows nothing about, so the tags are cleared before the sheet opens.
    setTags({});
    app::KeyboardShortcutsView* sheet = openSheet();
    ASSERT_TRUE(sheet);
    QStringList caps;
    for (const ui::KeyCap* cap : sheet->findChildren<ui::KeyCap*>()) caps << cap->text();
    QStringList expectedCaps;
    const QStringList labels = texts(sheet);
    // Reads the running window's own registry, the one its actions belong to, and not one filled
    // by hand as in the table tests.
    for (const app::ShortcutGroup& group : app::shortcutGroups(window->commands())) {
        EXPECT_TRUE(labels.contains(group.title)) << group.title.toStdString();
        for (const app::ShortcutRow& row : group.shortcuts) {
            expectedCaps << row.keys;
            EXPECT_TRUE(labels.contains(row.desc)) << row.desc.toStdString();
        }
    }
    // findChildren follows the order of the children, so this also requires the cards and their
    // rows to be created in the table's order.
    EXPECT_EQ(caps, expectedCaps);
}

TEST_F(ShortcutsSheetTest, EveryChordOnTheSheetReachesItsCommandInTheWindow) {
    ui::CommandRegistry& registry = window->commands();
    QObject spies;
    QStringList reached;
    QStringList pressed;
    std::vector<QKeyCombination> chords;
    for (const app::ShortcutGroup& group : app::shortcutGroups(registry)) {
        for (const app::ShortcutRow& row : group.shortcuts) {
            // Rows for mouse clicks and for keys a section reads itself have no chord in the
            // window, so there is nothing to press for them.
            if (registry.spec(row.command)->binding != ui::KeyBinding::shortcut) continue;
            // A spy in place of the command's own handler: the chord, not what the command does, is tested.
            registry.handle(row.command, &spies, [&reached, id = row.command] { reached << id.toString(); });
            pressed << row.command.toString();
            // Takes the first combination of the sequence, which is the whole chord as long as the
            // shortcut has a single step. An empty shortcut has no first combination to read.
            chords.push_back(registry.action(row.command)->shortcut()[0]);
        }
    }
    // Without a fixed count, an empty table would pass with nothing pressed. The fifteen are the
    // eight General rows, the six under Switch section and Ctrl E in the Buy card.
    ASSERT_EQ(pressed.size(), 15);
    // Pressing starts once every spy is in place; pressed inside the loop above, a chord that went
    // to the wrong command could run a real handler, such as one that opens a file panel.
    for (const QKeyCombination chord : chords) QTest::keyClick(window.get(), chord.key(), chord.keyboardModifiers());
    // Comparing the lists in order shows that each chord reached its own command once, and no
    // other command with a spy.
    EXPECT_EQ(reached, pressed);
}

TEST_F(ShortcutsSheetTest, TagsCardFollowsTheSettingsWhileOpen) {
    // Starting without tags brings up the card's empty state, so the later change has something to
    // replace.
    setTags({});
    app::KeyboardShortcutsView* sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->size(), app::KeyboardShortcutsView::kSize);
    QStringList card = texts(sheet->tagsCard());
    EXPECT_TRUE(card.contains(QStringLiteral("No tag shortcut keys set yet.")));
    EXPECT_FALSE(card.contains(QStringLiteral("In Choose or Buy, press the key to add / remove that tag.")));

    TagDef digital;
    digital.name = QStringLiteral("Digital");
    digital.key = QStringLiteral("d");
    setTags({digital});
    // Lets an update that was queued, and not made at once, take effect before the card is read.
    QApplication::processEvents();
    // The texts are copies of what the labels said, so they have to be read again after the
    // change. The placeholder and the instruction line exclude each other: each check for one goes
    // with a check that the other is gone.
    card = texts(sheet->tagsCard());
    EXPECT_FALSE(card.contains(QStringLiteral("No tag shortcut keys set yet.")));
    EXPECT_TRUE(card.contains(QStringLiteral("Digital")));
    EXPECT_TRUE(card.contains(QStringLiteral("In Choose or Buy, press the key to add / remove that tag.")));
    EXPECT_TRUE(sheet->changeTagKeysButton()->isVisible());
}

TEST_F(ShortcutsSheetTest, ChangeTagKeysClosesTheSheetAndOpensTheTagsSettings) {
    app::KeyboardShortcutsView* sheet = openSheet();
    ASSERT_TRUE(sheet);
    // Settings start on a different tab without a scroll target, so the display tab and "tags"
    // found at the end can only come from the button.
    view().openSettings(app::SettingsTab::products, std::nullopt);
    QTest::mouseClick(sheet->changeTagKeysButton(), Qt::LeftButton);
    EXPECT_FALSE(view().isSheetShown(ShellSheet::shortcuts));
    EXPECT_TRUE(view().showingSettings());
    EXPECT_EQ(view().settingsTab(), app::SettingsTab::display);
    EXPECT_EQ(view().settingsScroll(), std::optional<QString>(QStringLiteral("tags")));
}

TEST_F(ShortcutsSheetTest, DoneReturnAndEscapeEachCloseIt) {
    // Each round closes the sheet another way: 0 clicks Done, 1 presses Return, 2 presses Escape.
    // The next round opens it again, so the test also shows that none of them prevents the sheet
    // from coming back.
    for (const int how : {0, 1, 2}) {
        SCOPED_TRACE(how);
        // Fetched anew in each round, since a pointer from before the last close may no longer be
        // valid.
        app::KeyboardShortcutsView* sheet = openSheet();
        ASSERT_TRUE(sheet);
        // The keys go to the surrounding sheet and not to the Done button, so Return and Escape
        // have to work without that button being the one addressed.
        ui::Sheet* dialog = view().sheet(ShellSheet::shortcuts);
        if (how == 0) QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
        if (how == 1) QTest::keyClick(dialog, Qt::Key_Return);
        if (how == 2) QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(view().isSheetShown(ShellSheet::shortcuts));
    }
}

}  // namespace
