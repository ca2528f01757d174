#pragma once
// The content of the "Frame Pricing Rules" section of the Products & Pricing tab: the framed rate card
// ("Single framed products", with "Price by"), the switch that lets collages without a price of their own
// read it, the wall-art rate card ("Wall Art (stock layouts)") and the note on where everything else is
// priced. A card's editor shows its switch and, while the card is on, its measure, banding rule and bands
// (each "up to" a bound in inches or square inches, whatever the display unit, with its price), "Add band"
// and the note on how a size finds its band. Bands stay in the order added. Every edit is one settings
// assignment. Built by the page each time the section opens; main thread.

#include "model/RateCard.h"
#include "settings/kit/RowList.h"

#include <QUuid>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace corvane {
struct AppSettings;
}
namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::ui {
class Button;
class SegmentedControl;
}  // namespace corvane::ui

namespace corvane::settings {

class NumberField;
struct SettingsPageContext;

/// A rate card of the settings record.
using RateCardField = RateCard AppSettings::*;

/// One band: "up to", its bound, the unit of the card's rule, the currency code, its price and delete.
class PriceBandRow : public QWidget {
    Q_OBJECT
public:
    PriceBandRow(store::StudioCatalogue& catalogue, RateCardField card, const QUuid& id, QWidget* parent = nullptr);
    void showStored();

    NumberField* boundField() const { return m_bound; }
    QLabel* unitLabel() const { return m_unit; }
    QLabel* currencyLabel() const { return m_currency; }
    NumberField* priceField() const { return m_price; }
    ui::Button* deleteButton() const { return m_delete; }

private:
    store::StudioCatalogue& m_catalogue;
    RateCardField m_card;
    NumberField* m_bound;
    QLabel* m_unit;
    QLabel* m_currency;
    NumberField* m_price;
    ui::Button* m_delete;
};

class RateCardEditor : public QWidget {
    Q_OBJECT
public:
    RateCardEditor(store::StudioCatalogue& catalogue, const QString& title, RateCardField card, bool showsDimension,
                   QWidget* parent = nullptr);

    QCheckBox* enabledSwitch() const { return m_enabled; }
    /// Null on an editor without "Price by".
    ui::SegmentedControl* dimensionPicker() const { return m_dimension; }
    QComboBox* rulePicker() const { return m_rule; }
    const std::vector<PriceBandRow*>& bandRows() const { return m_rows.rows(); }
    ui::Button* addBandButton() const { return m_addBand; }
    /// The rows shown only while the card is on.
    QWidget* details() const { return m_details; }

private:
    void showStored();

    store::StudioCatalogue& m_catalogue;
    RateCardField m_card;
    QCheckBox* m_enabled;
    QWidget* m_details;
    ui::SegmentedControl* m_dimension = nullptr;
    QComboBox* m_rule;
    QVBoxLayout* m_bandsLayout;
    KeyedRows<QUuid, PriceBandRow> m_rows;
    ui::Button* m_addBand;
};

class RateCardsSection : public QWidget {
    Q_OBJECT
public:
    explicit RateCardsSection(store::StudioCatalogue& catalogue, QWidget* parent = nullptr);

    RateCardEditor* framedEditor() const { return m_framed; }
    RateCardEditor* wallArtEditor() const { return m_wallArt; }
    QCheckBox* collageSwitch() const { return m_collages; }

private:
    store::StudioCatalogue& m_catalogue;
    RateCardEditor* m_framed;
    RateCardEditor* m_wallArt;
    QCheckBox* m_collages;
    QLabel* m_collageNote;
};

/// The section's content as the page builds it.
QWidget* rateCardsSection(SettingsPageContext& context);

}  // namespace corvane::settings
