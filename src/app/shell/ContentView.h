#pragma once
// The main window's content: the sidebar beside the detail area (a section's screen or the settings
// page), the window's sheets, and the routing of the app-wide notifications to its own state. Owned by
// the main window; main thread.

#include "app/shell/AppSection.h"
#include "app/shell/SettingsTab.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

namespace corvane::store {
class ContentStore;
}
namespace corvane::services {
class AuthManager;
}
namespace corvane::platform {
class Preferences;
}
namespace corvane::ui {
class Sheet;
}

namespace corvane::app {

class FolioCommands;
class Sidebar;

/// The window's sheets, each shown while its flag is set.
enum class ShellSheet { cart, shortcuts, help, onboarding };

class ContentView : public QWidget {
    Q_OBJECT
public:
    /// Builds a section's screen; the default shows a page with the section's title.
    using PageFactory = std::function<QWidget*(AppSection, store::ContentStore&)>;

    ContentView(store::ContentStore& store, FolioCommands& folio, QWidget* parent = nullptr);
    ~ContentView() override;

    AppSection selection() const { return m_selection; }
    /// Shows `section` (the settings page, when open, stays in front).
    void setSelection(AppSection section);
    /// What choosing a sidebar row does: shows the section and closes the settings page.
    void chooseSection(AppSection section);

    bool showingSettings() const { return m_showingSettings; }
    SettingsTab settingsTab() const { return m_settingsTab; }
    const std::optional<QString>& settingsScroll() const { return m_settingsScroll; }
    /// Opens the settings page on `tab` at `scroll`.
    void openSettings(SettingsTab tab, std::optional<QString> scroll);
    /// "Display & Presentation|tags": the page's identity; a new identity builds a new page.
    QString settingsPageIdentity() const;

    bool isSheetShown(ShellSheet sheet) const { return m_sheetFlags.at(sheet); }
    void showSheet(ShellSheet sheet);
    void closeSheet(ShellSheet sheet);
    ui::Sheet* sheet(ShellSheet sheet) const;

    /// The widget in the detail area now (a section's screen or the settings page).
    QWidget* detailPage() const { return m_page; }
    Sidebar* sidebar() const { return m_sidebar; }

    static void setPageFactory(PageFactory factory);

    /// Lays the account cover over the window: a loading cover, then the sign-in screen, until `auth`
    /// is signed in. `auth` must outlive the view.
    void coverWithAccount(services::AuthManager& auth);
    QWidget* accountCover() const { return m_accountCover; }

private:
    void observeNotifications();
    void onOpenSettingsRequested(const QVariant& object, const QVariantMap& userInfo);
    void rebuildDetail();
    void refreshSidebar();
    platform::Preferences& preferences() const;

    store::ContentStore& m_store;
    FolioCommands& m_folio;
    Sidebar* m_sidebar = nullptr;
    QWidget* m_detail = nullptr;
    QPointer<QWidget> m_page;
    QWidget* m_accountCover = nullptr;
    QString m_pageIdentity;

    AppSection m_selection = AppSection::show;
    bool m_showingSettings = false;
    SettingsTab m_settingsTab = SettingsTab::products;
    std::optional<QString> m_settingsScroll;
    std::map<ShellSheet, bool> m_sheetFlags;
    std::map<ShellSheet, QPointer<ui::Sheet>> m_sheets;
};

}  // namespace corvane::app
