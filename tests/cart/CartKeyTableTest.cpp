// Every key of the running cart screen, as a table: removing the ticked lines, stepping the customer display
// through the lines and the presses next to them (other modifiers, typed into a text field, in another window,
// held down), what each changes and whether the press went on to the widget with the focus.
#include "CartLineRowFixture.h"

#include "cart/CartLineFrame.h"
#include "cart/CartLineList.h"
#include "cart/CartLineRow.h"
#include "cart/CartView.h"
#include "platform/Prompter.h"
#include "support/KeyTable.h"
#include "ui/Button.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// Runs one table of key presses against a real CartView. screen() hands the table two callbacks:
// prepare() builds the view in the state a row names, and facts() reports the values the
// expectations are written in.
class CartKeyTableTest : public CartLineTest {
protected:
    void SetUp() override {
        CartLineTest::SetUp();
        // Each line gets a picture because a line without one has its display button disabled, and
        // "showing" states are reached by clicking that button. The items are kept so that their
        // ids stay the same from one prepare() to the next.
        m_lines = {line(CartLineKind::product, QStringLiteral("A"), thumbnail(QStringLiteral("a"), Qt::red)),
                   line(CartLineKind::product, QStringLiteral("B"), thumbnail(QStringLiteral("b"), Qt::green)),
                   line(CartLineKind::product, QStringLiteral("C"), thumbnail(QStringLiteral("c"), Qt::blue))};
    }
    void TearDown() override {
        // The view was built over the store and the preferences, which the base TearDown destroys,
        // so it has to go first.
        m_view.reset();
        CartLineTest::TearDown();
    }

    /// A fresh cart screen over lines A, B and C, standing as `state` says: "ticked A" with line A ticked,
    /// "showing B" with line B on the customer display, "" with neither.
    QWidget* prepare(const QString& state) {
        // The previous row's view goes before the cart is refilled, so neither its ticks nor its
        // presentation carry over into the next press.
        m_view.reset();
        setCart(m_lines);
        m_view = std::make_unique<cart::CartView>(store->orderBook(), store->catalogue(), *store, prefs(), m_prompter,
                                                  [] {});
        m_view->setScreen(mainScreen().screen);
        m_view->setGeometry(QRect(mainScreen().geometry.topLeft() + QPoint(40, 40), QSize(760, 600)));
        m_view->show();
        QApplication::processEvents();
        // The letter after the space gives the index: "showing B" yields "B", and 'B' - 'A' is 1.
        // An empty state yields -1, which neither branch below uses.
        const QString line = state.section(QLatin1Char(' '), 1);
        const auto index = qsizetype(line.isEmpty() ? -1 : line.front().unicode() - 'A');
        if (state.startsWith(QLatin1String("ticked"))) {
            // The set is assigned directly, so notify() has to follow for the screen to learn of
            // the tick.
            m_view->state().selectedCartIDs = {m_lines[std::size_t(index)].id};
            m_view->state().notify();
        } else if (state.startsWith(QLatin1String("showing"))) {
            // Clicking the row's own button sets both the presenter and the presented id, the two
            // things facts() looks at.
            m_view->lineList()->frames()[std::size_t(index)]->row()->displayButton()->click();
        }
        QApplication::processEvents();
        // Read last, so that only questions raised by the key press count in facts().
        m_askedBefore = m_prompter.asked().size();
        return m_view.get();
    }
    QStringList facts() {
        const cart::CartScreenState& shown = m_view->state();
        QString showing;
        // The presented id is turned into its title so that a row can say showing=B. With nothing
        // presented the title stays empty, which is the bare "showing=" the Escape row expects.
        if (shown.presenter.isPresenting() && shown.presentingItemID)
            for (const CartItem& l : m_lines)
                if (l.id == *shown.presentingItemID) showing = l.title;
        return {QStringLiteral("showing=") + showing,
                QStringLiteral("asked=") + QString::number(m_prompter.asked().size() - m_askedBefore),
                QStringLiteral("lines=") + QString::number(store->orderBook().activeOrder().cart.size())};
    }
    KeyScreen screen() {
        return {[this](const QString& state) { return prepare(state); }, [this] { return facts(); }};
    }

private:
    std::vector<CartItem> m_lines;
    // One prompter serves all the views of a test, so its list of questions keeps growing;
    // m_askedBefore marks where the current row began.
    platform::ScriptedPrompter m_prompter;
    // Declared after the prompter it is given, so it is also destroyed before it.
    std::unique_ptr<cart::CartView> m_view;
    qsizetype m_askedBefore = 0;
};

using namespace keys;

TEST_F(CartKeyTableTest, RemovingTheTickedLinesAndSteppingTheDisplay) {
    // A row reads: description, state for prepare(), key, modifiers, where the press goes, whether
    // it is held, and the outcome. Shift makes no difference, while the Ctrl and Meta rows pass
    // the key on. In a text field Backspace stays with the field, yet Down still steps the
    // display. Stepping does not wrap: Up from A and Down from C are passed on.
    expectKeyTable(
        screen(), {
                      {"remove the ticked lines", "ticked A", Qt::Key_Backspace, {}, here, false, "taken: asked=1"},
                      {"remove with forward delete", "ticked A", Qt::Key_Delete, {}, here, false, "taken: asked=1"},
                      {"remove, held", "ticked A", Qt::Key_Backspace, {}, here, true, "taken: asked=1"},
                      {"remove with Shift", "ticked B", Qt::Key_Backspace, shift, here, false, "taken: asked=1"},
                      {"remove with Ctrl", "ticked A", Qt::Key_Backspace, ctrl, here, false, "passed"},
                      {"remove with Alt", "ticked A", Qt::Key_Delete, alt, here, false, "passed"},
                      {"remove with Meta", "ticked A", Qt::Key_Backspace, meta, here, false, "passed"},
                      {"remove with nothing ticked", "", Qt::Key_Backspace, {}, here, false, "passed"},
                      {"remove in a field", "ticked A", Qt::Key_Backspace, {}, field, false, "passed"},
                      {"remove in another window", "ticked A", Qt::Key_Backspace, {}, elsewhere, false, "passed"},
                      {"step down", "showing A", Qt::Key_Down, {}, here, false, "taken: showing=B"},
                      {"step up", "showing B", Qt::Key_Up, {}, here, false, "taken: showing=A"},
                      {"step down, held", "showing B", Qt::Key_Down, {}, here, true, "taken: showing=C"},
                      {"step up from the first", "showing A", Qt::Key_Up, {}, here, false, "passed"},
                      {"step down from the last", "showing C", Qt::Key_Down, {}, here, false, "passed"},
                      {"step with nothing shown", "", Qt::Key_Down, {}, here, false, "passed"},
                      {"step with Shift", "showing A", Qt::Key_Down, shift, here, false, "taken: showing=B"},
                      {"step with Ctrl", "showing A", Qt::Key_Down, ctrl, here, false, "passed"},
                      {"step with Meta", "showing B", Qt::Key_Up, meta, here, false, "passed"},
                      {"step in a field", "showing A", Qt::Key_Down, {}, field, false, "taken: showing=B"},
                      {"step in another window", "showing A", Qt::Key_Down, {}, elsewhere, false, "passed"},
                      {"left while a line is shown", "showing A", Qt::Key_Left, {}, here, false, "passed"},
                      {"escape while a line is shown", "showing A", Qt::Key_Escape, {}, here, false, "taken: showing="},
                  });
}

}  // namespace
}  // namespace corvane::test
