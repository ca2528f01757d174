#pragma once
// What the settings page's number fields are bound to: one double of the studio's settings, read from and
// written through the catalogue (every write is one settings assignment: the globals are marked dirty and the
// page saves), followed through the signals of the settings groups it belongs to. Lengths are stored in inches
// and shown in the display unit the settings name (a display setting). Main thread.

#include "model/AppSettings.h"
#include "store/core/SettingsGroups.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QObject;

namespace corvane::store {
class StudioCatalogue;
}

namespace corvane::settings {

/// A two-way binding to one double.
struct ValueBinding {
    std::function<double()> read;
    std::function<void(double)> write;
    /// Runs `onChange`, for as long as `context` lives, whenever the value may have changed.
    std::function<void(QObject* context, std::function<void()> onChange)> follow;
};

/// A stored length in inches shown in `unit`: inches × 1, 2.54 or 25.4.
double toDisplayUnit(double inches, LengthUnit unit);
/// A length typed in `unit` as stored inches: the same factor divided out.
double fromDisplayUnit(double value, LengthUnit unit);
/// The short name shown after a length field: "in", "cm" or "mm".
QString unitSuffix(LengthUnit unit);

/// One of the catalogue's announcements of a settings change: `settingsChanged` or a group's own signal.
using SettingsSignal = void (store::StudioCatalogue::*)();
/// The signals of the settings groups `groups` (store::SettingsGroup flags), in flag order.
std::vector<SettingsSignal> settingsGroupSignals(std::uint8_t groups);
/// Runs `onChange`, for as long as `context` lives, on every change of a setting of `groups`.
void followSettingsGroups(store::StudioCatalogue& catalogue, std::uint8_t groups, QObject* context,
                          const std::function<void()>& onChange);

/// The `follow` of a binding to settings of `groups` (store::SettingsGroup flags): every change of one of them.
std::function<void(QObject* context, std::function<void()> onChange)> followSettings(store::StudioCatalogue& catalogue,
                                                                                     std::uint8_t groups);
/// The settings field `field`, of the settings groups `groups`, read and written as it is stored.
ValueBinding settingBinding(store::StudioCatalogue& catalogue, double AppSettings::*field, std::uint8_t groups);
/// The length `field` (inches, of the settings groups `groups`) in the display unit of the settings; the unit
/// is looked up on every read and every write, so a binding made before the unit changed converts with the new
/// one.
ValueBinding unitBinding(store::StudioCatalogue& catalogue, double AppSettings::*field, std::uint8_t groups);
/// The same for any stored length: `inches` read and written in the display unit of `catalogue`'s settings,
/// followed also when the unit changes.
ValueBinding unitBinding(store::StudioCatalogue& catalogue, ValueBinding inches);

}  // namespace corvane::settings
