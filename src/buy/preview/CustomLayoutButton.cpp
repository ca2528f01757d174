/*
 * Pops up one lasting QMenu under the button on a click. The click goes through menu(), which has
 * fill() throw away the old actions and add new ones from customLayoutMenu(), and each action
 * calls a free function on the shared state.
 */
#include "buy/preview/CustomLayoutButton.h"

#include "buy/state/BuyState.h"
#include "buy/state/CustomLayoutLauncher.h"
#include "buy/state/DesignSlots.h"
#include "render/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QMenu>

namespace corvane::buy {

CustomLayoutButton::CustomLayoutButton(BuyState& state, QWidget* parent)
    : ui::CircleButton(QStringLiteral("pencil"), 13, parent), m_state(state) {
    setToolTip(QString::fromUtf8(kCustomLayoutMenuHelp));
    m_menu = new QMenu(this);
    connect(this, &QAbstractButton::clicked, this, [this] { menu()->popup(mapToGlobal(QPoint(0, height()))); });
}

QMenu* CustomLayoutButton::menu() {
    fill();
    return m_menu;
}

void CustomLayoutButton::fill() {
    // clear() deletes the menu's own actions, so a pointer to one must not be kept past the next
    // menu() call.
    m_menu->clear();
    const CustomLayoutMenu items = customLayoutMenu(m_state);
    // New and Delete use the kind as it was when the menu was filled.
    const ProductKind kind = currentKind(m_state.design());
    const auto icon = [](const char* name, const QColor& colour = ui::colors::label()) {
        return SymbolRegistry::instance().icon(QString::fromLatin1(name), colour);
    };
    BuyState& state = m_state;
    m_menu->addAction(icon("plus"), items.newTitle, this, [&state, kind] { newCustomLayout(state, kind); });
    m_menu->addAction(icon("pencil"), QStringLiteral("Edit layout…"), this, [&state] { editCurrentLayout(state); })
        ->setEnabled(items.canEdit);
    m_menu
        ->addAction(icon("plus.square.on.square"), QStringLiteral("Duplicate layout"), this,
                    [&state] { duplicateCurrentLayout(state); })
        ->setEnabled(items.canDuplicate);
    if (items.deletable) {
        m_menu->addSeparator();
        // Copied because `items` ends with this function, while the action runs later.
        const QUuid id = items.deletable->id;
        m_menu->addAction(icon("trash", ui::colors::red()), items.deleteTitle(), this,
                          [&state, kind, id] { deleteCustomLayout(state, kind, id); });
    }
}

}  // namespace corvane::buy
