/*
 * Shows and edits the currency, the tax label and the tax rate held in the catalogue's settings.
 * The picker and the label field write on user input only; the catalogue's change signal then runs
 * showSettings, which puts the stored values back into the controls. That round trip doesn't loop,
 * because the signals used for writing aren't emitted when the program sets a value. The rate
 * field works through its own binding, and showSettings only renews the label beside it.
 */
#include "settings/sections/CurrencySection.h"

#include "model/TaxText.h"
#include "settings/fields/NumberField.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace corvane::settings {

// Built at the first call and kept for the rest of the program, so the returned reference stays
// valid. The picker is filled in this order, which makes a position in this list also a position
// in the picker.
const std::vector<CurrencyOption>& currencyOptions() {
    static const std::vector<CurrencyOption> options{
        {QStringLiteral("£ GBP"), QStringLiteral("GBP")}, {QStringLiteral("€ EUR"), QStringLiteral("EUR")},
        {QStringLiteral("$ USD"), QStringLiteral("USD")}, {QStringLiteral("$ AUD"), QStringLiteral("AUD")},
        {QStringLiteral("$ CAD"), QStringLiteral("CAD")},
    };
    return options;
}

// The comparison is exact and case-sensitive: "CAD" gives 4, "cad" gives -1. The picker takes -1
// as no selection.
int currencyOptionIndex(const QString& code) {
    const auto& options = currencyOptions();
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].code == code) return int(i);
    return -1;
}

QString taxRateRowLabel(const AppSettings& settings) { return taxName(settings) + QStringLiteral(" rate"); }

QWidget* pricingSection(SettingsPageContext& context) { return new CurrencySection(context.catalogue); }

CurrencySection::CurrencySection(store::StudioCatalogue& catalogue, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue) {
    m_currency = new QComboBox;
    for (const CurrencyOption& option : currencyOptions()) m_currency->addItem(option.text, option.code);
    m_currency->setAccessibleName(QStringLiteral("Currency"));
    // `activated` reports only a choice made by the user, so showing a stored code that isn't
    // among the options never overwrites it. The code is read from the item's data because the
    // text won't do: index 2 shows "$ USD" but must store "USD".
    connect(m_currency, &QComboBox::activated, this, [this](int index) {
        const QString code = m_currency->itemData(index).toString();
        m_catalogue.editSettings([&code](AppSettings& s) { s.currencyCode = code; });
    });

    m_taxLabel = new QLineEdit;
    m_taxLabel->setPlaceholderText(QStringLiteral("VAT"));
    m_taxLabel->setAccessibleName(QStringLiteral("Tax label"));
    m_taxLabel->setFixedWidth(120);
    // Every keystroke is stored as typed: no trimming, no limit.
    connect(m_taxLabel, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_catalogue.editSettings([&text](AppSettings& s) { s.vatLabel = text; }); });

    // Left empty here; the text depends on the tax label and is set by showSettings.
    m_taxRateLabel = new QLabel;
    m_taxRate = new NumberField(catalogue, &AppSettings::vatRatePercent, store::pricingSettings, QStringLiteral("rate"),
                                QStringLiteral("%"));

    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Currency"), m_currency);
    form->addRow(QStringLiteral("Tax label"), m_taxLabel);
    form->addRow(m_taxRateLabel, m_taxRate);

    // Connected for later changes, then called once by hand to fill the controls for the first
    // time. By then all controls exist, as showSettings requires.
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &CurrencySection::showSettings);
    showSettings();
}

void CurrencySection::showSettings() {
    const AppSettings& settings = m_catalogue.settings();
    {
        // Silences the picker for this block, so that showing a stored code isn't announced as a
        // change of the current index.
        const QSignalBlocker blocker(m_currency);
        m_currency->setCurrentIndex(currencyOptionIndex(settings.currencyCode));
    }
    // Setting the same text again would move the cursor of someone typing to the end.
    if (m_taxLabel->text() != settings.vatLabel) m_taxLabel->setText(settings.vatLabel);
    // Renewed at each change of the pricing settings, so it follows the tax label while it is
    // typed: "GST" turns the row into "GST rate".
    m_taxRateLabel->setText(taxRateRowLabel(settings));
}

}  // namespace corvane::settings
