#pragma once
// The content of the "Print Sizes & Pricing" and "Canvas / Block Sizes & Pricing" sections of the Products &
// Pricing tab: one editable row per standard size of the list (width × height in the display unit, the
// price), "Add size", and a delete button per row. Every edit writes the list back into the settings at
// once (typed numbers on Return or leaving the field). Built by the page each time the section opens;
// main thread.

#include "settings/kit/ListSection.h"

namespace corvane::ui {
class Button;
}

namespace corvane::settings {

class InchesField;
class NumberField;
struct SettingsPageContext;

/// A 10 × 8 in size priced 0, with a new id.
SizePreset newSizePreset();

/// The sections' content as the page builds it.
QWidget* printSizesSection(SettingsPageContext& context);
QWidget* canvasSizesSection(SettingsPageContext& context);

/// One size: width × height with the unit, the price, and its delete button.
class SizeRow : public ListRow {
    Q_OBJECT
public:
    SizeRow(store::StudioCatalogue& catalogue, RecordList<SizePreset> list, const QUuid& id);
    /// The fields follow the settings themselves.
    void showStored() override {}

    InchesField* widthField() const { return m_width; }
    InchesField* heightField() const { return m_height; }
    NumberField* priceField() const { return m_price; }
    ui::Button* deleteButton() const { return m_delete; }

private:
    InchesField* m_width;
    InchesField* m_height;
    NumberField* m_price;
    ui::Button* m_delete;
};

class SizesSection : public ListSection {
    Q_OBJECT
public:
    /// The editor of the settings list `list`; `catalogue` belongs to the page and outlives the section.
    SizesSection(store::StudioCatalogue& catalogue, RecordList<SizePreset> list, QWidget* parent = nullptr);

    SizeRow* sizeRow(std::size_t index) const { return static_cast<SizeRow*>(rows().at(index)); }

protected:
    std::vector<QUuid> ids() const override;
    ListRow* makeRow(const QUuid& id) override;
    void add() override;

private:
    RecordList<SizePreset> m_list;
};

}  // namespace corvane::settings
