/*
 * Lays out the window's left column and turns clicks into signals, while the highlight is set from
 * outside through showState(). The constructor builds header, section rows and footer, then
 * connects the store's save signals to refreshSaveStatus(), which has saveStatusText() choose the
 * words and colours the footer's label to match. The footer's layout is kept so that
 * setUpdateBadge() can add a row to it later. The background is painted here, beneath the child
 * widgets.
 */
#include "app/shell/Sidebar.h"

#include "ui/BrandLogo.h"
#include "ui/Labels.h"
#include "app/shell/CustomerDisplayMenu.h"
#include "app/shell/SidebarControls.h"
#include "app/shell/SyncStatusButton.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Tokens.h"
#include "ui/account/SyncProgressRow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>

namespace corvane::app {

using namespace corvane::ui;

namespace {

/// The locale's short time format with seconds added after the minutes ("HH:mm" becomes "HH:mm:ss").
QString withSeconds(QString format) {
    // A format that already shows seconds is left as it is; otherwise "h:mm AP" becomes "h:mm:ss
    // AP". One without "mm" comes back unchanged.
    if (!format.contains(QLatin1Char('s'))) format.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    return format;
}

}  // namespace

SaveStatus saveStatusText(const std::optional<Date>& lastSavedAt, const std::optional<QString>& workingFilesFailure) {
    // The Folio file may be up to date, but the changes since are kept nowhere: never "Saved" then.
    if (workingFilesFailure)
        return {QStringLiteral("Save failed"),
                QStringLiteral("Your latest changes are not saved. ") + *workingFilesFailure + QLatin1Char('.'), true};
    // Checked only after the failure, so a Folio that was never saved and cannot be written reads
    // "Save failed" rather than "Not saved".
    if (!lastSavedAt) return {QStringLiteral("Not saved"), QStringLiteral("This Folio hasn't been saved yet")};
    // Converted to local time before it is split, so that the day and the hour both follow the
    // user's clock, also around midnight.
    const QDateTime when = lastSavedAt->toDateTime().toLocalTime();
    const QLocale locale;
    const QString help = QStringLiteral("Folio last saved at ") +
                         locale.toString(when.date(), QStringLiteral("d MMM yyyy")) + QLatin1Char(' ') +
                         locale.toString(when.time(), withSeconds(locale.timeFormat(QLocale::ShortFormat)));
    // The label leaves the seconds to the help text: a save at 14:05:09 reads "Saved: 14:05" where
    // the short format is HH:mm, and its tooltip ends in 14:05:09.
    return {QStringLiteral("Saved: ") + locale.toString(when.time(), QLocale::ShortFormat), help};
}

Sidebar::Sidebar(store::FolioDocument& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setFixedWidth(kWidth);
    // Qt does not clear the background first, so paintEvent() has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    auto* list = new QVBoxLayout;
    list->setContentsMargins(8, 0, 8, 0);
    list->setSpacing(2);
    // Creates one row per section and files it under that section in the map, which showState()
    // walks to move the highlight.
    for (AppSection section : ui::allSections) {
        auto* row = new SectionRow(sectionSymbol(section), rawValue(section), this);
        m_rows[section] = row;
        list->addWidget(row);
        connect(row, &QAbstractButton::clicked, this, [this, section] { Q_EMIT sectionChosen(section); });
    }
    column->addLayout(list);
    // Absorbs the spare height between the rows and the footer, holding the footer at the bottom.
    column->addStretch(1);
    column->addWidget(buildFooter());

    connect(&store, &store::FolioDocument::lastSavedAtChanged, this, &Sidebar::refreshSaveStatus);
    connect(&store, &store::FolioDocument::workingFilesFailureChanged, this, &Sidebar::refreshSaveStatus);
    // Fills the label at once instead of waiting for the first signal. It must come after
    // buildFooter(), which creates the label.
    refreshSaveStatus();
}

QWidget* Sidebar::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(14, 16, 14, 18);
    row->setSpacing(0);
    // The logo art fills 46 points of height; its lens tile sits inside that with some air around it.
    auto* logo = new ui::BrandLogo(36, header);
    // The two margins of the row plus the logo's height: 80 in all. Change it together with the
    // margins above.
    header->setMinimumHeight(16 + 46 + 18);
    row->addWidget(logo, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);
    return header;
}

QWidget* Sidebar::buildFooter() {
    auto* footer = new QWidget(this);
    auto* stack = new QVBoxLayout(footer);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    // Kept for setUpdateBadge(), which inserts its row into this layout after construction.
    m_footer = stack;
    auto* divider = new QFrame(footer);
    divider->setFixedHeight(1);
    // HexArgb keeps the separator's alpha, which the default colour name would drop. The colour is
    // read once, when the footer is built.
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(colors::separator().name(QColor::HexArgb)));
    stack->addWidget(divider);
    // The progress row and the sync button below share this one object, so both show the same
    // sync.
    auto* sync = services::sync::SettingsSync::of(m_store.catalogue());
    // A sync's files under way, with its Cancel, above the button that started it.
    auto* syncProgress = new QHBoxLayout;
    syncProgress->setContentsMargins(8, 4, 8, 0);
    syncProgress->addWidget(new ui::SyncProgressRow(sync, footer));
    stack->addLayout(syncProgress);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 0, 8, 6);
    bar->setSpacing(1);
    m_settings = new FooterIconButton(QStringLiteral("gearshape"), footer);
    m_settings->setToolTip(QStringLiteral("Settings"));
    m_feedback = new FooterIconButton(QStringLiteral("bubble.left"), footer);
    m_feedback->setToolTip(QStringLiteral("Send feedback"));
    connect(m_settings, &QAbstractButton::clicked, this, &Sidebar::settingsRequested);
    connect(m_feedback, &QAbstractButton::clicked, this, &Sidebar::feedbackRequested);
    m_displayMenu = new CustomerDisplayMenu(m_store, footer);
    // Starts empty; refreshSaveStatus() sets its text, tooltip and colour.
    m_saveStatus = makeLabel(QString(), textFont(TextStyle::Caption), colors::secondaryLabel(), footer);
    bar->addWidget(m_settings);
    bar->addWidget(m_feedback);
    m_syncButton = new SyncStatusButton(sync, footer, &m_store);
    bar->addWidget(m_syncButton);
    bar->addWidget(m_displayMenu);
    bar->addStretch(1);
    bar->addWidget(m_saveStatus);
    stack->addLayout(bar);
    return footer;
}

void Sidebar::setUpdateBadge(QWidget* badge) {
    // Inset 8 left and right and 6 above; the badge hides itself while there is no newer version
    // (a hidden badge leaves its row empty, and an empty row takes no room).
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 6, 8, 0);
    row->addWidget(badge);
    // Index 0 places the row above the divider. Inserting the layout also makes the badge a child
    // of the footer widget. A second call would add another row on top, not replace the first.
    m_footer->insertLayout(0, row);
}

void Sidebar::showState(AppSection selection, bool showingSettings, SettingsTab tab) {
    // Sets every row each time, so the previous highlight is cleared in the same pass; while the
    // settings show, no row is checked.
    for (auto& [section, row] : m_rows) row->setChecked(!showingSettings && section == selection);
    // The account tab leaves the gear unlit, so with that tab showing neither a section row nor
    // the gear is highlighted.
    m_settings->setLit(showingSettings && tab != SettingsTab::account);
}

void Sidebar::refreshSaveStatus() {
    const SaveStatus status = saveStatusText(m_store.lastSavedAt(), m_store.workingFilesFailure());
    m_saveStatus->setText(status.text);
    m_saveStatus->setToolTip(status.help);
    QPalette palette = m_saveStatus->palette();
    // Sets the colour in both cases, so the red of a failed save goes away once a later one
    // succeeds.
    palette.setColor(QPalette::WindowText, status.failed ? colors::red() : colors::secondaryLabel());
    m_saveStatus->setPalette(palette);
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The opaque base comes first, because the wash above it is translucent throughout.
    p.fillRect(rect(), colors::windowBackground());
    QLinearGradient wash(0, 0, 0, height());
    wash.setColorAt(0, colors::withOpacity(colors::brandCoral(), 0.1));
    // Most of the fade lies in the upper half: the opacity is about 0.06 a quarter of the way
    // down, 0.02 at the middle and nothing at the bottom.
    wash.setColorAt(0.5, colors::withOpacity(colors::brandCoral(), 0.02));
    wash.setColorAt(1, Qt::transparent);
    p.fillRect(rect(), wash);
    p.setPen(colors::separator());
    // Drawn last so that the wash does not tint it; the last pixel column is x = 199 at the fixed
    // width of 200.
    p.drawLine(width() - 1, 0, width() - 1, height());
}

}  // namespace corvane::app
