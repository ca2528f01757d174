/*
 * Assembles number fields from a ValueBinding and a NumberForm, the pair of functions that write
 * and read the text. The NumberField constructors delegate down to the one taking a limit, which
 * alone picks the form and the width. PriceField enters there directly with the money limit.
 */
#include "settings/fields/NumberField.h"

#include "model/CustomerOrder.h"
#include "settings/fields/NumberText.h"

#include <cmath>
#include <limits>

namespace corvane::settings {

NumberForm localeNumberForm(double limit) {
    // Neither function captures a locale: the default arguments of localeNumberText and
    // readLocaleNumber construct a QLocale at each call.
    return NumberForm{[](double value) { return localeNumberText(value); },
                      [limit](const QString& text) { return ui::takenNumber(text, readLocaleNumber(text), limit); }};
}

NumberForm priceNumberForm() { return localeNumberForm(kMoneyLimit); }

NumberField::NumberField(store::StudioCatalogue& catalogue, double AppSettings::*field, std::uint8_t groups,
                         const QString& prompt, const QString& unit, QWidget* parent)
    : NumberField(settingBinding(catalogue, field, groups), prompt, unit, parent) {}

// An infinite limit leaves finite numbers of either sign unrestricted.
NumberField::NumberField(ValueBinding binding, const QString& prompt, const QString& unit, QWidget* parent)
    : NumberField(std::move(binding), prompt, unit, std::numeric_limits<double>::infinity(), parent) {}

NumberField::NumberField(ValueBinding binding, const QString& prompt, const QString& unit, double limit,
                         QWidget* parent)
    : ValueField(std::move(binding), prompt, unit, localeNumberForm(limit), 70, parent) {}

PriceField::PriceField(ValueBinding binding, const QString& prompt, const QString& unit, QWidget* parent)
    : NumberField(std::move(binding), prompt, unit, kMoneyLimit, parent) {}

}  // namespace corvane::settings
