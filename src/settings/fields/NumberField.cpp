#include "settings/fields/NumberField.h"

#include "model/CustomerOrder.h"
#include "settings/fields/NumberText.h"

#include <cmath>
#include <limits>

namespace corvane::settings {

NumberField::NumberField(store::StudioCatalogue& catalogue, double AppSettings::*field, std::uint8_t groups,
                         const QString& prompt, const QString& unit, QWidget* parent)
    : NumberField(settingBinding(catalogue, field, groups), prompt, unit, parent) {}

NumberField::NumberField(ValueBinding binding, const QString& prompt, const QString& unit, QWidget* parent)
    : NumberField(std::move(binding), prompt, unit, std::numeric_limits<double>::infinity(), parent) {}

NumberField::NumberField(ValueBinding binding, const QString& prompt, const QString& unit, double limit,
                         QWidget* parent)
    // The locale is looked up on every use, so the field follows a change of the user's locale.
    : ValueField(std::move(binding), prompt, unit,
                 NumberForm{[](double value) { return localeNumberText(value); },
                            [limit](const QString& text) -> std::optional<double> {
                                const auto typed = readLocaleNumber(text);
                                if (typed && std::abs(*typed) > limit) return std::nullopt;
                                return typed;
                            }},
                 70, parent) {}

PriceField::PriceField(ValueBinding binding, const QString& prompt, const QString& unit, QWidget* parent)
    : NumberField(std::move(binding), prompt, unit, kMoneyLimit, parent) {}

}  // namespace corvane::settings
