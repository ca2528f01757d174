// The application's key monitor: handlers see each press once, newest first, before shortcuts and widgets;
// a handler that swallows a key keeps it from everything after it; a handler goes with its token; what a
// press changes runs before the next press is judged.
#include "platform/KeyMonitor.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using corvane::platform::KeyMonitor;

namespace {

// A real window gives a key three places to show up: `seen` for the handlers, `shortcutRuns` for
// the Escape shortcut and the field's text for the widget. The handlers capture the fixture, so
// their tokens are locals of each test and go before it does.
class KeyMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        field = new QLineEdit;
        layout->addWidget(field);
        escapeAction = new QAction(&window);
        escapeAction->setShortcut(Qt::Key_Escape);
        window.addAction(escapeAction);
        QObject::connect(escapeAction, &QAction::triggered, [this] { ++shortcutRuns; });
        window.show();
        window.activateWindow();
        // The monitor passes over keys while no window has the focus, as the last test shows, so a
        // press sent before activation would prove nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }
    // Sent to the window and not to the field: Qt passes it on to the widget with the focus, which
    // is why SetUp focuses the field.
    void press(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }

    QWidget window;
    QLineEdit* field = nullptr;
    QAction* escapeAction = nullptr;
    int shortcutRuns = 0;
    std::vector<QString> seen;

    /// A handler that records what it saw under `name` and swallows `swallow`.
    KeyMonitor::Handler recorder(const QString& name, std::optional<Qt::Key> swallow = std::nullopt) {
        return [this, name, swallow](const QKeyEvent& e) {
            seen.push_back(name + QLatin1Char(':') + QKeySequence(e.key()).toString());
            // True swallows the key. Without a key to swallow the recorder returns false for every
            // press and only watches.
            return swallow && e.key() == *swallow;
        };
    }
};

TEST_F(KeyMonitorTest, NewestHandlerFirstAndASwallowedKeyGoesNoFurther) {
    // The token has to be kept in a variable, since the handler is removed as soon as it is
    // destroyed.
    auto older = KeyMonitor::instance().add(recorder(QStringLiteral("older"), Qt::Key_Escape));
    auto newer = KeyMonitor::instance().add(recorder(QStringLiteral("newer"), Qt::Key_X));

    press(Qt::Key_A);
    EXPECT_EQ(seen, (std::vector<QString>{"newer:A", "older:A"})) << "each press is seen once, newest first";
    EXPECT_EQ(field->text(), QStringLiteral("a"));

    seen.clear();
    press(Qt::Key_X);
    EXPECT_EQ(seen, std::vector<QString>{"newer:X"});
    EXPECT_EQ(field->text(), QStringLiteral("a")) << "a swallowed key never reaches the widget";

    seen.clear();
    press(Qt::Key_Escape);
    // The newer handler swallows only X and lets Escape through, so the older one sees it too and
    // stops it there.
    EXPECT_EQ(seen, (std::vector<QString>{"newer:Esc", "older:Esc"}));
    EXPECT_EQ(shortcutRuns, 0) << "a swallowed Escape never reaches its shortcut";
}

TEST_F(KeyMonitorTest, AHandlerGoesWithItsToken) {
    {
        auto token = KeyMonitor::instance().add(recorder(QStringLiteral("gone"), Qt::Key_Escape));
        EXPECT_TRUE(token);
        // Moving hands the registration over: the emptied token no longer stands for a handler,
        // and the count stays at one until `moved` goes at the end of the block.
        auto moved = std::move(token);
        EXPECT_FALSE(token);
        EXPECT_TRUE(moved);
        EXPECT_EQ(KeyMonitor::instance().handlerCount(), 1);
    }
    EXPECT_EQ(KeyMonitor::instance().handlerCount(), 0);
    press(Qt::Key_Escape);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(shortcutRuns, 1);
}

TEST_F(KeyMonitorTest, AHandlerMayRemoveItselfAndOthersWhileHandling) {
    KeyMonitor::Token older = KeyMonitor::instance().add(recorder(QStringLiteral("older")));
    // Declared before it is assigned, because the handler refers to its own token in order to
    // reset it.
    KeyMonitor::Token self;
    self = KeyMonitor::instance().add([&](const QKeyEvent&) {
        seen.push_back(QStringLiteral("self"));
        self.reset();
        // The handler still uses its captures after removing itself, so the monitor has to keep it
        // alive until it returns. The older one, registered when the press began, must not be
        // called any more in that same press.
        older.reset();
        return false;
    });
    press(Qt::Key_B);
    press(Qt::Key_B);
    EXPECT_EQ(seen, std::vector<QString>{"self"});
    EXPECT_EQ(field->text(), QStringLiteral("bb"));
}

TEST_F(KeyMonitorTest, WhatAPressChangesRunsBeforeTheNextPressIsJudged) {
    int changes = 0;
    std::vector<int> judgedOn;
    auto context = std::make_unique<QObject>();
    auto token = KeyMonitor::instance().add([&](const QKeyEvent& e) {
        if (e.key() != Qt::Key_1) return false;
        // Noted before this press queues its own change, so the number shows only what earlier
        // presses did.
        judgedOn.push_back(changes);
        KeyMonitor::instance().later(context.get(), [&] { ++changes; });
        return true;
    });
    // Presses typed while the window was busy arrive together, before the event loop runs a queued change.
    for (int i = 0; i < 3; ++i) QTest::keyClick(field, Qt::Key_1);
    // The first press meets 0 and queues a change; the second has that change run first and meets
    // 1; the third meets 2, and its own change is left waiting.
    EXPECT_EQ(judgedOn, (std::vector<int>{0, 1, 2})) << "each press meets what the presses before it did";
    EXPECT_EQ(changes, 2) << "the last press's change waits for the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(field->text().isEmpty());

    QTest::keyClick(field, Qt::Key_1);
    // The owner goes while the change of the fourth press is still queued, so the count stays at 3
    // when events are processed.
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 3) << "a change whose owner has gone does not run";
}

TEST_F(KeyMonitorTest, NothingReachesTheMonitorWhileNoWindowHasTheFocus) {
    auto token = KeyMonitor::instance().add(recorder(QStringLiteral("any"), Qt::Key_A));
    QKeyEvent stray(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    window.hide();
    // Delivered directly and at once, so the press does arrive at the hidden window, and an empty
    // `seen` means that the monitor let it pass.
    QApplication::sendEvent(&window, &stray);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
