/*
 * Shows the catalogue's recycle bin as a list of rows with a way to restore each item or empty the
 * lot. The constructor builds two alternatives, a caption for an empty bin and a block with the
 * rows and the empty button, and showBin picks between them from a fresh read of the bin. Clicks
 * go straight to the catalogue and do not touch the rows; these change only when a catalogue
 * signal runs showBin again. The question before emptying comes in as a callback, so the widget
 * itself knows nothing of the page.
 */
#include "settings/sections/RecycleBinSection.h"

#include "platform/Format.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPage.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/ElidedLabel.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace corvane::settings {

namespace {

// Each row has its own layout, so only this fixed width lines the kinds up: with no margins and a
// spacing of 10, every kind starts 230 in from the row's edge.
constexpr int titleWidth = 220;

QString deletedAtText(const SyncTombstone& tombstone) {
    return QLocale().toString(tombstone.deletedAt.toDateTime().toLocalTime(), QLocale::ShortFormat);
}

}  // namespace

QString recycleBinTitle(const SyncTombstone& tombstone) {
    return tombstone.name.isEmpty() ? tombstone.itemKindLabel() : tombstone.name;
}

QString emptyRecycleBinMessage(std::int64_t count) {
    return QStringLiteral("The ") + platform::format::lld(count) + QStringLiteral(" item") +
           (count == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" can no longer be restored. Deletions still hold on every computer.");
}

QWidget* recycleBinSection(SettingsPageContext& context) {
    SettingsPage* page = context.page;
    // The callback captures the page pointer and not `context`, so it doesn't refer to the context
    // once this function has returned.
    return new RecycleBinSection(context.catalogue, [page](const QString& title, const QString& message) {
        return page->confirmContinue(title, message);
    });
}

RecycleBinSection::RecycleBinSection(store::StudioCatalogue& catalogue, Confirm confirm, QWidget* parent)
    : QWidget(parent),
      m_catalogue(catalogue),
      m_confirm(std::move(confirm)),
      m_binRows([this](const SyncTombstone& tombstone, std::size_t) { return binRow(tombstone); }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_emptyCaption =
        helpText(QStringLiteral("Deleted rooms, frames, layouts, tags and other library items land here and can be "
                                "restored. The bin syncs across your computers."));
    column->addWidget(m_emptyCaption);

    m_binned = new QWidget;
    auto* binned = new QVBoxLayout(m_binned);
    binned->setContentsMargins(0, 0, 0, 0);
    // The rows get a layout of their own, so that rows() and showBin deal with rows alone and
    // never meet the caption and button below them.
    m_rowsLayout = new QVBoxLayout;
    binned->addLayout(m_rowsLayout);
    binned->addWidget(helpText(
        QStringLiteral("Restored rooms and frames re-download their image from sync if it's not on this computer.")));
    m_emptyBin = new ui::Button(QStringLiteral("Empty Recycle Bin"));
    m_emptyBin->setSymbol(QStringLiteral("trash.slash"));
    m_emptyBin->setDestructive(true);
    connect(m_emptyBin, &QAbstractButton::clicked, this, &RecycleBinSection::confirmEmptyRecycleBin);
    binned->addWidget(m_emptyBin, 0, Qt::AlignLeft);
    column->addWidget(m_binned);

    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &RecycleBinSection::showBin);
    // Must come after the widgets above are built: showBin uses the caption, the block and the
    // rows' layout without checking them.
    showBin();
}

QList<QWidget*> RecycleBinSection::rows() const {
    QList<QWidget*> rows;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (QWidget* row = m_rowsLayout->itemAt(i)->widget()) rows.append(row);
    return rows;
}

// Finds the button by type, which works because binRow puts a single ui::Button in a row; a second
// one would make the result ambiguous.
ui::Button* RecycleBinSection::restoreButton(QWidget* row) { return row->findChild<ui::Button*>(); }

QStringList RecycleBinSection::rowTexts(QWidget* row) {
    QStringList texts;
    // Children come in the order they were created, which in binRow is also left to right. Looking
    // at direct children only keeps out labels nested inside other controls.
    for (const QLabel* label : row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const auto* elided = qobject_cast<const ui::ElidedLabel*>(label);
        texts.append(elided ? elided->fullText() : label->text());
    }
    return texts;
}

void RecycleBinSection::confirmEmptyRecycleBin() {
    const auto count = std::int64_t(m_catalogue.recycleBin().size());
    if (m_confirm(QStringLiteral("Empty the recycle bin?"), emptyRecycleBinMessage(count)))
        m_catalogue.emptyRecycleBin();
}

void RecycleBinSection::showBin() {
    const std::vector<SyncTombstone> bin = m_catalogue.recycleBin();
    m_emptyCaption->setVisible(bin.empty());
    m_binned->setVisible(!bin.empty());
    // Caption, block and rows all follow the same copy of the bin, so they can't disagree about
    // whether it is empty.
    m_binRows.show(*m_rowsLayout, bin);
}

QWidget* RecycleBinSection::binRow(const SyncTombstone& tombstone) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* title = new ui::ElidedLabel(recycleBinTitle(tombstone), ui::TextStyle::Body, ui::colors::label(), row);
    title->setFixedWidth(titleWidth);
    layout->addWidget(title);
    const QFont captionFont = ui::textFont(ui::TextStyle::Caption);
    layout->addWidget(ui::makeLabel(tombstone.itemKindLabel(), captionFont, ui::colors::secondaryLabel(), row));
    layout->addStretch(1);
    layout->addWidget(ui::makeLabel(deletedAtText(tombstone), captionFont, ui::colors::secondaryLabel(), row));
    auto* restore = new ui::Button(QStringLiteral("Restore"), ui::ButtonStyle::Bordered, ui::ControlSize::Small, row);
    restore->setEnabled(tombstone.payload.has_value());
    // Captures the tombstone by value: the reference points into showBin's local vector, which is
    // gone long before the click.
    connect(restore, &QAbstractButton::clicked, this, [this, tombstone] { m_catalogue.restoreDeletedItem(tombstone); });
    layout->addWidget(restore);
    return row;
}

}  // namespace corvane::settings
