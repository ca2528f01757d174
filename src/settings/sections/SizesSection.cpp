/*
 * Builds the editors for the print and canvas size lists out of one class: the two entry functions
 * differ only in the pointer to the AppSettings list they pass. That pointer and a preset's id
 * travel together from SizesSection into each SizeRow, whose fields are bound to single members of
 * the record they name. Edits, additions and removals therefore go straight to the catalogue's
 * settings, and no preset is copied into a widget.
 */
#include "settings/sections/SizesSection.h"

#include "settings/fields/InchesField.h"
#include "settings/fields/NumberField.h"
#include "settings/kit/SettingsPageContext.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace corvane::settings {

namespace {

QLabel* secondaryText(const QString& text, ui::TextStyle style) {
    return ui::makeLabel(text, ui::textFont(style), ui::colors::secondaryLabel());
}

}  // namespace

// The fresh id is what tells two added sizes apart: pressing "Add size" twice gives two presets of
// 10, 8 and 0 that differ in nothing else, and rows find their record by id.
SizePreset newSizePreset() { return SizePreset{QUuid::createUuid(), 10, 8, 0}; }

QWidget* printSizesSection(SettingsPageContext& context) {
    return new SizesSection(context.catalogue, &AppSettings::printSizes);
}

QWidget* canvasSizesSection(SettingsPageContext& context) {
    return new SizesSection(context.catalogue, &AppSettings::canvasSizes);
}

// Each field gets its own binding on the same list and id, so changing the width addresses that
// one member and not the whole preset.
SizeRow::SizeRow(store::StudioCatalogue& catalogue, RecordList<SizePreset> list, const QUuid& id) {
    m_width =
        makeLengthField(catalogue, recordBinding(catalogue, list, id, &SizePreset::widthInches, store::pricingSettings),
                        QStringLiteral("W"));
    m_width->lineEdit()->setAccessibleName(QStringLiteral("Width"));
    m_height = makeLengthField(catalogue,
                               recordBinding(catalogue, list, id, &SizePreset::heightInches, store::pricingSettings),
                               QStringLiteral("H"));
    m_height->lineEdit()->setAccessibleName(QStringLiteral("Height"));
    m_price = new PriceField(recordBinding(catalogue, list, id, &SizePreset::price, store::pricingSettings),
                             QStringLiteral("0"), {});
    m_price->lineEdit()->setAccessibleName(QStringLiteral("Price"));
    m_delete = trashButton();
    // The list and the id are captured by value, but the catalogue by reference, so the catalogue
    // has to outlive the row.
    connect(m_delete, &QAbstractButton::clicked, this, [&catalogue, list, id] { removeRecords(catalogue, list, id); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_width);
    layout->addWidget(secondaryText(QStringLiteral("×"), ui::TextStyle::Body));
    layout->addWidget(m_height);
    layout->addStretch(1);
    layout->addWidget(secondaryText(QStringLiteral("Price"), ui::TextStyle::Caption));
    layout->addWidget(m_price);
    layout->addWidget(m_delete);
}

SizesSection::SizesSection(store::StudioCatalogue& catalogue, RecordList<SizePreset> list, QWidget* parent)
    // The hint says inches whatever the display unit: the sizes are kept in inches.
    : ListSection(catalogue, store::pricingSettings,
                  {QStringLiteral("Add standard sizes (inches) selectable in the Buy designer."),
                   {},
                   QStringLiteral("Add size"),
                   {}},
                  parent),
      m_list(list) {
    // Called here and not left to the base constructor: while the base is being built, virtual
    // calls do not reach this class's ids and makeRow, and m_list is not yet set.
    showList();
}

std::vector<QUuid> SizesSection::ids() const { return recordIds(m_catalogue.settings(), m_list); }

ListRow* SizesSection::makeRow(const QUuid& id) { return new SizeRow(m_catalogue, m_list, id); }

void SizesSection::add() { appendRecord(m_catalogue, m_list, newSizePreset()); }

}  // namespace corvane::settings
