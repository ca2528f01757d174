#pragma once
// The sidebar's customer-display menu: where customer content goes, "1 screen only" or one of the attached
// screens. The item logic is plain functions over the store and a screen list (tests drive them); the
// widget is an icon button that builds its menu from the current screens each time it opens.
// Main thread; owned by the sidebar.

#include "app/shell/SidebarControls.h"
#include "platform/ScreenDirectory.h"
#include "ui/DisplayMenuLabel.h"

#include <QList>
#include <QPointer>
#include <optional>
#include <vector>

class QMenu;

namespace corvane::store {
class FolioDocument;
}

namespace corvane::app {

using ui::displayMenuLabel;

struct DisplayMenuItem {
    QString text;
    bool checked = false;
    std::optional<int> screenIndex;  ///< none for "1 screen only"
};
/// "1 screen only" and then one item per screen (the divider is the widget's), with their check marks.
QList<DisplayMenuItem> displayMenuItems(const store::FolioDocument& store,
                                        const std::vector<platform::ScreenEntry>& screens);
/// Choosing a screen: two screens again, and that screen's number (none when it has none) remembered.
void chooseCustomerScreen(store::FolioDocument& store, const platform::ScreenEntry& screen);
/// Icon and hover help of the closed menu.
QString displayMenuSymbol(bool singleScreenOnly);
QString displayMenuHelp(bool singleScreenOnly);

class CustomerDisplayMenu : public FooterIconButton {
    Q_OBJECT
public:
    explicit CustomerDisplayMenu(store::FolioDocument& store, QWidget* parent = nullptr);

    /// The menu as it would open now (built afresh from the screen list).
    QMenu* buildMenu();

private:
    void refresh();

    store::FolioDocument& m_store;
    QPointer<QMenu> m_menu;
};

}  // namespace corvane::app
