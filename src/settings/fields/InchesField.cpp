#include "settings/fields/InchesField.h"

#include "settings/fields/NumberText.h"
#include "store/ContentStore.h"

namespace corvane::settings {

InchesField::InchesField(ValueBinding value, const QString& placeholder, const QString& unitLabel, QWidget* parent)
    : ValueField(std::move(value), placeholder, unitLabel,
                 NumberForm{plainNumberText, [](const QString& text) { return readPlainNumber(text); }}, 60, parent) {}

InchesField* makeLengthField(store::ContentStore& store, double AppSettings::*field, const QString& placeholder,
                             QWidget* parent) {
    return makeLengthField(store, settingBinding(store, field), placeholder, parent);
}

InchesField* makeLengthField(store::ContentStore& store, ValueBinding inches, const QString& placeholder,
                             QWidget* parent) {
    auto* lengthField =
        new InchesField(unitBinding(store, std::move(inches)), placeholder, unitSuffix(store.settings().units), parent);
    QObject::connect(&store, &store::ContentStore::settingsChanged, lengthField,
                     [&store, lengthField] { lengthField->setUnitLabel(unitSuffix(store.settings().units)); });
    return lengthField;
}

}  // namespace corvane::settings
