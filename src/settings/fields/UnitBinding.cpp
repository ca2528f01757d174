/*
 * Makes the bindings through which settings fields read, write and follow values in the catalogue.
 * settingBinding reaches a double of AppSettings directly, and unitBinding wraps an inch binding
 * with conversion to the display unit. Following turns a mask of settings groups into connections
 * to the catalogue's change signals. The closures hold the catalogue by reference, so it must
 * outlive them.
 */
#include "settings/fields/UnitBinding.h"

#include "model/SettingsTypes.h"
#include "store/StudioCatalogue.h"

namespace corvane::settings {

double toDisplayUnit(double inches, LengthUnit unit) { return inches * lengthFactor(unit); }

// Divides by the factor that toDisplayUnit multiplies by, so the two are inverses, up to rounding,
// only for the same unit.
double fromDisplayUnit(double value, LengthUnit unit) { return value / lengthFactor(unit); }

QString unitSuffix(LengthUnit unit) { return lengthSuffix(unit); }

std::vector<SettingsSignal> settingsGroupSignals(std::uint8_t groups) {
    using store::StudioCatalogue;
    std::vector<SettingsSignal> signals;
    // The bits are tested independently: a mask of two groups yields two signals, and 0 yields
    // none.
    if (groups & store::pricingSettings) signals.push_back(&StudioCatalogue::pricingSettingsChanged);
    if (groups & store::displaySettings) signals.push_back(&StudioCatalogue::displaySettingsChanged);
    if (groups & store::slideshowSettings) signals.push_back(&StudioCatalogue::slideshowSettingsChanged);
    if (groups & store::makeSettings) signals.push_back(&StudioCatalogue::makeSettingsChanged);
    return signals;
}

// The connections use `context` as receiver, so they end with it and `onChange` may refer to it.
void followSettingsGroups(store::StudioCatalogue& catalogue, std::uint8_t groups, QObject* context,
                          const std::function<void()>& onChange) {
    // A change in two of the groups runs `onChange` twice; every follower only shows what is stored.
    for (SettingsSignal signal : settingsGroupSignals(groups)) QObject::connect(&catalogue, signal, context, onChange);
}

std::function<void(QObject*, std::function<void()>)> followSettings(store::StudioCatalogue& catalogue,
                                                                    std::uint8_t groups) {
    return [&catalogue, groups](QObject* context, std::function<void()> onChange) {
        followSettingsGroups(catalogue, groups, context, onChange);
    };
}

ValueBinding settingBinding(store::StudioCatalogue& catalogue, double AppSettings::*field, std::uint8_t groups) {
    return {[&catalogue, field] { return catalogue.settings().*field; },
            [&catalogue, field](double value) { catalogue.editSettings([&](AppSettings& s) { s.*field = value; }); },
            followSettings(catalogue, groups)};
}

ValueBinding unitBinding(store::StudioCatalogue& catalogue, double AppSettings::*field, std::uint8_t groups) {
    return unitBinding(catalogue, settingBinding(catalogue, field, groups));
}

ValueBinding unitBinding(store::StudioCatalogue& catalogue, ValueBinding inches) {
    // Only `follow` is moved out of `inches`; `read` and `write` are still intact when the
    // closures below copy them.
    auto follow = [&catalogue, follow = std::move(inches.follow)](QObject* context, std::function<void()> onChange) {
        if (follow) follow(context, onChange);
        // A new unit changes the shown number although the stored inches stay the same, so the
        // display group is followed too. If `inches` already follows that group, `onChange` runs
        // twice.
        followSettingsGroups(catalogue, store::displaySettings, context, onChange);
    };
    // The unit is looked up at each call, so the binding survives a change of unit. With a factor
    // of 25.4, a stored 10 reads as 254, and writing 254 stores 10 again.
    return {
        [&catalogue, read = inches.read] { return toDisplayUnit(read(), catalogue.settings().units); },
        [&catalogue, write = inches.write](double value) { write(fromDisplayUnit(value, catalogue.settings().units)); },
        std::move(follow)};
}

}  // namespace corvane::settings
