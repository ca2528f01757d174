/*
 * Lets the user edit the list of preset packages, one row per record, directly in the catalogue's
 * settings. A row holds the record's id, not a pointer to it, and looks the record up for each
 * edit, removal or redisplay, so it doesn't depend on the record's position in the list. Edits go
 * to the settings, and showStored brings the stored name and currency back into the row. The
 * generic list section supplies the rest from the member pointer, the factory function and the
 * texts passed to it.
 */
#include "settings/sections/CollectionsSection.h"

#include "settings/fields/NumberField.h"
#include "settings/kit/SettingsPageContext.h"
#include "ui/Button.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace corvane::settings {

namespace {

// A pointer to the member that holds the list; the find, edit and remove helpers take it to know
// which list of the settings to work on.
constexpr RecordList<CollectionPreset> collections = &AppSettings::collections;

}  // namespace

// Each call makes a fresh id, so two collections added in a row stay distinct although their name
// and price are the same.
CollectionPreset newCollection() { return {QUuid::createUuid(), QStringLiteral("New collection"), 0}; }

QWidget* collectionsSection(SettingsPageContext& context) { return new CollectionsSection(context.catalogue); }

CollectionRow::CollectionRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent)
    : ListRow(parent), m_catalogue(catalogue), m_id(id) {
    m_name = textField(QStringLiteral("Name"), [this](const QString& name) {
        editRecord<CollectionPreset>(m_catalogue, collections, m_id, [&](CollectionPreset& c) { c.name = name; });
    });
    // The price is followed by the currency code, which the row shows again on every change of the settings.
    m_price =
        new PriceField(recordBinding(catalogue, collections, id, &CollectionPreset::price, store::pricingSettings),
                       QStringLiteral("Price"), catalogue.settings().currencyCode);
    m_delete = trashButton();
    connect(m_delete, &QAbstractButton::clicked, this, [this] { removeRecords(m_catalogue, collections, m_id); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The stretch factor gives all spare width to the name; the price and the delete button keep
    // their own widths.
    layout->addWidget(m_name, 1);
    layout->addWidget(m_price);
    layout->addWidget(m_delete);
}

// The amount isn't set here because the price field has its own binding to the record. If the
// record is gone, the lookup gives null and the name is left as it stands; the currency code comes
// from the settings as a whole and needs no record.
void CollectionRow::showStored() {
    if (const CollectionPreset* collection = findRecord(m_catalogue.settings(), collections, m_id))
        showText(m_name, collection->name);
    m_price->setUnitLabel(m_catalogue.settings().currencyCode);
}

// Of the four texts, the third labels the add button; the second and fourth are left empty here.
CollectionsSection::CollectionsSection(store::StudioCatalogue& catalogue, QWidget* parent)
    : RecordListSection(catalogue, store::pricingSettings, collections, newCollection,
                        {QStringLiteral("Add preset collections/packages with a price; choose them in the cart."),
                         {},
                         QStringLiteral("Add Collection"),
                         {}},
                        parent) {}

}  // namespace corvane::settings
