#include "app/shell/CustomerDisplayMenu.h"

#include "store/ContentStore.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QMenu>
#include <QScreen>

#include <cmath>

namespace corvane::app {

QList<DisplayMenuItem> displayMenuItems(const store::ContentStore& store,
                                        const std::vector<platform::ScreenEntry>& screens) {
    QList<DisplayMenuItem> items;
    items.append({QStringLiteral("1 screen only"), store.singleScreenOnly(), std::nullopt});
    const std::optional<platform::ScreenEntry> customer = store.customerScreen();
    for (int i = 0; i < int(screens.size()); ++i) {
        const auto& screen = screens[std::size_t(i)];
        const bool checked = !store.singleScreenOnly() && customer && platform::isSameScreen(*customer, screen);
        items.append({displayMenuLabel(screen, i), checked, i});
    }
    return items;
}

void chooseCustomerScreen(store::ContentStore& store, const platform::ScreenEntry& screen) {
    store.setSingleScreenOnly(false);
    store.setSelectedDisplayID(screen.id != 0 ? std::optional<quint32>(screen.id) : std::nullopt);
}

QString displayMenuSymbol(bool singleScreenOnly) {
    return singleScreenOnly ? QStringLiteral("display") : QStringLiteral("display.2");
}

QString displayMenuHelp(bool singleScreenOnly) {
    return singleScreenOnly ? QStringLiteral("1 screen only \u2014 Ctrl+Shift+D uses the 2nd screen")
                            : QStringLiteral("Customer display \u2014 Ctrl+Shift+D switches to 1 screen only");
}

CustomerDisplayMenu::CustomerDisplayMenu(store::ContentStore& store, QWidget* parent)
    : FooterIconButton(displayMenuSymbol(store.singleScreenOnly()), parent), m_store(store) {
    refresh();
    connect(&store, &store::ContentStore::singleScreenOnlyChanged, this, &CustomerDisplayMenu::refresh);
    connect(this, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = buildMenu();
        menu->popup(mapToGlobal(QPoint(0, -menu->sizeHint().height())));
    });
}

void CustomerDisplayMenu::refresh() {
    setSymbol(displayMenuSymbol(m_store.singleScreenOnly()));
    setToolTip(displayMenuHelp(m_store.singleScreenOnly()));
}

QMenu* CustomerDisplayMenu::buildMenu() {
    if (m_menu) m_menu->deleteLater();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu = menu;
    const auto screens = platform::ScreenDirectory::screens();
    const QIcon check = ui::SymbolRegistry::instance().icon(QStringLiteral("checkmark"), ui::colors::label());
    const QList<DisplayMenuItem> items = displayMenuItems(m_store, screens);
    for (const DisplayMenuItem& item : items) {
        QAction* action = menu->addAction(item.checked ? check : QIcon(), item.text);
        if (!item.screenIndex) {
            connect(action, &QAction::triggered, this, [this] { m_store.setSingleScreenOnly(true); });
            menu->addSeparator();
            continue;
        }
        const platform::ScreenEntry screen = screens[std::size_t(*item.screenIndex)];
        connect(action, &QAction::triggered, this, [this, screen] { chooseCustomerScreen(m_store, screen); });
    }
    return menu;
}

}  // namespace corvane::app
