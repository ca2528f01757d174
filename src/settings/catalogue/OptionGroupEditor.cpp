/*
 * Edits one option group through the two functions its host passes in: m_access.read gives the
 * group as stored and m_access.edit changes it. The handlers for title, chips, stars, prices and
 * new entries write to the store and leave showing the result to showStored, which runs on
 * pricingSettingsChanged. Changes made elsewhere therefore appear the same way. Prices are the
 * exception: their fields are bound to the store on their own in entryRow. m_rows holds the parts
 * of the rows now on screen and must match what m_entryRows last built.
 */
#include "settings/catalogue/OptionGroupEditor.h"

#include "model/AppSettings.h"
#include "platform/ShownText.h"
#include "platform/Text.h"
#include "settings/catalogue/CatalogueRules.h"
#include "settings/fields/NumberField.h"
#include "settings/kit/ListSection.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/FlowChips.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace corvane::settings {

namespace {

QLabel* optionCaption(const QString& text, const QColor& colour) {
    return ui::makeLabel(text, ui::textFont(ui::TextStyle::Caption), colour);
}

}  // namespace

OptionGroupEditor::OptionGroupEditor(store::StudioCatalogue& catalogue, OptionGroupAccess access,
                                     std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent),
      m_catalogue(catalogue),
      m_access(std::move(access)),
      m_entryRows([this](const QString& entry, std::size_t) { return entryRow(entry); }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    // The inner lambda holds the title by reference, so the access's edit has to run the change
    // before it returns. The same goes for the other edits in this class.
    m_title = textField(QStringLiteral("Option name"),
                        [this](const QString& title) { edit([&](AlbumOptionGroup& g) { g.title = title; }); });
    m_title->setMaximumWidth(200);
    titleRow->addWidget(m_title, 1);
    titleRow->addStretch(1);
    m_delete = trashButton();
    connect(m_delete, &QAbstractButton::clicked, this, std::move(onDelete));
    titleRow->addWidget(m_delete);
    column->addLayout(titleRow);

    // Chips, rows and footnote share one holder, so showStored can hide them together when the
    // group has no entries.
    m_entries = new QWidget;
    auto* entries = new QVBoxLayout(m_entries);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(8);
    m_chips = new ui::FlowChips(
        [this](const QString& entry) { edit([&](AlbumOptionGroup& g) { removeOptionEntry(g, entry); }); });
    entries->addWidget(m_chips);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 2, 0, 0);
    m_rowsLayout->setSpacing(4);
    entries->addLayout(m_rowsLayout);
    m_footnote = ui::makeLabel(QStringLiteral("★ = default"), ui::textFont(ui::TextStyle::Caption2),
                               ui::colors::secondaryLabel());
    entries->addWidget(m_footnote);
    column->addWidget(m_entries);

    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(6);
    m_newEntry = new QLineEdit;
    m_newEntry->setPlaceholderText(QStringLiteral("Add entry…"));
    m_newEntry->setMaximumWidth(160);
    m_add = new ui::Button(QStringLiteral("Add"), ui::ButtonStyle::Bordered, ui::ControlSize::Small);
    // Reads both m_newEntry and m_add, so both must exist before the first call below. Text of
    // only spaces and tabs counts as empty.
    const auto enableAdd = [this] { m_add->setEnabled(!platform::trimSpacesAndTabs(m_newEntry->text()).isEmpty()); };
    connect(m_newEntry, &QLineEdit::textChanged, this, enableAdd);
    connect(m_newEntry, &QLineEdit::returnPressed, this, &OptionGroupEditor::addEntry);
    connect(m_add, &QAbstractButton::clicked, this, &OptionGroupEditor::addEntry);
    // An empty field has sent no textChanged yet, so this call is what makes the button start
    // disabled.
    enableAdd();
    addRow->addWidget(m_newEntry, 1);
    addRow->addWidget(m_add);
    addRow->addStretch(1);
    column->addLayout(addRow);

    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &OptionGroupEditor::showStored);
    showStored();
}

void OptionGroupEditor::addEntry() {
    const std::optional<AlbumOptionGroup> group = m_access.read();
    if (!group) return;
    // The entry is tried on a copy: when addOptionEntry refuses it, neither the store nor the
    // typed text has changed.
    AlbumOptionGroup changed = *group;
    if (!addOptionEntry(changed, m_newEntry->text())) return;
    // The field empties first: the settings change that follows rebuilds the rows.
    m_newEntry->clear();
    // The whole copy replaces the stored group, so nothing may change that group between the read
    // above and this line.
    edit([&](AlbumOptionGroup& g) { g = changed; });
}

void OptionGroupEditor::showStored() {
    const std::optional<AlbumOptionGroup> group = m_access.read();
    // With the group gone there is nothing to show, and the card stays as it was.
    if (!group) return;
    showText(m_title, group->title);
    // Rows made again bring their own parts; the parts of the rows that go go with them, even when no row
    // replaces them.
    std::vector<OptionEntryRow> shown = std::exchange(m_rows, {});
    // While show() makes rows it calls entryRow, which appends to the m_rows just emptied. With
    // entries A and B on screen and C added, m_rows ends with three new rows and the two old ones
    // are dropped. When only a price or the default changed, it returns false and the old parts
    // are put back, so a price field in use is not replaced.
    if (m_entryRows.show(*m_rowsLayout, group->entries)) {
        m_chips->setItems(group->entries);
        m_entries->setVisible(!group->entries.empty());
    } else {
        m_rows = std::move(shown);
    }
    const QString symbol = currencySymbolOf(m_catalogue.settings().currencyCode);
    // Done on every run, because the currency can change while the entries stay the same, and new
    // rows arrive with an empty caption.
    for (OptionEntryRow& row : m_rows) row.currency->setText(QStringLiteral("+ ") + symbol);
    showDefault(*group);
}

// Called through m_entryRows, not directly. The star's symbol and the currency stay blank here;
// showStored fills them in right after. The handlers copy the entry's text and use it as the key,
// so they do not depend on the row's position.
QWidget* OptionGroupEditor::entryRow(const QString& entry) {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    OptionEntryRow row;
    row.entry = entry;
    row.star = new ui::Button({}, ui::ButtonStyle::Plain, ui::ControlSize::Small);
    connect(row.star, &QAbstractButton::clicked, this,
            [this, entry] { edit([&](AlbumOptionGroup& g) { toggleDefaultEntry(g, entry); }); });
    row.text = optionCaption({}, ui::colors::label());
    row.text->setFixedWidth(150);
    // Elided to the same 150 as the label's width; cutting the middle keeps the start and end
    // readable, and the tooltip carries the full entry.
    row.text->setText(platform::elidedText(row.text->fontMetrics(), entry, Qt::ElideMiddle, 150));
    row.text->setTextFormat(Qt::PlainText);
    row.text->setToolTip(entry);
    row.currency = optionCaption({}, ui::colors::secondaryLabel());
    // The price is looked up in the store whenever the binding is read, with 0 when the group is
    // gone. showStored therefore sets no price itself.
    ValueBinding price{
        [this, entry] {
            const auto stored = m_access.read();
            return stored ? stored->price(entry) : 0.0;
        },
        [this, entry](double value) { edit([&](AlbumOptionGroup& g) { setOptionEntryPrice(g, entry, value); }); },
        followSettings(m_catalogue, store::pricingSettings)};
    row.price = new PriceField(std::move(price), QStringLiteral("0"), {});
    row.price->lineEdit()->setFixedWidth(64);
    row.price->lineEdit()->setAccessibleName(QStringLiteral("Price of ") + entry);
    line->addWidget(row.star);
    line->addWidget(row.text);
    line->addWidget(row.currency);
    line->addWidget(row.price);
    line->addStretch(1);
    // These are bare pointers to widgets that belong to the holder, so a row in m_rows must not be
    // used after its holder is deleted.
    m_rows.push_back(row);
    return holder;
}

// Compares by text: with the default "Oak", the "Oak" row gets the filled star and the others the
// outline. A default that matches no row leaves every star outlined.
void OptionGroupEditor::showDefault(const AlbumOptionGroup& group) {
    for (OptionEntryRow& row : m_rows) {
        const bool isDefault = row.entry == group.defaultEntry;
        row.star->setSymbol(isDefault ? QStringLiteral("star.fill") : QStringLiteral("star"));
        row.star->setTint(isDefault ? ui::colors::accent() : ui::colors::secondaryLabel());
        row.star->setToolTip(isDefault ? QStringLiteral("Pre-selected by default in Buy — click to clear")
                                       : QStringLiteral("Pre-select this entry by default in Buy"));
        // The star has no text of its own, so screen readers get the tooltip's words.
        row.star->setAccessibleName(row.star->toolTip());
    }
}

// Paints the card's faint rounded background; the child widgets draw over it, and the layout's
// margin of 10 keeps them clear of the corners.
void OptionGroupEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::colors::withOpacity(ui::colors::secondaryLabel(), 0.06));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

}  // namespace corvane::settings
