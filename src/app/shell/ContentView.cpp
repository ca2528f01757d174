/*
 * Lays out the main window and turns requests into stored state that a few functions then put on
 * screen. Selection and settings calls write the section, the tab, the anchor and the settings
 * flag; showDetail reads them to choose the front page, builds it if needed, and tells the command
 * registry and the sidebar. Sheets pass through showSheet and fillSheet under one flag per kind,
 * while the crop sheet follows a stored request. The start-up chain needs both startWorkingLife
 * and a visible view, and whichever comes second starts it.
 */
#include "app/shell/ContentView.h"

#include "app/shell/FolioCommands.h"
#include "app/shell/SaveFailureNotice.h"
#include "app/shell/ShellPages.h"
#include "app/shell/Sidebar.h"
#include "app/shell/sheets/HelpView.h"
#include "app/shell/sheets/KeyboardShortcutsView.h"
#include "app/shell/sheets/OnboardingView.h"
#include "app/shell/sheets/WhatsNewView.h"
#include "app/shell/SignInGate.h"
#include "app/shell/StandbyScreen.h"
#include "platform/FileChooser.h"
#include "platform/Preferences.h"
#include "platform/Prompter.h"
#include "services/AuthManager.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/FolioDocument.h"
#include "store/photos/ImageCache.h"
#include "ui/Button.h"
#include "ui/Sheet.h"
#include "ui/Toast.h"
#include "ui/Tokens.h"
#include "ui/account/AuthCover.h"
#include "ui/crop/CropSheet.h"
#include "ui/section/CommandRegistry.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvane::app {

namespace {

// Heading for fillSheet's placeholder page. The switch has no default, so compiler warnings can
// point out a new sheet without a title.
QString sheetTitle(ShellSheet sheet) {
    switch (sheet) {
        case ShellSheet::cart:
            return QStringLiteral("Cart");
        case ShellSheet::shortcuts:
            return QStringLiteral("Keyboard Shortcuts");
        case ShellSheet::help:
            return QStringLiteral("Corvane View Help");
        case ShellSheet::onboarding:
            return QStringLiteral("Welcome to Corvane View");
        case ShellSheet::whatsNew:
            return QStringLiteral("What's new");
    }
    return {};
}

}  // namespace

platform::Preferences& ContentView::preferences() const { return m_store.preferences(); }

void ContentView::coverWithAccount(services::AuthManager& auth) {
    // A second call returns here, so `auth` is not connected twice.
    if (m_accountCover) return;
    m_accountCover = new ui::AuthCover(auth, this);
    SignInGate& gate = m_folio.gate();
    const auto follow = [&auth, &gate] { gate.setSignedIn(auth.state().isAuthenticated()); };
    connect(&auth, &services::AuthManager::stateChanged, this, follow);
    // The signal reports later changes only; without this call an account that is already signed
    // in would not be passed to the gate.
    follow();
}

void ContentView::startWorkingLife(services::AuthManager* auth, StartupClients clients) {
    if (m_startup) return;
    StartupActions actions;
    actions.showOnboarding = [this] { showSheet(ShellSheet::onboarding); };
    actions.showWhatsNew = [this](std::vector<ChangeEntry> entries) { showWhatsNew(std::move(entries)); };
    actions.tellStoppedImport = [this] { RunningImport::tellNote(preferences()); };
    actions.tellStartNote = [this] {
        if (const std::optional<store::folio::StartNote> note = m_store.takeStartNote())
            platform::Prompter::instance().inform(note->message, note->text);
    };
    actions.openPendingFolio = [this] { m_folio.openPendingFolio(); };
    actions.updateStandbyScreen = [this] { m_standby->update(); };
    m_startup = new StartupTasks(m_folio.gate(), preferences(), std::move(actions), std::move(clients), this);
    // Kept for showEvent, which starts the chain if the view is not visible yet.
    m_startupAuth = auth;
    if (isVisible()) m_startup->start(m_startupAuth);
}

void ContentView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the view reappears, so started() keeps the chain from being
    // started again. The null check covers a view shown before startWorkingLife.
    if (m_startup && !m_startup->started()) m_startup->start(m_startupAuth);
}

ContentView::ContentView(store::FolioDocument& store, FolioCommands& folio, ui::CommandRegistry& commands,
                         const SectionFactories& sections, QWidget* parent)
    : QWidget(parent), m_store(store), m_folio(folio), m_commands(commands), m_sectionFactories(sections) {
    // isSheetShown reads the flags with at(), which throws on a missing key, so each sheet gets
    // its entry here.
    for (ShellSheet s : allSheets) m_sheetFlags[s] = false;

    auto* split = new QHBoxLayout(this);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    m_sidebar = new Sidebar(store, this);
    auto* detail = new DetailBackdrop(this);
    auto* detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(detail);
    detailLayout->addWidget(m_stack);
    split->addWidget(m_sidebar);
    split->addWidget(detail, 1);

    connect(m_sidebar, &Sidebar::sectionChosen, this, &ContentView::chooseSection);
    connect(m_sidebar, &Sidebar::settingsRequested, this,
            [this] { openSettings(SettingsTab::products, std::nullopt); });
    connect(m_sidebar, &Sidebar::feedbackRequested, this,
            [this] { openSettings(SettingsTab::account, QStringLiteral("feedback")); });

    SignInGate& gate = folio.gate();
    connect(&gate, &SignInGate::changed, this, &ContentView::followGate);
    // The signal tells of later changes only, so the gate's present state is applied by hand. This
    // and showDetail use the sidebar and the stack, which must exist by now.
    followGate(gate.isOpen());
    showDetail();
    // The cart notice: what was added to a cart, with the way to it.
    m_toast = new ui::Toast(QStringLiteral("cart.fill.badge.plus"), QStringLiteral("View Cart"), this);
    connect(m_toast, &ui::Toast::actionClicked, this, [this] { showCart(); });
    m_standby = new StandbyScreen(store, gate, this);
    // A working-file save that fails is told once, over this window.
    new SaveFailureNotice(store, this);
}

ContentView::~ContentView() {
    // Sheets still up when the window goes are deleted first, cut off from this view: their close
    // handlers write state that is gone before the base class deletes its children, and the window going
    // away is not the onboarding sheet's close action.
    for (auto& [which, sheet] : m_sheets) {
        if (!sheet) continue;
        disconnect(sheet.data(), nullptr, this, nullptr);
        delete sheet.data();
    }
    // QObject's own destructor would cut these connections only after the members are gone.
    disconnect(&m_store, nullptr, this, nullptr);
    if (m_cropSheet) {
        // Cuts the sheet's signals from all receivers, where the loop above cuts only those that
        // lead to this view.
        m_cropSheet->disconnect();
        delete m_cropSheet.data();
    }
}

const ui::SectionContext& ContentView::sectionContext(AppSection section) {
    // The map holds pointers, so a context keeps its address when others are added and the
    // reference handed to a page factory stays valid.
    std::unique_ptr<ui::SectionContext>& context = m_contexts[section];
    if (!context) {
        const store::FolioDocument& document = m_store;
        context = std::make_unique<ui::SectionContext>(ui::SectionContext{
            section, m_store, m_store.photoLibrary(), m_store.orderBook(), m_store.catalogue(), document.preferences(),
            document.audioDuration(), ImageCache::shared(), platform::Prompter::instance(),
            platform::FileChooser::instance(), &platform::ScreenDirectory::screens, m_commands, *this});
    }
    return *context;
}

QWidget* ContentView::sectionPage(AppSection section) {
    if (const auto made = m_pages.find(section); made != m_pages.end()) return made->second;
    const ui::SectionContext& context = sectionContext(section);
    QWidget* page = nullptr;
    // A section missing from the map, an empty factory and a factory that returns null all end at
    // the titled placeholder below.
    if (const auto it = m_sectionFactories.find(section); it != m_sectionFactories.end() && it->second)
        page = it->second(context);
    if (!page) page = new TitledPage(ui::rawValue(section));
    m_stack->addWidget(page);
    m_pages[section] = page;
    return page;
}

void ContentView::followGate(bool signedIn) {
    // Behind the sign-in cover nothing takes a click or a key, not even a widget that had the focus.
    m_sidebar->setEnabled(signedIn);
    // Qt passes a parent's disabled state on to its children, so the pages need no call of their
    // own, nor do pages added while the gate is shut.
    m_stack->setEnabled(signedIn);
    m_commands.setSignedIn(signedIn);
}

void ContentView::selectSection(AppSection section) {
    // With settings open, a new section changes only the sidebar and the stored selection; its
    // page is put in front once settings close. chooseSection has no such early return, because
    // choosing the current section must still close the settings page.
    if (m_selection == section) return;
    m_selection = section;
    showDetail();
}

void ContentView::chooseSection(AppSection section) {
    m_showingSettings = false;
    m_selection = section;
    showDetail();
}

void ContentView::openSettings(std::optional<SettingsTab> tab, std::optional<QString> scroll) {
    if (tab) m_settingsTab = *tab;
    // Unlike the tab, the anchor is replaced even by none. After opening the account tab at
    // "feedback", a call with neither argument keeps the account tab but drops the anchor, so the
    // identity changes and showDetail builds a fresh page at no anchor.
    m_settingsScroll = std::move(scroll);
    m_showingSettings = true;
    showDetail();
}

QString ContentView::settingsPageIdentity() const {
    return ui::settingsTabTitle(m_settingsTab) + QLatin1Char('|') + m_settingsScroll.value_or(QString());
}

QWidget* ContentView::detailPage() const { return m_stack->currentWidget(); }

void ContentView::showDetail() {
    // The settings page goes when settings close or when its identity differs from the wanted one.
    // Asking again for the same tab and anchor keeps the page, with whatever state it holds.
    const bool replaceSettings = m_settingsPage && (!m_showingSettings || m_settingsIdentity != settingsPageIdentity());
    if (replaceSettings) {
        // Deleted later because the switch may come from inside the old page's own handler; it leaves the
        // stack now so that two pages never share the detail area, not even for one frame.
        m_stack->removeWidget(m_settingsPage);
        // removeWidget leaves the page a child of the stack, so it has to be hidden as well. The
        // pointer is cleared by hand because a QPointer turns null only on the actual deletion,
        // and the code below would otherwise take the old page for a live one.
        m_settingsPage->hide();
        m_settingsPage->deleteLater();
        m_settingsPage = nullptr;
    }
    if (m_showingSettings) {
        if (!m_settingsPage) {
            // The page gets the context of the section selected at this moment; a later change of
            // section alone does not rebuild it.
            if (m_settingsFactory)
                m_settingsPage = m_settingsFactory(sectionContext(m_selection), m_settingsTab, m_settingsScroll);
            if (!m_settingsPage)
                m_settingsPage = new TitledPage(QStringLiteral("Settings"), ui::settingsTabTitle(m_settingsTab));
            m_settingsIdentity = settingsPageIdentity();
            m_stack->addWidget(m_settingsPage);
        }
        m_stack->setCurrentWidget(m_settingsPage);
    } else {
        m_stack->setCurrentWidget(sectionPage(m_selection));
    }
    // With settings in front, the section behind them is not the active command scope.
    m_commands.setActiveSection(m_showingSettings ? ui::everywhere : ui::CommandScope(m_selection));
    m_sidebar->showState(m_selection, m_showingSettings, m_settingsTab);
}

ui::Sheet* ContentView::sheet(ShellSheet which) const {
    const auto it = m_sheets.find(which);
    // Null both for a sheet not shown so far and for one that has been deleted since, as the
    // QPointer clears itself.
    return it == m_sheets.end() ? nullptr : it->second.data();
}

void ContentView::fillSheet(ShellSheet which, ui::Sheet& sheet) {
    // Every sheet closes through its own close action, which closes the sheet; `closed` clears the flag.
    const auto onClose = [s = &sheet] { s->accept(); };
    // The views below fill the sheet to its edges. A case that returns has set its content; one
    // that breaks falls through to the placeholder, which restores the default padding.
    sheet.setPadding(0);
    switch (which) {
        case ShellSheet::shortcuts: {
            auto* view = new KeyboardShortcutsView(m_store, m_commands, *this, onClose);
            sheet.setContent(view);
            sheet.setDefaultButton(view->doneButton());
            return;
        }
        case ShellSheet::help: {
            auto* view = new HelpView(onClose, m_openWebPage);
            sheet.setContent(view);
            sheet.setDefaultButton(view->doneButton());
            return;
        }
        case ShellSheet::onboarding: {
            // Seen once it is closed through its buttons; the window going away is no close action.
            auto* view = new OnboardingView(
                *this, m_commands,
                [this, onClose] {
                    preferences().setValue(QStringLiteral("vmv.onboarded"), true);
                    onClose();
                },
                ui::colors::accentCoral());
            sheet.setContent(view);
            // "Get started" is its only way out: Return clicks it, and so does Escape, as an alert's only
            // button answers a dismissal.
            sheet.setDefaultButton(view->getStartedButton());
            sheet.setEscapeButton(view->getStartedButton());
            return;
        }
        case ShellSheet::whatsNew: {
            auto* view = new WhatsNewView(m_whatsNewEntries, onClose);
            sheet.setContent(view);
            sheet.setDefaultButton(view->continueButton());
            return;
        }
        case ShellSheet::cart:
            if (!m_cartFactory) break;
            // A factory may return null, which leads to the placeholder just as having no factory
            // does. The cart works with the section selected when the sheet opens.
            if (QWidget* cart = m_cartFactory(sectionContext(m_selection), onClose)) {
                sheet.setContent(cart);
                return;
            }
            break;
    }
    sheet.setPadding(ui::Sheet::kDefaultPadding);
    auto* page = new SheetPage(sheetTitle(which));
    sheet.setContent(page);
    connect(page, &SheetPage::done, &sheet, onClose);
}

void ContentView::showWhatsNew(std::vector<ChangeEntry> entries) {
    if (entries.empty()) return;
    // Stored before showSheet, since fillSheet builds the view from this member.
    m_whatsNewEntries = std::move(entries);
    showSheet(ShellSheet::whatsNew);
}

void ContentView::showSheet(ShellSheet which) {
    // A request for a sheet that is already up does nothing. The flag is set before the content is
    // built, so a repeat during the building is ignored too.
    if (m_sheetFlags[which]) return;
    m_sheetFlags[which] = true;
    auto* sheet = new ui::Sheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    fillSheet(which, *sheet);
    // Connected before present(), so no close can slip by and leave the flag set, which would
    // block this sheet from opening again.
    connect(sheet, &ui::Sheet::closed, this, [this, which] { m_sheetFlags[which] = false; });
    m_sheets[which] = sheet;
    sheet->present();
}

ui::Sheet* ContentView::cropSheet() const { return m_cropSheet.data(); }

void ContentView::showNotice(const QString& text) { m_toast->showText(text); }

void ContentView::setCropRequest(std::optional<ImageItem> photo) {
    // The request is the wanted state and the sheet is brought in line with it. Both callbacks
    // given to presentCropSheet come back through here with none.
    m_cropRequest = std::move(photo);
    followCropRequest();
}

void ContentView::followCropRequest() {
    const auto& request = m_cropRequest;
    if (m_cropSheet && (!request || request->id != m_cropPhotoID)) {
        // Forgotten first: closing it clears the request, which comes back here.
        ui::Sheet* old = m_cropSheet;
        m_cropSheet = nullptr;
        old->close();
    }
    if (!request || m_cropSheet) return;
    // Copied because the stored request can change or be cleared before the callback runs.
    const QUuid photoID = request->id;
    m_cropPhotoID = photoID;
    // The sheet is a child of this view and is cut off from it before the view goes.
    m_cropSheet = ui::presentCropSheet(
        this, *request, ImageCache::shared(),
        [this, photoID](std::optional<CropRect> crop) {
            // The crop is stored first, since clearing the request closes the very sheet this
            // callback came from.
            m_store.photoLibrary().applyCrop(crop, photoID);
            setCropRequest(std::nullopt);
        },
        [this] { setCropRequest(std::nullopt); });
}

void ContentView::closeSheet(ShellSheet which) {
    if (ui::Sheet* s = sheet(which)) s->close();
    // Cleared here too, so the flag ends up false even when no live sheet was there to send
    // `closed`.
    m_sheetFlags[which] = false;
}

}  // namespace corvane::app
