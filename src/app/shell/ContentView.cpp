#include "app/shell/ContentView.h"

#include "app/shell/AppNotifications.h"
#include "app/shell/FolioCommands.h"
#include "app/shell/ShellPages.h"
#include "app/shell/Sidebar.h"
#include "platform/Preferences.h"
#include "store/ContentStore.h"
#include "ui/Sheet.h"
#include "ui/account/AuthCover.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane::app {

namespace {

ContentView::PageFactory& pageFactory() {
    static ContentView::PageFactory factory;
    return factory;
}

QString sheetTitle(ShellSheet sheet) {
    switch (sheet) {
    case ShellSheet::cart: return QStringLiteral("Cart");
    case ShellSheet::shortcuts: return QStringLiteral("Keyboard Shortcuts");
    case ShellSheet::help: return QStringLiteral("Corvane View Help");
    case ShellSheet::onboarding: return QStringLiteral("Welcome to Corvane View");
    }
    return {};
}

}  // namespace

platform::Preferences& ContentView::preferences() const { return *m_store.hooks().preferences; }

void ContentView::coverWithAccount(services::AuthManager& auth) {
    if (m_accountCover) return;
    m_accountCover = new ui::AuthCover(auth, this);
}

void ContentView::setPageFactory(PageFactory factory) { pageFactory() = std::move(factory); }

ContentView::ContentView(store::ContentStore& store, FolioCommands& folio, QWidget* parent)
    : QWidget(parent), m_store(store), m_folio(folio) {
    for (ShellSheet s : {ShellSheet::cart, ShellSheet::shortcuts, ShellSheet::help, ShellSheet::onboarding})
        m_sheetFlags[s] = false;

    auto* split = new QHBoxLayout(this);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    m_sidebar = new Sidebar(store, this);
    m_detail = new DetailBackdrop(this);
    auto* detailLayout = new QVBoxLayout(m_detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    split->addWidget(m_sidebar);
    split->addWidget(m_detail, 1);

    connect(m_sidebar, &Sidebar::sectionChosen, this, &ContentView::chooseSection);
    connect(m_sidebar, &Sidebar::settingsRequested, this,
            [this] { openSettings(SettingsTab::products, std::nullopt); });
    connect(m_sidebar, &Sidebar::feedbackRequested, this,
            [this] { openSettings(SettingsTab::account, QStringLiteral("feedback")); });
    observeNotifications();
    rebuildDetail();
    refreshSidebar();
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
}

void ContentView::observeNotifications() {
    auto& centre = NotificationCenter::instance();
    centre.observe(notes::selectSectionRequested, this, [this](const QVariant& object, const QVariantMap&) {
        if (object.metaType() == QMetaType::fromType<AppSection>()) setSelection(object.value<AppSection>());
    });
    centre.observe(notes::showCartRequested, this, [this](auto&&, auto&&) { showSheet(ShellSheet::cart); });
    centre.observe(notes::showHelpRequested, this, [this](auto&&, auto&&) { showSheet(ShellSheet::help); });
    centre.observe(notes::showShortcutsRequested, this,
                   [this](auto&&, auto&&) { showSheet(ShellSheet::shortcuts); });
    centre.observe(notes::showWelcomeRequested, this,
                   [this](auto&&, auto&&) { showSheet(ShellSheet::onboarding); });
    centre.observe(notes::openSettingsRequested, this, [this](const QVariant& object, const QVariantMap& info) {
        onOpenSettingsRequested(object, info);
    });
    centre.observe(notes::openFolioRequested, this, [this](auto&&, auto&&) { m_folio.openPendingFolio(); });
    // The ProSelect import flow answers "importProSelectRequested" from the sidebar once it exists; until
    // then the request asks nothing and imports nothing.
}

void ContentView::onOpenSettingsRequested(const QVariant& object, const QVariantMap& userInfo) {
    SettingsTab tab = m_settingsTab;
    if (object.metaType() == QMetaType::fromType<SettingsTab>()) tab = object.value<SettingsTab>();
    std::optional<QString> scroll;
    const QVariant anchor = userInfo.value(QStringLiteral("scroll"));
    if (anchor.metaType() == QMetaType::fromType<QString>()) scroll = anchor.toString();
    openSettings(tab, scroll);
}

void ContentView::setSelection(AppSection section) {
    if (m_selection == section) return;
    m_selection = section;
    rebuildDetail();
    refreshSidebar();
}

void ContentView::chooseSection(AppSection section) {
    m_showingSettings = false;
    m_selection = section;
    rebuildDetail();
    refreshSidebar();
}

void ContentView::openSettings(SettingsTab tab, std::optional<QString> scroll) {
    m_settingsTab = tab;
    m_settingsScroll = std::move(scroll);
    m_showingSettings = true;
    rebuildDetail();
    refreshSidebar();
}

QString ContentView::settingsPageIdentity() const {
    return settingsTabTitle(m_settingsTab) + QLatin1Char('|') + m_settingsScroll.value_or(QString());
}

void ContentView::rebuildDetail() {
    const QString identity = m_showingSettings ? QStringLiteral("settings:") + settingsPageIdentity()
                                               : QStringLiteral("section:") + rawValue(m_selection);
    if (m_page && identity == m_pageIdentity) return;
    if (m_page) {
        // Deleted later because the switch may come from inside the old page's own handler; it leaves the
        // layout now so that the two pages never share the detail area, not even for one frame.
        m_page->hide();
        m_detail->layout()->removeWidget(m_page);
        m_page->deleteLater();
    }
    m_pageIdentity = identity;
    QWidget* page = nullptr;
    if (m_showingSettings) {
        // The settings window's page replaces this one when it lands.
        page = new TitledPage(QStringLiteral("Settings"), settingsTabTitle(m_settingsTab));
    } else if (pageFactory()) {
        page = pageFactory()(m_selection, m_store);
    }
    if (!page) page = new TitledPage(rawValue(m_selection));
    page->setParent(m_detail);
    m_detail->layout()->addWidget(page);
    m_page = page;
}

void ContentView::refreshSidebar() { m_sidebar->showState(m_selection, m_showingSettings, m_settingsTab); }

ui::Sheet* ContentView::sheet(ShellSheet which) const {
    const auto it = m_sheets.find(which);
    return it == m_sheets.end() ? nullptr : it->second.data();
}

void ContentView::showSheet(ShellSheet which) {
    if (m_sheetFlags[which]) return;
    m_sheetFlags[which] = true;
    auto* sheet = new ui::Sheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* page = new SheetPage(sheetTitle(which));
    sheet->setContent(page);
    connect(page, &SheetPage::done, sheet, &QDialog::accept);
    connect(sheet, &ui::Sheet::closed, this, [this, which] {
        if (which == ShellSheet::onboarding) preferences().setValue(QStringLiteral("vmv.onboarded"), true);
        m_sheetFlags[which] = false;
    });
    m_sheets[which] = sheet;
    sheet->present();
}

void ContentView::closeSheet(ShellSheet which) {
    if (ui::Sheet* s = sheet(which)) s->close();
    m_sheetFlags[which] = false;
}

}  // namespace corvane::app
