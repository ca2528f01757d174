#pragma once
// The content of the "Currency & Tax" section of the General tab: the currency every price is shown in and
// the name and rate of the sales tax that carts and order documents apply. Each control writes the catalogue's
// settings at once (the rate when its editing ends); changing the currency converts no price. Built by the
// page each time the section opens; main thread.

#include <QString>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace corvane {
struct AppSettings;
}
namespace corvane::store {
class StudioCatalogue;
}

namespace corvane::settings {

class NumberField;
struct SettingsPageContext;

/// One choice of the currency picker: the text shown and the ISO code stored.
struct CurrencyOption {
    QString text;
    QString code;
};

/// The five currencies offered, in the order shown: "£ GBP", "€ EUR", "$ USD", "$ AUD", "$ CAD".
const std::vector<CurrencyOption>& currencyOptions();
/// The position of `code` among the options, -1 for a code that is none of them (one received through sync
/// stays stored, with nothing chosen, until the user picks).
int currencyOptionIndex(const QString& code);
/// The label of the tax rate row: the tax label followed by " rate" ("VAT rate" for an empty label).
QString taxRateRowLabel(const AppSettings& settings);

/// The section's content as the page builds it.
QWidget* pricingSection(SettingsPageContext& context);

class CurrencySection : public QWidget {
    Q_OBJECT
public:
    /// `catalogue` belongs to the page and outlives the section.
    explicit CurrencySection(store::StudioCatalogue& catalogue, QWidget* parent = nullptr);

    QComboBox* currencyPicker() const { return m_currency; }
    QLineEdit* taxLabelField() const { return m_taxLabel; }
    QLabel* taxRateLabel() const { return m_taxRateLabel; }
    NumberField* taxRateField() const { return m_taxRate; }

private:
    /// Shows the settings as they are now; the typed tax label is only replaced when it differs.
    void showSettings();

    store::StudioCatalogue& m_catalogue;
    QComboBox* m_currency;
    QLineEdit* m_taxLabel;
    QLabel* m_taxRateLabel;
    NumberField* m_taxRate;
};

}  // namespace corvane::settings
