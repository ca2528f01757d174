/*
 * Shows how the settings sync stands and offers the operations on it. Free functions turn the
 * client's status and the held items into plain text, symbol and colour values, and SyncSection
 * puts those into its widgets. Three sources cause a redraw: the client's statusChanged, write
 * failures followed through the folio, and changes to the held items. Each redraw reads the
 * current state afresh, so the order in which they arrive does not matter. The buttons call the
 * sync client, the two forced directions only after the page has confirmed them.
 */
#include "settings/sections/SyncSection.h"

#include "settings/kit/SettingsPage.h"
#include "settings/kit/SettingsPageContext.h"
#include "model/RecycleBin.h"
#include "store/FolioActions.h"
#include "store/StudioCatalogue.h"
#include "store/core/SyncDiskFiles.h"
#include "ui/Button.h"
#include "ui/ElidedLabel.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"
#include "ui/account/SyncProgressRow.h"
#include "ui/account/SyncWaiting.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane::settings {

using services::sync::SyncStatus;

// The kind is looked up under the keys "frames" and "roomScenes", so the words are those the
// recycle bin uses. Two held frames and one held room give three entries, the room last; with
// nothing held the result is empty, which hides the whole block.
std::vector<WaitingItem> waitingItems(const store::HeldSyncItems& held) {
    std::vector<WaitingItem> items;
    for (const auto& entry : held.frames)
        items.push_back({entry.item.id, entry.item.name, recycleBin::itemKindLabel(QStringLiteral("frames"))});
    for (const auto& entry : held.rooms)
        items.push_back({entry.item.id, entry.item.name, recycleBin::itemKindLabel(QStringLiteral("roomScenes"))});
    return items;
}

// The order of the tests is the order of importance: an unsaved change here wins over waiting
// items, and those win over the plain status. Each helper returns a text only if its case applies,
// otherwise the next test runs. With one item waiting and unsavedHere true, the waiting text is
// thus reached only if syncStatusUnsaved returns nothing.
SyncStatusLine syncStatusLine(const SyncStatus& status, std::size_t waiting, bool unsavedHere) {
    if (std::optional<QString> unsaved = ui::syncStatusUnsaved(status, unsavedHere))
        return {std::move(*unsaved), QStringLiteral("exclamationmark.triangle"), ui::colors::orange()};
    if (std::optional<QString> withWaiting = ui::syncStatusWithWaiting(status, waiting))
        return {std::move(*withWaiting), QStringLiteral("icloud.and.arrow.down"), ui::colors::orange()};
    switch (status.kind) {
        case SyncStatus::Kind::synced:
            return {ui::syncEndedText(status), QStringLiteral("checkmark.icloud"), ui::colors::secondaryLabel()};
        case SyncStatus::Kind::error:
            return {status.message, QStringLiteral("exclamationmark.triangle"), ui::colors::orange()};
        case SyncStatus::Kind::syncing:
            // The empty symbol is a signal, not an omission: showStatus then hides the icon and
            // shows the spinner.
            return {QStringLiteral("Syncing\u2026"), QString(), ui::colors::secondaryLabel()};
        // Idle leaves the switch for the return below it, which also gives the function a result
        // for a value that matches no case.
        case SyncStatus::Kind::idle:
            break;
    }
    return {ui::syncEndedText(status), QStringLiteral("circle.dashed"), ui::colors::secondaryLabel()};
}

// The two numbers come from the store's own constants, so the text follows when those limits
// change. The first arg fills %1, the copies, and the second %2, the days; swapping the calls
// would swap the numbers.
QString syncHistoryNote() {
    return QStringLiteral(
               "Before a sync replaces settings here, it keeps them in the folder syncHistory of the data "
               "folder: the last %1 copies, and each copy a sync names as kept until the shared settings "
               "hold its values again, for at most %2 days.")
        .arg(store::kSyncHistoryOrdinaryCopies)
        .arg(store::kSyncHistoryKeptDays);
}

// The row builder handed to m_waitingRows captures this and calls waitingRow, so it may run only
// while the section exists. The page context is kept by reference and must outlive the section as
// well.
SyncSection::SyncSection(services::sync::SettingsSync* sync, SettingsPageContext& context, QWidget* parent)
    : QWidget(parent),
      m_sync(sync),
      m_context(context),
      m_waitingRows([this](const WaitingItem& item, std::size_t) { return waitingRow(item); }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const QFont caption = ui::textFont(ui::TextStyle::Caption);

    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    statusRow->addWidget(
        ui::makeLabel(QStringLiteral("Status"), ui::textFont(ui::TextStyle::Body), ui::colors::label()));
    statusRow->addStretch(1);
    // The icon and the spinner are both placed before the status text, and showStatus makes
    // exactly one of them visible.
    m_icon = new ui::SymbolIcon(QStringLiteral("circle.dashed"), 14, {}, this);
    m_spinner = new ui::ProgressSpinner(12, ui::colors::secondaryLabel(), this);
    m_status = ui::makeLabel({}, ui::textFont(ui::TextStyle::Body), ui::colors::secondaryLabel(), this);
    // A status that names a failing picture beside the items waiting runs longer than the row: it wraps instead of
    // widening the section.
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusRow->addWidget(m_icon);
    statusRow->addWidget(m_spinner);
    statusRow->addWidget(m_status);
    column->addLayout(statusRow);
    column->addWidget(new ui::SyncProgressRow(sync, this));

    m_waiting = new QWidget(this);
    auto* waiting = new QVBoxLayout(m_waiting);
    waiting->setContentsMargins(0, 0, 0, 0);
    waiting->setSpacing(6);
    auto* explained = ui::makeLabel(
        QStringLiteral("These mouldings and rooms are shared, but their pictures have not arrived yet. Each sync "
                       "asks for them again; until then they are left out of their lists here."),
        caption, ui::colors::secondaryLabel(), m_waiting);
    explained->setWordWrap(true);
    waiting->addWidget(explained);
    // The rows get a layout of their own inside the waiting block, so they can be replaced without
    // disturbing the explanation above them.
    m_waitingLayout = new QVBoxLayout;
    m_waitingLayout->setSpacing(4);
    waiting->addLayout(m_waitingLayout);
    column->addWidget(m_waiting);

    m_syncNow = new ui::Button(QStringLiteral("Sync Now"), ui::ButtonStyle::Bordered, ui::ControlSize::Regular, this);
    column->addWidget(m_syncNow, 0, Qt::AlignLeft);
    auto* shared = ui::makeLabel(
        QStringLiteral(
            "Pricing, frames, mounts, room images, tags, slideshow settings and other preferences are "
            "shared across every machine in the studio. Photos and per-client folios stay on this computer."),
        caption, ui::colors::secondaryLabel(), this);
    shared->setWordWrap(true);
    column->addWidget(shared);
    auto* history = ui::makeLabel(syncHistoryNote(), caption, ui::colors::secondaryLabel(), this);
    history->setWordWrap(true);
    column->addWidget(history);

    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    // HexArgb keeps the alpha of the separator colour; the default form of QColor::name drops it,
    // and a translucent line would turn opaque.
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(ui::colors::separator().name(QColor::HexArgb)));
    column->addWidget(divider);

    QFont semibold = ui::textFont(ui::TextStyle::Body);
    semibold.setWeight(QFont::DemiBold);
    column->addWidget(ui::makeLabel(QStringLiteral("Force sync direction"), semibold, ui::colors::label(), this));
    auto* forced = new QHBoxLayout;
    forced->setSpacing(8);
    m_upload = new ui::Button(QStringLiteral("Upload this computer \u2192 cloud"), ui::ButtonStyle::Bordered,
                              ui::ControlSize::Regular, this);
    m_upload->setSymbol(QStringLiteral("icloud.and.arrow.up"));
    m_download = new ui::Button(QStringLiteral("Download cloud \u2192 this computer"), ui::ButtonStyle::Bordered,
                                ui::ControlSize::Regular, this);
    m_download->setSymbol(QStringLiteral("icloud.and.arrow.down"));
    forced->addWidget(m_upload);
    forced->addWidget(m_download);
    forced->addStretch(1);
    column->addLayout(forced);
    auto* warning = ui::makeLabel(
        QStringLiteral(
            "Use these if a change isn't appearing. Upload makes THIS computer the master copy (overwrites the "
            "cloud). Download replaces this computer's settings with the cloud copy. Both ignore timestamps."),
        caption, ui::colors::secondaryLabel(), this);
    warning->setWordWrap(true);
    column->addWidget(warning);

    // m_sync is a QPointer and is tested at the click, because it is null without a client and
    // also becomes null if the client is destroyed while the section is open.
    connect(m_syncNow, &QAbstractButton::clicked, this, [this] {
        if (m_sync) m_sync->syncNow();
    });
    connect(m_upload, &QAbstractButton::clicked, this, [this] {
        // Without a page nobody can be asked, and that counts as a refusal: the cloud copy is
        // never overwritten unconfirmed. The client is tested after the answer, just before it is
        // used.
        if (!m_context.page ||
            !m_context.page->confirmContinue(
                QStringLiteral("Upload to cloud?"),
                QStringLiteral("This overwrites the studio's cloud settings with THIS computer's copy. "
                               "Other computers will pull this version.")))
            return;
        if (m_sync) m_sync->forcePush();
    });
    connect(m_download, &QAbstractButton::clicked, this, [this] {
        // The same rule as for the upload, since this direction discards local changes: no page or
        // no consent means no forcePull.
        if (!m_context.page ||
            !m_context.page->confirmContinue(
                QStringLiteral("Download from cloud?"),
                QStringLiteral(
                    "This replaces THIS computer's settings with the cloud copy. Any unsynced changes here are lost.")))
            return;
        if (m_sync) m_sync->forcePull();
    });
    // Connected only if there is a client to send the signal; the other two sources below are
    // followed in either case.
    if (m_sync) connect(m_sync, &services::sync::SettingsSync::statusChanged, this, &SyncSection::showStatus);
    // The status line also depends on globalsWriteFailure, so it is worked out again when write
    // failures are reported, even if the sync status stays the same.
    m_context.folio.followWriteFailures(this, [this] { showStatus(); });
    // Held items feed two places: the list of rows, and through their number the status line.
    // Updating only one would let the line and the list disagree.
    connect(&m_context.catalogue, &store::StudioCatalogue::heldSyncItemsChanged, this, [this] {
        showWaiting();
        showStatus();
    });
    // The connections report later changes only, so the present state is shown once here, after
    // all the widgets exist.
    showWaiting();
    showStatus();
}

// Reads the row's direct children in the order they were created, which matches left to right only
// because waitingRow creates its labels in that order. Keep the two in step when adding a label.
QStringList SyncSection::rowTexts(QWidget* row) {
    QStringList texts;
    for (const QLabel* label : row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // An elided label may display a shortened text, so its full text is taken; other labels
        // give their text as it is.
        const auto* elided = qobject_cast<const ui::ElidedLabel*>(label);
        texts.append(elided ? elided->fullText() : label->text());
    }
    return texts;
}

// Finds the button by type alone, which is enough while a waiting row holds a single ui::Button. A
// second one would make the result depend on child order; a row without one gives null.
ui::Button* SyncSection::removeButton(QWidget* row) { return row->findChild<ui::Button*>(); }

// Takes the items from the catalogue anew each time and hides the explanation along with the rows
// when there are none.
void SyncSection::showWaiting() {
    const std::vector<WaitingItem> items = waitingItems(m_context.catalogue.heldSyncItems());
    m_waiting->setVisible(!items.empty());
    m_waitingRows.show(*m_waitingLayout, items);
}

// The row is created without a parent and handed to m_waitingRows through the builder. Its Remove
// handler copies the id, because the item is only a reference and need not exist any more when the
// button is clicked.
QWidget* SyncSection::waitingRow(const WaitingItem& item) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* name = new ui::ElidedLabel(item.name, ui::TextStyle::Body, ui::colors::label(), row);
    // The fixed width makes the kinds line up from row to row however long the names are.
    name->setFixedWidth(200);
    layout->addWidget(name);
    const QFont captionFont = ui::textFont(ui::TextStyle::Caption);
    layout->addWidget(ui::makeLabel(item.kind, captionFont, ui::colors::secondaryLabel(), row));
    layout->addStretch(1);
    layout->addWidget(
        ui::makeLabel(QStringLiteral("waiting for its picture"), captionFont, ui::colors::secondaryLabel(), row));
    auto* remove = new ui::Button(QStringLiteral("Remove"), ui::ButtonStyle::Bordered, ui::ControlSize::Small, row);
    remove->setSymbol(QStringLiteral("trash"));
    remove->setDestructive(true);
    // A deletion as the item's own list would make: it syncs, and its record lands in the recycle bin.
    connect(remove, &QAbstractButton::clicked, this,
            [this, id = item.id] { m_context.catalogue.removeHeldSyncItem(id); });
    layout->addWidget(remove);
    return row;
}

// Without a client a default SyncStatus stands in, so waiting items and an unsaved change are
// still reported.
void SyncSection::showStatus() {
    const SyncStatusLine line =
        syncStatusLine(m_sync ? m_sync->status() : SyncStatus{}, m_context.catalogue.heldSyncItems().size(),
                       m_context.folio.globalsWriteFailure().has_value());
    m_status->setText(line.text);
    // The palette is copied, changed and set again, which recolours the text and leaves the
    // label's other colours alone. WindowText is the role a QLabel normally draws its text with.
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, line.color);
    m_status->setPalette(palette);
    m_icon->setVisible(!line.symbol.isEmpty());
    m_spinner->setVisible(line.symbol.isEmpty());
    // While the spinner is shown, the hidden icon keeps its last name and colour; it is given new
    // ones only when there is a symbol to draw.
    if (!line.symbol.isEmpty()) {
        m_icon->setName(line.symbol);
        m_icon->setColor(line.color);
    }
}

QWidget* syncSection(SettingsPageContext& context) {
    // The client is looked up from the catalogue, and the section accepts null if there is none.
    return new SyncSection(services::sync::SettingsSync::of(context.catalogue), context);
}

}  // namespace corvane::settings
