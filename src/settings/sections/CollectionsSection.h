#pragma once
// The content of the "Collections" section of the Products & Pricing tab: the studio's preset packages, each
// a name and one price, which the cart's "Add Collection" menu offers as one line. One row per collection in
// stored order (name, price, the currency code, delete), then "Add Collection". Names are stored at every
// keystroke, prices when typed in; deleting leaves collection lines already in carts alone. Built by the
// page each time the section opens; main thread.

#include "model/CollectionPreset.h"
#include "settings/kit/ListSection.h"

class QLineEdit;

namespace corvane::settings {

struct SettingsPageContext;
class NumberField;

/// What "Add Collection" appends: a new id, "New collection", price 0.
CollectionPreset newCollection();

class CollectionRow : public ListRow {
    Q_OBJECT
public:
    CollectionRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent = nullptr);
    void showStored() override;

    QLineEdit* nameField() const { return m_name; }
    NumberField* priceField() const { return m_price; }
    ui::Button* deleteButton() const { return m_delete; }

private:
    store::StudioCatalogue& m_catalogue;
    QUuid m_id;
    QLineEdit* m_name;
    NumberField* m_price;
    ui::Button* m_delete;
};

class CollectionsSection : public RecordListSection<CollectionPreset, CollectionRow> {
    Q_OBJECT
public:
    explicit CollectionsSection(store::StudioCatalogue& catalogue, QWidget* parent = nullptr);
};

/// The section's content as the page builds it.
QWidget* collectionsSection(SettingsPageContext& context);

}  // namespace corvane::settings
