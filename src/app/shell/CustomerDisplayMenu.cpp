/*
 * Builds the customer-display popup from the catalogue's settings and the attached screens.
 * Choosing an item writes only to the catalogue, whose singleScreenOnlyChanged signal then runs
 * refresh to update the button's icon and help. Check marks are worked out while a menu is being
 * built, so a change shows in the next menu.
 */
#include "app/shell/CustomerDisplayMenu.h"

#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QMenu>
#include <QScreen>

#include <cmath>

namespace corvane::app {

QList<DisplayMenuItem> displayMenuItems(const store::FolioDocument& store,
                                        const std::vector<platform::ScreenEntry>& screens) {
    QList<DisplayMenuItem> items;
    // This item alone has no index, which is how buildMenu recognises it and knows where to put
    // the separator.
    items.append({QStringLiteral("1 screen only"), store.catalogue().singleScreenOnly(), std::nullopt});
    const std::optional<platform::ScreenEntry> customer = store.catalogue().customerScreen();
    for (int i = 0; i < int(screens.size()); ++i) {
        const auto& screen = screens[std::size_t(i)];
        // In single-screen mode no screen is checked, even if the catalogue still names a customer
        // screen.
        const bool checked =
            !store.catalogue().singleScreenOnly() && customer && platform::isSameScreen(*customer, screen);
        items.append({displayMenuLabel(screen, i), checked, i});
    }
    return items;
}

void chooseCustomerScreen(store::FolioDocument& store, const platform::ScreenEntry& screen) {
    store.catalogue().setSingleScreenOnly(false);
    store.catalogue().setSelectedDisplayID(screen.id != 0 ? std::optional<quint32>(screen.id) : std::nullopt);
}

QString displayMenuSymbol(bool singleScreenOnly) {
    return singleScreenOnly ? QStringLiteral("display") : QStringLiteral("display.2");
}

QString displayMenuHelp(bool singleScreenOnly) {
    return singleScreenOnly ? QStringLiteral("1 screen only \u2014 Ctrl+Shift+D uses the 2nd screen")
                            : QStringLiteral("Customer display \u2014 Ctrl+Shift+D switches to 1 screen only");
}

CustomerDisplayMenu::CustomerDisplayMenu(store::FolioDocument& store, QWidget* parent)
    : FooterIconButton(displayMenuSymbol(store.catalogue().singleScreenOnly()), parent), m_store(store) {
    // The base class was given only the symbol, so this sets the first tooltip.
    refresh();
    connect(&store.catalogue(), &store::StudioCatalogue::singleScreenOnlyChanged, this, &CustomerDisplayMenu::refresh);
    connect(this, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = buildMenu();
        // Shifting up by the menu's own height puts its lower edge at the button's top: a menu 120
        // high starts 120 above it. popup() returns at once, so the menu has to outlive this
        // handler.
        menu->popup(mapToGlobal(QPoint(0, -menu->sizeHint().height())));
    });
}

void CustomerDisplayMenu::refresh() {
    setSymbol(displayMenuSymbol(m_store.catalogue().singleScreenOnly()));
    setToolTip(displayMenuHelp(m_store.catalogue().singleScreenOnly()));
}

QMenu* CustomerDisplayMenu::buildMenu() {
    // Null once the last menu has closed and deleted itself; otherwise the earlier menu is
    // replaced.
    if (m_menu) m_menu->deleteLater();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu = menu;
    // One snapshot serves both the items and the lookup below, because each screenIndex is a
    // position in this very list.
    const auto screens = platform::ScreenDirectory::screens();
    const QIcon check = ui::SymbolRegistry::instance().icon(QStringLiteral("checkmark"), ui::colors::label());
    const QList<DisplayMenuItem> items = displayMenuItems(m_store, screens);
    for (const DisplayMenuItem& item : items) {
        QAction* action = menu->addAction(item.checked ? check : QIcon(), item.text);
        if (!item.screenIndex) {
            connect(action, &QAction::triggered, this, [this] { m_store.catalogue().setSingleScreenOnly(true); });
            menu->addSeparator();
            continue;
        }
        // Copied into the handler, since the list is gone by the time an item is clicked.
        const platform::ScreenEntry screen = screens[std::size_t(*item.screenIndex)];
        connect(action, &QAction::triggered, this, [this, screen] { chooseCustomerScreen(m_store, screen); });
    }
    return menu;
}

}  // namespace corvane::app
