// The command registry's rules: a command is live only while a handler answers it, that handler is on and
// (unless it works signed out) somebody is signed in; a section's handler answers only while its section
// is shown and goes before the one for everywhere; a handler goes with its owner.
#include "ui/section/CommandRegistry.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace corvane::ui;

namespace {

constexpr CommandId kZoom{"test.zoom"};
constexpr CommandId kQuit{"test.quit"};

class CommandRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.declare({kZoom, QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
        // The last flag is what keeps kQuit live while nobody is signed in; kZoom leaves it at its
        // default and goes dim.
        registry.declare({kQuit, QStringLiteral("Quit"), {}, false, true});
        // Signed in from the start, so in the other tests only handlers and sections decide
        // whether a command is live.
        registry.setSignedIn(true);
    }
    /// Who answered a trigger of `id`: "" when nobody did.
    QString answer(CommandId id) {
        // Cleared first, so an answer left from an earlier trigger cannot pass for a new one.
        ran.clear();
        registry.trigger(id);
        return ran;
    }

    CommandRegistry registry;
    QString ran;
};

TEST_F(CommandRegistryTest, ACommandWithoutAHandlerIsDimmedAndDoesNothing) {
    // The action exists as soon as the command is declared, before any handler does, so a menu
    // could hold it while it is dim.
    QAction* zoom = registry.action(kZoom);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->text(), QStringLiteral("Zoom"));
    EXPECT_EQ(zoom->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_FALSE(zoom->isEnabled());
    EXPECT_FALSE(registry.trigger(kZoom));
    // The second way in: the action itself is triggered, and being disabled it must reach no
    // handler either.
    zoom->trigger();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(registry.declare({kZoom, QStringLiteral("Other")}), zoom) << "an id is declared once";
    EXPECT_FALSE(registry.action(CommandId("test.never")));
    // In the order declared. Neither the second declaration of kZoom nor the lookup of an unknown
    // id has added an entry.
    EXPECT_EQ(registry.commands(), (QList<CommandId>{kZoom, kQuit}));
}

TEST_F(CommandRegistryTest, SectionHandlersAnswerWhileTheirSectionIsShown) {
    QObject owner;
    // Both handlers share one command and one owner. This one is registered without a section, so
    // it is the fallback whenever the choose handler does not apply.
    registry.handle(kZoom, &owner, [this] { ran = QStringLiteral("everywhere"); });
    registry.handle(
        kZoom, &owner, [this] { ran = QStringLiteral("choose"); }, AppSection::choose);
    const struct Row {
        CommandScope shown;
        QString answeredBy;
    } rows[] = {
        {AppSection::choose, QStringLiteral("choose")},
        {AppSection::buy, QStringLiteral("everywhere")},
        {everywhere, QStringLiteral("everywhere")},  // the settings page
    };
    // Nothing is registered again between rows: changing the active section is enough to move the
    // answer from one handler to the other.
    for (const Row& row : rows) {
        registry.setActiveSection(row.shown);
        EXPECT_EQ(answer(kZoom), row.answeredBy);
    }
}

TEST_F(CommandRegistryTest, HandlersGoWithTheirOwnerAndCanBeSwitchedOff) {
    // Held by pointer so that the owner can be destroyed in the middle of the test.
    auto page = std::make_unique<QObject>();
    // The handler below belongs to choose, so without this line it would not answer and the action
    // would stay dim.
    registry.setActiveSection(AppSection::choose);
    // The reference is good only while its owner lives, so it is not used after page.reset().
    CommandHandler& handler = registry.handle(
        kZoom, page.get(), [this] { ran = QStringLiteral("page"); }, AppSection::choose);
    QAction* zoom = registry.action(kZoom);
    EXPECT_TRUE(zoom->isEnabled());
    zoom->trigger();
    EXPECT_EQ(ran, QStringLiteral("page"));

    handler.setEnabled(false);
    EXPECT_FALSE(zoom->isEnabled());
    EXPECT_EQ(answer(kZoom), QString());
    handler.setEnabled(true);
    EXPECT_TRUE(zoom->isEnabled());

    // Destroying the owner is all it takes: no call removes the handler. The action outlives it
    // and goes dim.
    page.reset();
    EXPECT_FALSE(zoom->isEnabled());
    EXPECT_FALSE(registry.isAnswered(kZoom));
    EXPECT_EQ(answer(kZoom), QString());
}

TEST_F(CommandRegistryTest, SignedOutOnlyTheCommandsThatWorkSignedOutAreLive) {
    QObject owner;
    // Both commands get a handler, so once signed out the only difference left between them is the
    // flag given when they were declared.
    registry.handle(kZoom, &owner, [this] { ran = QStringLiteral("zoom"); });
    registry.handle(kQuit, &owner, [this] { ran = QStringLiteral("quit"); });
    registry.setSignedIn(false);
    EXPECT_FALSE(registry.action(kZoom)->isEnabled());
    EXPECT_EQ(answer(kZoom), QString());
    EXPECT_TRUE(registry.action(kQuit)->isEnabled());
    EXPECT_EQ(answer(kQuit), QStringLiteral("quit"));
    // Signing in again brings kZoom back with the handler it already had.
    registry.setSignedIn(true);
    EXPECT_EQ(answer(kZoom), QStringLiteral("zoom"));
}

TEST(KeyChordTest, APressIsTheChordWhoseKeyAndModifiersItHolds) {
    // Each chord lists its key, the modifiers it needs and those it may also hold. The first needs
    // Ctrl and allows Alt, so Ctrl+Alt+A matches, while A alone and Ctrl+Shift+A do not.
    const CommandSpec spec{
        CommandId{"test.keys"},
        QStringLiteral("Keys"),
        {},
        false,
        false,
        KeyBinding::keyMonitor,
        {},
        {{Qt::Key_A, Qt::ControlModifier, Qt::AltModifier},
         {Qt::Key_1, {}, Qt::ShiftModifier},
         {Qt::Key_2, {}, {}},
         {Qt::Key_Escape, {}, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier}}};
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        // The chord's place in the spec's list, counted from 0. No match is nullopt, since 0
        // already means the first chord.
        std::optional<qsizetype> chord;
    } rows[] = {
        {"the chord", Qt::Key_A, Qt::ControlModifier, 0},
        {"with a modifier it may hold", Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, 0},
        {"without the modifier it needs", Qt::Key_A, {}, std::nullopt},
        {"with a modifier it may not hold", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, std::nullopt},
        {"the second chord", Qt::Key_1, {}, 1},
        {"the second chord shifted", Qt::Key_1, Qt::ShiftModifier, 1},
        {"the keypad never counts", Qt::Key_2, Qt::KeypadModifier, 2},
        {"nor the group switch", Qt::Key_2, Qt::GroupSwitchModifier, 2},
        {"a chord with nothing held, shifted", Qt::Key_2, Qt::ShiftModifier, std::nullopt},
        {"whatever is held", Qt::Key_Escape, Qt::ControlModifier | Qt::MetaModifier, 3},
        {"another key", Qt::Key_3, {}, std::nullopt},
    };
    // Chord 2 allows no modifiers at all, so it shows that the keypad and group switch flags are
    // left out of the comparison while Shift is not.
    for (const auto& row : rows) EXPECT_EQ(chordIndex(spec, row.key, row.modifiers), row.chord) << row.what;
}

}  // namespace
