// The keyboard-shortcuts sheet: its keys agree with the menu commands' shortcuts, its Tags card follows the
// studio's tags, and every way of closing it goes through its close action.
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

/// The chord a row's caps name when it is Ctrl (and Shift) with one key; none for clicks, bare keys and
/// arrows, which no menu command answers.
std::optional<QKeySequence> chordOf(const QStringList& keys) {
    if (!keys.contains(app::kControlCap)) return std::nullopt;
    Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
    QString key;
    for (const QString& cap : keys) {
        if (cap == app::kControlCap) continue;
        if (cap == QStringLiteral("\u21E7")) {
            modifiers |= Qt::ShiftModifier;
            continue;
        }
        if (cap == QStringLiteral("Click")) return std::nullopt;
        key = cap == QStringLiteral("\u2212") ? QStringLiteral("-") : cap;
    }
    const QKeySequence plain(key);
    if (plain.isEmpty()) return std::nullopt;
    return QKeySequence(QKeyCombination(modifiers, plain[0].key()));
}

TEST(ShortcutTableTest, SheetKeysAndMenuShortcutsCannotDrift) {
    ui::CommandRegistry registry;
    app::declareMenuCommands(registry);
    std::map<QString, QString> commandByChord;  // portable text → command id
    for (const ui::CommandId id : registry.commands()) {
        const QKeySequence shortcut = registry.action(id)->shortcut();
        if (!shortcut.isEmpty()) commandByChord[shortcut.toString(QKeySequence::PortableText)] = id.toString();
    }

    QStringList listedWithoutCommand;
    std::set<QString> listedChords;
    for (const app::ShortcutGroup& group : app::shortcutGroups()) {
        for (const app::ShortcutRow& row : group.shortcuts) {
            const std::optional<QKeySequence> chord = chordOf(row.keys);
            if (!chord) continue;
            const QString text = chord->toString(QKeySequence::PortableText);
            listedChords.insert(text);
            if (!commandByChord.contains(text)) listedWithoutCommand << group.title + QLatin1Char(' ') + text;
        }
    }
    // Keys the sections handle themselves (selection and designs); no menu command carries them.
    EXPECT_EQ(listedWithoutCommand,
              (QStringList{QStringLiteral("Choose Ctrl+A"), QStringLiteral("Choose Ctrl+D"),
                           QStringLiteral("Buy Ctrl+A"), QStringLiteral("Buy Ctrl+D"), QStringLiteral("Buy Ctrl+E")}));

    QStringList commandsNotListed;
    for (const auto& [chord, id] : commandByChord)
        if (!listedChords.contains(chord)) commandsNotListed << id;
    commandsNotListed.sort();
    // The sheet's fixed table leaves these out.
    EXPECT_EQ(commandsNotListed,
              (QStringList{QStringLiteral("app.quit"), QStringLiteral("edit.redo"), QStringLiteral("edit.undo"),
                           QStringLiteral("help.page"), QStringLiteral("view.singleScreen")}));
}

TEST(ShortcutTableTest, ControlShowsAsCtrlAndTheGroupsKeepTheirOrder) {
    QStringList titles;
    for (const app::ShortcutGroup& group : app::shortcutGroups()) {
        titles << group.title;
        for (const app::ShortcutRow& row : group.shortcuts)
            EXPECT_FALSE(row.keys.join(QString()).contains(QChar(0x2318))) << row.desc.toStdString();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("General"), QStringLiteral("Switch section"),
                                   QStringLiteral("Choose"), QStringLiteral("Buy")}));
    const app::ShortcutRow& saveAs = app::shortcutGroups()[0].shortcuts[3];
    EXPECT_EQ(saveAs.keys, (QStringList{QStringLiteral("\u21E7"), QStringLiteral("Ctrl"), QStringLiteral("S")}));
    EXPECT_EQ(saveAs.desc, QStringLiteral("Save Folio As\u2026"));
}

TEST(ShortcutTableTest, TagRowsKeepKeyedTagsInOrderUpperCasedWithTheirColours) {
    const auto tag = [](const char* name, const char* key, std::optional<QString> colour) {
        TagDef t;
        t.name = QString::fromUtf8(name);
        t.key = QString::fromUtf8(key);
        t.colorHex = std::move(colour);
        return t;
    };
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
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].cap, QString::fromUtf8(expected[i].cap));
        EXPECT_EQ(rows[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(rows[i].colour.rgb(), expected[i].colour.rgb());
    }
}

class ShortcutsSheetTest : public test::WindowTest {
protected:
    app::KeyboardShortcutsView* openSheet() {
        view().showShortcuts();
        ui::Sheet* sheet = view().sheet(ShellSheet::shortcuts);
        return sheet ? qobject_cast<app::KeyboardShortcutsView*>(sheet->content()) : nullptr;
    }
    static QStringList texts(QWidget* widget) {
        QStringList all;
        for (QLabel* label : widget->findChildren<QLabel*>()) all << label->text();
        return all;
    }
    void setTags(std::vector<TagDef> tags) {
        AppSettings settings = store().catalogue().settings();
        settings.tags = std::move(tags);
        store().catalogue().setSettings(std::move(settings));
    }
};

TEST_F(ShortcutsSheetTest, TagsCardFollowsTheSettingsWhileOpen) {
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
    QApplication::processEvents();
    card = texts(sheet->tagsCard());
    EXPECT_FALSE(card.contains(QStringLiteral("No tag shortcut keys set yet.")));
    EXPECT_TRUE(card.contains(QStringLiteral("Digital")));
    EXPECT_TRUE(card.contains(QStringLiteral("In Choose or Buy, press the key to add / remove that tag.")));
    EXPECT_TRUE(sheet->changeTagKeysButton()->isVisible());
}

TEST_F(ShortcutsSheetTest, ChangeTagKeysClosesTheSheetAndOpensTheTagsSettings) {
    app::KeyboardShortcutsView* sheet = openSheet();
    ASSERT_TRUE(sheet);
    view().openSettings(app::SettingsTab::products, std::nullopt);
    QTest::mouseClick(sheet->changeTagKeysButton(), Qt::LeftButton);
    EXPECT_FALSE(view().isSheetShown(ShellSheet::shortcuts));
    EXPECT_TRUE(view().showingSettings());
    EXPECT_EQ(view().settingsTab(), app::SettingsTab::display);
    EXPECT_EQ(view().settingsScroll(), std::optional<QString>(QStringLiteral("tags")));
}

TEST_F(ShortcutsSheetTest, DoneReturnAndEscapeEachCloseIt) {
    for (const int how : {0, 1, 2}) {
        SCOPED_TRACE(how);
        app::KeyboardShortcutsView* sheet = openSheet();
        ASSERT_TRUE(sheet);
        ui::Sheet* dialog = view().sheet(ShellSheet::shortcuts);
        if (how == 0) QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
        if (how == 1) QTest::keyClick(dialog, Qt::Key_Return);
        if (how == 2) QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(view().isSheetShown(ShellSheet::shortcuts));
    }
}

}  // namespace
