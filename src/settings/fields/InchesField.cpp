/*
 * Builds length fields that show a stored inch value in the display unit of the settings. The
 * field handles only text; makeLengthField gives it a binding that converts on reading and
 * writing, and keeps the unit label in step.
 */
#include "settings/fields/InchesField.h"

#include "settings/fields/NumberText.h"
#include "store/StudioCatalogue.h"

namespace corvane::settings {

InchesField::InchesField(ValueBinding value, const QString& placeholder, const QString& unitLabel, QWidget* parent)
    : ValueField(
          std::move(value), placeholder, unitLabel,
          NumberForm{plainNumberText, [](const QString& text) { return ui::takenNumber(text, readPlainNumber(text)); }},
          60, parent) {}

InchesField* makeLengthField(store::StudioCatalogue& catalogue, double AppSettings::*field, std::uint8_t groups,
                             const QString& placeholder, QWidget* parent) {
    return makeLengthField(catalogue, settingBinding(catalogue, field, groups), placeholder, parent);
}

InchesField* makeLengthField(store::StudioCatalogue& catalogue, ValueBinding inches, const QString& placeholder,
                             QWidget* parent) {
    // `inches` must still be in inches, because a binding already converted would be converted
    // twice here.
    auto* lengthField = new InchesField(unitBinding(catalogue, std::move(inches)), placeholder,
                                        unitSuffix(catalogue.settings().units), parent);
    // The binding refreshes the number but not the label, hence this connection. With the field as
    // its context, it ends when the field is destroyed.
    QObject::connect(&catalogue, &store::StudioCatalogue::displaySettingsChanged, lengthField,
                     [&catalogue, lengthField] { lengthField->setUnitLabel(unitSuffix(catalogue.settings().units)); });
    return lengthField;
}

}  // namespace corvane::settings
