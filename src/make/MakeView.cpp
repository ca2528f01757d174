#include "make/MakeView.h"

#include "make/FilesTab.h"
#include "make/MakeControls.h"
#include "make/export/SlideshowExporter.h"
#include "platform/Prompter.h"
#include "store/FolioActions.h"
#include "store/StudioCatalogue.h"
#include "ui/ToggleTransition.h"
#include "ui/Card.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

namespace corvane::make {

namespace {
constexpr int kColumnWidth = 760;

ui::CardStyle stepCardStyle() {
    ui::CardStyle style;
    style.cornerRadius = 16;
    style.padding = 18;
    style.border = ui::colors::withOpacity(ui::colors::label(), 0.06);
    style.shadow = ui::Shadow{QColor(0, 0, 0, 15), 10, QPointF(0, 4)};
    return style;
}
}  // namespace

MakeView::MakeView(const store::PhotoLibrary& photos, const store::OrderBook& orders, store::StudioCatalogue& catalogue,
                   store::FolioActions& folio, platform::Prompter& prompter, std::vector<MakeTab> tabs,
                   VideoExportPanel::Hooks videoHooks, QWidget* parent)
    : QWidget(parent),
      m_folio(folio),
      m_prompter(prompter),
      m_tabs(std::move(tabs)),
      m_tab(m_tabs.empty() ? MakeTab::slideshow : m_tabs.front()),
      m_exporter(new SlideshowExporter(this)) {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* canvas = new QWidget;
    canvas->setAutoFillBackground(false);
    auto* centring = new QHBoxLayout(canvas);
    centring->setContentsMargins(28, 26, 28, 26);
    auto* columnWidget = new QWidget;
    columnWidget->setMaximumWidth(kColumnWidth);
    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    centring->addStretch(0);
    centring->addWidget(columnWidget, 1);
    centring->addStretch(0);
    scroll->setWidget(canvas);
    // The detail area's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);

    column->addWidget(buildHeader());
    column->addWidget(buildTabBar());
    m_stack = new QStackedWidget;
    if (!videoHooks.report) videoHooks.report = [this](const QString& message) { showResult(message); };
    FilesTab::Hooks filesHooks;
    filesHooks.card = [this](int step, const QString& symbol, const QString& title, QWidget* body) {
        return buildCard(step, symbol, title, body);
    };
    filesHooks.report = [this](const QString& message, platform::PromptStyle style) { showResult(message, style); };
    filesHooks.run.reveal = videoHooks.reveal;
    m_videoPanel = new VideoExportPanel(photos, orders, catalogue, *m_exporter, m_selection, std::move(videoHooks));
    for (MakeTab tab : m_tabs) {
        QWidget* page = nullptr;
        if (tab == MakeTab::slideshow)
            page = buildCard(std::nullopt, tabSymbol(tab), QStringLiteral("Export slideshow video"), m_videoPanel);
        if (tab == MakeTab::files)
            page = m_filesTab = new FilesTab(photos, orders, catalogue, folio, std::move(filesHooks));
        if (!page) continue;
        m_pages[tab] = page;
        m_stack->addWidget(page);
        m_pageFades[tab] = new ui::ToggleTransition(page);
    }
    column->addWidget(m_stack);
    column->addStretch(1);

    // Settings edited on this screen belong to the sale being made as well: the Folio is marked changed and
    // saved soon with them.
    connect(&catalogue, &store::StudioCatalogue::settingsChanged, this, [this] {
        if (isVisible()) m_folio.folioChanged();
    });
    setMakeTab(m_tab);
}

MakeView::~MakeView() = default;

QWidget* MakeView::buildHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 2);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    auto* title = ui::makeLabel(QStringLiteral("Make<span style=\"color:%1\">.</span>").arg(coral().name()),
                                ui::systemFont(36, QFont::Bold), ui::colors::label());
    title->setTextFormat(Qt::RichText);
    texts->addWidget(title);
    m_description = ui::makeLabel({}, ui::textFont(ui::TextStyle::Callout), ui::colors::secondaryLabel());
    texts->addWidget(m_description);
    row->addLayout(texts);
    row->addStretch(1);
    m_tile = new IconTile;
    row->addWidget(m_tile);
    return header;
}

QWidget* MakeView::buildTabBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 2);
    row->setSpacing(8);
    for (MakeTab tab : m_tabs) {
        auto* pill = new TabPill(tabSymbol(tab), tabTitle(tab));
        connect(pill, &QAbstractButton::clicked, this, [this, tab] { setMakeTab(tab, m_tab != tab); });
        m_pills[tab] = pill;
        row->addWidget(pill);
    }
    row->addStretch(1);
    return bar;
}

QWidget* MakeView::buildCard(std::optional<int> step, const QString& symbol, const QString& title, QWidget* body) {
    auto* card = new ui::Card(stepCardStyle());
    card->body()->setSpacing(14);
    card->body()->addLayout(stepHeader(step, symbol, title));
    card->body()->addWidget(body);
    return card;
}

TabPill* MakeView::tabPill(MakeTab tab) const {
    const auto found = m_pills.find(tab);
    return found == m_pills.end() ? nullptr : found->second;
}

QWidget* MakeView::page(MakeTab tab) const {
    const auto found = m_pages.find(tab);
    return found == m_pages.end() ? nullptr : found->second;
}

void MakeView::setMakeTab(MakeTab tab, bool animated) {
    m_tab = tab;
    m_description->setText(tabDescription(tab));
    m_tile->setSymbol(tabSymbol(tab));
    for (auto& [which, pill] : m_pills) pill->setChecked(which == tab);
    // A page still fading in when another is chosen stops, so that it does not show itself over the new one.
    for (auto& [which, fade] : m_pageFades)
        if (which != tab && fade->isRunning()) fade->setShown(false, false);
    if (const auto page = m_pages.find(tab); page != m_pages.end()) m_stack->setCurrentWidget(page->second);
    if (const auto fade = m_pageFades.find(tab); animated && fade != m_pageFades.end()) fade->second->animateIn();
}

void MakeView::showResult(const QString& message, platform::PromptStyle style) {
    m_resultMessage = message;
    m_resultStyle = style;
    // Shown from the event loop, so that whoever reports (a finished job) is not held by the alert.
    QTimer::singleShot(0, this, [this] {
        if (!m_resultMessage) return;
        m_prompter.inform(QStringLiteral("Make"), *m_resultMessage, m_resultStyle);
        m_resultMessage.reset();
    });
}

}  // namespace corvane::make
