#pragma once
// The content of the "Digital file pricing" section of the Products & Pricing tab: bundle prices for digital
// files. A tier is Flat (one exact count) or Range (a band of counts); each row reads as a sentence ("Range
// GBP 40 for 5 – 10 digital files") and its kind is switched only by its Flat/Range control. Nothing is
// validated or sorted: the list order is the lookup's tie-break. Built by the page each time the section
// opens; main thread.

#include "model/DigitalOption.h"
#include "settings/kit/ListSection.h"

class QLabel;

namespace corvane::ui {
class SegmentedControl;
}

namespace corvane::settings {

struct SettingsPageContext;
class NumberField;
class ValueField;

/// What "Add tier" appends: a new id, price 0, a Range from 5 to 5.
DigitalPriceTier newDigitalTier();
/// What choosing a kind does. Flat clears `maxQty`; Range sets it one above the larger of `minQty` and the
/// current `maxQty` (`minQty` when none), staying at the largest count when there is none above.
void chooseTierKind(DigitalPriceTier& tier, bool range);

class DigitalTierRow : public ListRow {
    Q_OBJECT
public:
    DigitalTierRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent = nullptr);
    void showStored() override;

    /// "Flat" (0) and "Range" (1).
    ui::SegmentedControl* kindPicker() const { return m_kind; }
    QLabel* currencyLabel() const { return m_currency; }
    NumberField* priceField() const { return m_price; }
    ValueField* minField() const { return m_min; }
    /// Shown only while the tier is a Range.
    ValueField* maxField() const { return m_max; }
    ui::Button* deleteButton() const { return m_delete; }

private:
    store::StudioCatalogue& m_catalogue;
    QUuid m_id;
    ui::SegmentedControl* m_kind;
    QLabel* m_currency;
    NumberField* m_price;
    ValueField* m_min;
    QLabel* m_dash;
    ValueField* m_max;
    ui::Button* m_delete;
};

class DigitalPricingSection : public RecordListSection<DigitalPriceTier, DigitalTierRow> {
    Q_OBJECT
public:
    explicit DigitalPricingSection(store::StudioCatalogue& catalogue, QWidget* parent = nullptr);
};

/// The section's content as the page builds it.
QWidget* digitalPricingSection(SettingsPageContext& context);

}  // namespace corvane::settings
