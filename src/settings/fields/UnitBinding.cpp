#include "settings/fields/UnitBinding.h"

#include "model/SettingsTypes.h"
#include "store/ContentStore.h"

namespace corvane::settings {

double toDisplayUnit(double inches, LengthUnit unit) { return inches * lengthFactor(unit); }

double fromDisplayUnit(double value, LengthUnit unit) { return value / lengthFactor(unit); }

QString unitSuffix(LengthUnit unit) { return lengthSuffix(unit); }

std::function<void(QObject*, std::function<void()>)> followSettings(store::ContentStore& store) {
    return [&store](QObject* context, std::function<void()> onChange) {
        QObject::connect(&store, &store::ContentStore::settingsChanged, context, std::move(onChange));
    };
}

ValueBinding settingBinding(store::ContentStore& store, double AppSettings::*field) {
    return {[&store, field] { return store.settings().*field; },
            [&store, field](double value) { store.editSettings([&](AppSettings& s) { s.*field = value; }); },
            followSettings(store)};
}

ValueBinding unitBinding(store::ContentStore& store, double AppSettings::*field) {
    return unitBinding(store, settingBinding(store, field));
}

ValueBinding unitBinding(store::ContentStore& store, ValueBinding inches) {
    return {[&store, read = inches.read] { return toDisplayUnit(read(), store.settings().units); },
            [&store, write = inches.write](double value) { write(fromDisplayUnit(value, store.settings().units)); },
            std::move(inches.follow)};
}

}  // namespace corvane::settings
