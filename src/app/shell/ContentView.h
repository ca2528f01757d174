#pragma once
// The main window's content: the sidebar beside the detail area, the window's sheets, and what the
// sections ask of the shell. The detail area keeps one page per section, each created the first time its
// section is shown (what is not on screen costs the start nothing) and kept while the window lives (so a
// page's scroll position, selection and half-made work survive switching), with the settings page in front
// of them while it is open. Owned by the main window; main thread.

#include "app/shell/WebPage.h"
#include "app/shell/startup/StartupTasks.h"
#include "model/ChangeLog.h"
#include "model/ImageItem.h"
#include "ui/section/AppSection.h"
#include "ui/section/SectionContext.h"
#include "ui/section/SettingsTab.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QStackedWidget;

namespace corvane::store {
class FolioDocument;
}
namespace corvane::services {
class AuthManager;
}
namespace corvane::platform {
class Preferences;
}
namespace corvane::ui {
class CommandRegistry;
class Sheet;
class Toast;
}  // namespace corvane::ui

namespace corvane::app {

class FolioCommands;
class Sidebar;
class StandbyScreen;

using ui::AppSection;
using ui::SettingsTab;

/// The window's sheets, each shown while its flag is set.
enum class ShellSheet { cart, shortcuts, help, onboarding, whatsNew };
inline constexpr ShellSheet allSheets[] = {ShellSheet::cart, ShellSheet::shortcuts, ShellSheet::help,
                                           ShellSheet::onboarding, ShellSheet::whatsNew};

/// The pages of the sections that have one; a section without a factory shows a titled placeholder.
using SectionFactories = std::map<AppSection, ui::SectionFactory>;
/// Builds the cart screen for the cart sheet; running `onClose` closes the sheet.
using CartFactory = std::function<QWidget*(const ui::SectionContext& context, std::function<void()> onClose)>;
/// Builds the settings page opened on `tab`, scrolled to the section anchor `scroll` when there is one.
using SettingsFactory =
    std::function<QWidget*(const ui::SectionContext& context, SettingsTab tab, const std::optional<QString>& scroll)>;

class ContentView : public QWidget, public ui::ShellRequests {
    Q_OBJECT
public:
    /// Builds the first section's page now, the others when they are first shown. `commands` and `folio` must
    /// outlive the view.
    ContentView(store::FolioDocument& store, FolioCommands& folio, ui::CommandRegistry& commands,
                const SectionFactories& sections = {}, QWidget* parent = nullptr);
    ~ContentView() override;

    AppSection selection() const { return m_selection; }
    /// Shows `section` (the settings page, when open, stays in front).
    void selectSection(AppSection section) override;
    /// What choosing a sidebar row does: shows the section and closes the settings page.
    void chooseSection(AppSection section);

    bool showingSettings() const { return m_showingSettings; }
    SettingsTab settingsTab() const { return m_settingsTab; }
    const std::optional<QString>& settingsScroll() const { return m_settingsScroll; }
    /// Opens the settings page on `tab` (none: the last one) at `scroll`.
    void openSettings(std::optional<SettingsTab> tab, std::optional<QString> scroll) override;
    /// "Display & Presentation|tags": the page's identity; a new identity builds a new page.
    QString settingsPageIdentity() const;

    void showCart() override { showSheet(ShellSheet::cart); }
    /// What the cart sheet and the settings page show; until one is set, a titled page stands in. Set
    /// before the sheet or page is first shown.
    void setCartFactory(CartFactory factory) { m_cartFactory = std::move(factory); }
    void setSettingsFactory(SettingsFactory factory) { m_settingsFactory = std::move(factory); }
    void showWelcome() override { showSheet(ShellSheet::onboarding); }
    void showShortcuts() override { showSheet(ShellSheet::shortcuts); }
    void showHelp() override { showSheet(ShellSheet::help); }
    void openCrop(const ImageItem& photo) override { setCropRequest(photo); }
    /// The photo the crop sheet is wanted for; none while no crop sheet is wanted.
    const std::optional<ImageItem>& cropRequest() const { return m_cropRequest; }
    /// Opens the crop sheet on `photo` (closing one open on another photo), or, with none, closes it.
    void setCropRequest(std::optional<ImageItem> photo);
    void showNotice(const QString& text) override;

    /// Shows the What's New sheet listing `entries`; none shows nothing.
    void showWhatsNew(std::vector<ChangeEntry> entries);
    const std::vector<ChangeEntry>& whatsNewEntries() const { return m_whatsNewEntries; }
    /// How the window opens web addresses (the help sheet's links); none: every link explains itself.
    void setOpenWebPage(WebOpener opener) { m_openWebPage = std::move(opener); }

    bool isSheetShown(ShellSheet sheet) const { return m_sheetFlags.at(sheet); }
    void showSheet(ShellSheet sheet);
    void closeSheet(ShellSheet sheet);
    ui::Sheet* sheet(ShellSheet sheet) const;
    /// The crop sheet, shown while there is a crop request; null otherwise.
    ui::Sheet* cropSheet() const;
    /// The transient notice that shows the notices asked for; its "View Cart" opens the cart sheet.
    ui::Toast* toast() const { return m_toast; }

    /// The widget in front in the detail area (a section's page or the settings page).
    QWidget* detailPage() const;
    /// The page of `section`, kept for the life of the window; built now when it has not been shown yet.
    QWidget* sectionPage(AppSection section);
    Sidebar* sidebar() const { return m_sidebar; }
    /// The standby screen on the customer display, kept by the window.
    StandbyScreen* standbyScreen() const { return m_standby; }
    ui::CommandRegistry& commands() const { return m_commands; }

    /// Lays the account cover over the window and lets `auth`'s sign-in open the shell's gate: a loading
    /// cover, then the sign-in screen, until `auth` is signed in. `auth` must outlive the view.
    void coverWithAccount(services::AuthManager& auth);
    QWidget* accountCover() const { return m_accountCover; }

    /// Starts the window's working life (account, start-up chain, update feed, returning to the application;
    /// see StartupTasks) now, or when the view is first shown: `auth`'s stored sign-in is restored then.
    /// `clients` are the settings-sync and update clients, plugged in by the application. Once per view;
    /// `auth` must outlive the view.
    void startWorkingLife(services::AuthManager* auth, StartupClients clients = {});
    StartupTasks* startupTasks() const { return m_startup; }

private:
    /// The context of `section`'s page, made the first time it is asked for.
    const ui::SectionContext& sectionContext(AppSection section);
    /// Puts the content of `which` into `sheet`, wired to close it.
    void fillSheet(ShellSheet which, ui::Sheet& sheet);
    void showDetail();
    void showEvent(QShowEvent* event) override;
    void followGate(bool signedIn);
    /// Opens the crop sheet for the crop request, or closes it when the request is cleared.
    void followCropRequest();
    platform::Preferences& preferences() const;

    store::FolioDocument& m_store;
    FolioCommands& m_folio;
    ui::CommandRegistry& m_commands;
    Sidebar* m_sidebar = nullptr;
    StandbyScreen* m_standby = nullptr;
    QStackedWidget* m_stack = nullptr;
    SectionFactories m_sectionFactories;
    std::map<AppSection, std::unique_ptr<ui::SectionContext>> m_contexts;
    std::map<AppSection, QWidget*> m_pages;
    QPointer<QWidget> m_settingsPage;
    CartFactory m_cartFactory;
    SettingsFactory m_settingsFactory;
    QString m_settingsIdentity;
    QWidget* m_accountCover = nullptr;
    StartupTasks* m_startup = nullptr;
    services::AuthManager* m_startupAuth = nullptr;

    AppSection m_selection = AppSection::show;
    bool m_showingSettings = false;
    SettingsTab m_settingsTab = SettingsTab::products;
    std::optional<QString> m_settingsScroll;
    std::map<ShellSheet, bool> m_sheetFlags;
    std::map<ShellSheet, QPointer<ui::Sheet>> m_sheets;
    QPointer<ui::Sheet> m_cropSheet;
    ui::Toast* m_toast = nullptr;
    QUuid m_cropPhotoID;
    std::optional<ImageItem> m_cropRequest;
    std::vector<ChangeEntry> m_whatsNewEntries;
    WebOpener m_openWebPage;
};

}  // namespace corvane::app
