#include "settings/fields/NumberField.h"

#include "settings/fields/NumberText.h"

namespace corvane::settings {

NumberField::NumberField(store::ContentStore& store, double AppSettings::*field, const QString& prompt,
                         const QString& unit, QWidget* parent)
    : NumberField(settingBinding(store, field), prompt, unit, parent) {}

NumberField::NumberField(ValueBinding binding, const QString& prompt, const QString& unit, QWidget* parent)
    // The locale is looked up on every use, so the field follows a change of the user's locale.
    : ValueField(std::move(binding), prompt, unit,
                 NumberForm{[](double value) { return localeNumberText(value); },
                            [](const QString& text) { return readLocaleNumber(text); }},
                 70, parent) {}

}  // namespace corvane::settings
