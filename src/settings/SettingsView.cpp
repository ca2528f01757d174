#include "settings/SettingsView.h"

#include "platform/Preferences.h"
#include "settings/kit/PageScroll.h"
#include "settings/kit/SectionCard.h"
#include "store/FolioActions.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/KeepPlace.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"
#include "ui/WheelScrollsPage.h"
#include "ui/account/AccountControls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QHideEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::settings {

namespace {

constexpr int kColumnWidth = 820;
/// The gap between the groups of a tab.
constexpr int kSpacerHeight = 12;
/// How long after the page appears the requested section is scrolled to: time for it to be laid out.
constexpr int kScrollDelayMs = 50;
constexpr int kScrollDurationMs = 250;

const QString kFlagPrefix = QStringLiteral("vmv.exp.");

/// Around the column of sections, without any room made above or below them.
constexpr QMargins kCanvasMargins(28, 12, 28, 28);

}  // namespace

SettingsView::SettingsView(SettingsPageContext context, SettingsTab tab, std::optional<QString> scrollTo,
                           std::vector<SettingsSection> sections, QWidget* parent)
    : SettingsPage(std::move(context), parent),
      m_sections(std::move(sections)),
      m_flags(this->context().preferences, m_sections),
      m_tab(tab),
      m_scrollTo(std::move(scrollTo)),
      m_seenSettings(this->context().catalogue.settings()) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildHeader());
    outer->addWidget(new ui::Divider(Qt::Horizontal, this));

    m_scroll = new PageScroll(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The detail area's own background shows through.
    m_scroll->viewport()->setAutoFillBackground(false);
    // The scroll bar's width is the page's always: the cards stand in the same place whether the page is long
    // enough to scroll or not.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The wheel scrolls the page over the sliders and drop-downs it passes, changing only one clicked first.
    new ui::WheelScrollsPage(m_scroll);
    auto* canvas = new QWidget;
    auto* centring = new QHBoxLayout(canvas);
    centring->setContentsMargins(kCanvasMargins);
    m_canvasLayout = centring;
    auto* columnWidget = new QWidget;
    columnWidget->setMaximumWidth(kColumnWidth);
    m_column = new QVBoxLayout(columnWidget);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    centring->addWidget(columnWidget, 1);
    m_scroll->setWidget(canvas);

    outer->addWidget(m_scroll, 1);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &SettingsView::releaseRoom);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::actionTriggered, this, &SettingsView::followScrollAction);
    // Told before the bar bounds its value to the new range: a page that got shorter under the view holds it.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &SettingsView::holdView);
    m_scrollAnimation = new QPropertyAnimation(m_scroll->verticalScrollBar(), "value", this);
    m_scrollAnimation->setDuration(kScrollDurationMs);
    m_scrollAnimation->setEasingCurve(QEasingCurve::InOutQuad);

    buildTabSections();

    store::StudioCatalogue& catalogue = this->context().catalogue;
    connect(&catalogue, &store::StudioCatalogue::settingsChanged, this, &SettingsView::followSettings);
    connect(&catalogue, &store::StudioCatalogue::framesChanged, this, &SettingsView::refreshCounts);
    connect(&catalogue, &store::StudioCatalogue::customLayoutsChanged, this, &SettingsView::refreshCounts);
    // Every page shows the same flags, whoever changed them.
    connect(&this->context().preferences.changes(), &platform::PreferenceChanges::changed, this,
            &SettingsView::followFlag);
}

QWidget* SettingsView::buildHeader() {
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(32, 24, 32, 14);
    column->setSpacing(14);
    auto* title = ui::makeLabel(QStringLiteral("Settings"), ui::textFont(ui::TextStyle::LargeTitle, QFont::Bold),
                                ui::colors::label(), header);
    title->setObjectName(QStringLiteral("pageTitle"));
    column->addWidget(title);

    QStringList titles;
    for (SettingsTab each : ui::allSettingsTabs) titles << ui::settingsTabTitle(each);
    m_tabControl = new ui::SegmentedControl(titles, header);
    m_tabControl->setAccessibleName(QStringLiteral("Settings tab"));
    m_tabControl->setCurrentIndex(int(m_tab));
    connect(m_tabControl, &ui::SegmentedControl::activated, this,
            [this](int index) { setTab(ui::allSettingsTabs[index]); });
    column->addWidget(m_tabControl, 0, Qt::AlignHCenter);
    return header;
}

SectionCard* SettingsView::card(const QString& key) const {
    for (SectionCard* card : m_cards)
        if (card->section().key == key) return card;
    return nullptr;
}

void SettingsView::setTab(SettingsTab tab) {
    if (tab == m_tab) return;
    Q_EMIT sectionsLeaving();
    m_tab = tab;
    m_tabControl->setCurrentIndex(int(tab));
    m_scrollAnimation->stop();
    buildTabSections();
    m_flags.applyTabRule(tab);
    setRoom(0, 0);
    m_scroll->verticalScrollBar()->setValue(0);
}

void SettingsView::buildTabSections() {
    for (SectionCard* card : m_cards) delete card;
    for (QWidget* spacer : m_spacers) delete spacer;
    m_cards.clear();
    m_spacers.clear();
    QWidget* columnWidget = m_column->parentWidget();
    std::optional<int> lastGroup;
    for (const SettingsSection* section : shownSections(m_sections, m_tab)) {
        // A gap between groups, only where both sides show a section.
        if (lastGroup && *lastGroup != section->group) {
            auto* spacer = new QWidget(columnWidget);
            spacer->setFixedHeight(kSpacerHeight);
            m_column->insertWidget(m_column->count() - 1, spacer);
            m_spacers.push_back(spacer);
        }
        lastGroup = section->group;
        auto* card = new SectionCard(*section, context(), columnWidget);
        card->setExpanded(m_flags.isExpanded(section->key));
        // Other sections close as this one opens: the header clicked stays under the pointer.
        connect(card->header(), &QAbstractButton::clicked, this,
                [this, card, key = section->key] { keepInPlace(card->header(), [&] { m_flags.toggle(key); }); });
        m_column->insertWidget(m_column->count() - 1, card);
        m_cards.push_back(card);
    }
}

void SettingsView::followFlag(const QString& preferenceKey) {
    if (!preferenceKey.startsWith(kFlagPrefix)) return;
    const QString key = preferenceKey.mid(kFlagPrefix.size());
    if (SectionCard* shown = card(key)) shown->setExpanded(m_flags.isExpanded(key));
}

void SettingsView::followSettings() {
    refreshCounts();
    // The catalogue announces every assignment; only a real change is saved.
    if (context().catalogue.settings() == m_seenSettings) return;
    m_seenSettings = context().catalogue.settings();
    if (m_onScreen) context().folio.scheduleSave();
}

void SettingsView::refreshCounts() {
    for (SectionCard* card : m_cards) card->refreshCount();
}

void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    m_onScreen = true;
    // Laid out whole before its first painting: the sections and the scroll bar's range as they will stand.
    settleLayout();
    if (!std::exchange(m_appeared, true)) applyScrollRequest();
}

void SettingsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_onScreen) return;
    m_onScreen = false;
    leave();
}

void SettingsView::leave() {
    Q_EMIT sectionsLeaving();
    context().folio.flushPendingSave();
}

void SettingsView::keepInPlace(QWidget* anchor, const std::function<void()>& change) {
    m_scrollAnimation->stop();
    const QScopedValueRollback fitting(m_fittingRoom, true);
    const QWidget* viewport = m_scroll->viewport();
    const int before = anchor->mapTo(viewport, QPoint(0, 0)).y();
    change();
    setRoom(0, 0);
    settleLayout();
    // Where the page must stand for the anchor to stay put; above its top or past its end, the room it needs.
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int wanted = anchor->mapTo(m_scroll->widget(), QPoint(0, 0)).y() - before;
    const int above = std::max(0, -wanted);
    const int value = std::max(0, wanted);
    // Below: enough to scroll to `value`, and while there is room above, to scroll that away.
    const int below = std::max(0, value + viewport->height() - sectionsHeight());
    setRoom(above, below);
    settleLayout();
    bar->setValue(value);
    m_roomAnchor = (above > 0 || below > 0) ? anchor : nullptr;
    // Where the pointer goes is told by the widgets it enters and leaves, the anchor's included; the widgets that
    // came and went under it during the change may have been told otherwise, so each time the pointer's own place
    // is what counts.
    if (m_roomAnchor) qApp->installEventFilter(this);
}

void SettingsView::setRoom(int above, int below) {
    if (above == 0 && below == 0 && m_roomAnchor) {
        qApp->removeEventFilter(this);
        m_roomAnchor = nullptr;
    }
    if (above == m_roomAbove && below == m_roomBelow) return;
    m_roomAbove = above;
    m_roomBelow = below;
    m_canvasLayout->setContentsMargins(kCanvasMargins + QMargins(0, above, 0, below));
}

bool SettingsView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Enter || type == QEvent::Leave) && m_roomAnchor && !m_fittingRoom) {
        const QWidget* anchor = m_roomAnchor;
        if (!anchor->isVisible() || !anchor->rect().contains(anchor->mapFromGlobal(QCursor::pos()))) dropRoom();
    }
    return SettingsPage::eventFilter(watched, event);
}

void SettingsView::holdView() {
    QScrollBar* bar = m_scroll->verticalScrollBar();
    if (m_fittingRoom || bar->value() <= bar->maximum()) return;
    const QScopedValueRollback fitting(m_fittingRoom, true);
    // The page fits itself again at once, with the room below that keeps the value the bar still holds.
    setRoom(m_roomAbove, m_roomBelow + bar->value() - bar->maximum());
    settleLayout();
}

void SettingsView::dropRoom() {
    if (m_fittingRoom || (m_roomAbove == 0 && m_roomBelow == 0)) return;
    const QScopedValueRollback fitting(m_fittingRoom, true);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int value = std::max(0, bar->value() - m_roomAbove);
    setRoom(0, 0);
    settleLayout();
    bar->setValue(value);
}

void SettingsView::followScrollAction() {
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    if (bar->sliderPosition() == bar->value()) dropRoom();
}

void SettingsView::releaseRoom() {
    if (m_fittingRoom || (m_roomAbove == 0 && m_roomBelow == 0)) return;
    const QScopedValueRollback fitting(m_fittingRoom, true);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // The room above that has left the view goes, and the view with it: nothing on screen moves.
    const int passed = std::min(m_roomAbove, bar->value());
    const int value = bar->value() - passed;
    const int below = std::min(m_roomBelow, std::max(0, value + m_scroll->viewport()->height() - sectionsHeight()));
    if (passed == 0 && below == m_roomBelow) return;
    setRoom(m_roomAbove - passed, below);
    settleLayout();
    bar->setValue(value);
}

int SettingsView::sectionsHeight() const {
    const int width = m_scroll->viewport()->width();
    const int height = m_canvasLayout->hasHeightForWidth() ? m_canvasLayout->totalHeightForWidth(width)
                                                           : m_canvasLayout->totalMinimumSize().height();
    return height - m_roomAbove - m_roomBelow;
}

void SettingsView::settleLayout() {
    // A section's new height reaches the column, the page and the scroll bar's range one layout request after
    // another, each posted by the one before: all of them now, not on the loop's next turns.
    ui::settleLayoutsNow();
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_scroll, &request);
}

void SettingsView::applyScrollRequest() {
    m_flags.applyTabRule(m_tab);
    if (!m_scrollTo) return;
    m_flags.openAnchor(*m_scrollTo);
    QTimer::singleShot(kScrollDelayMs, this, [this, anchor = *m_scrollTo] { scrollToSection(anchor); });
}

void SettingsView::scrollToSection(const QString& anchor) {
    const auto target = std::find_if(m_cards.begin(), m_cards.end(),
                                     [&anchor](SectionCard* card) { return card->section().anchor == anchor; });
    if (target == m_cards.end()) return;
    // Laid out now, so the section's place includes its newly opened content above and around it.
    settleLayout();
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int top = (*target)->mapTo(m_scroll->widget(), QPoint(0, 0)).y();
    m_scrollAnimation->stop();
    m_scrollAnimation->setStartValue(bar->value());
    m_scrollAnimation->setEndValue(std::clamp(top, bar->minimum(), bar->maximum()));
    m_scrollAnimation->start();
}

}  // namespace corvane::settings
