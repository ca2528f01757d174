#pragma once
// What the settings page's number fields are bound to: one double of the studio's settings, read from and
// written through the store (every write is one settings assignment: the globals are marked dirty and the
// page saves). Lengths are stored in inches and shown in the display unit the settings name. Main thread.

#include "model/AppSettings.h"

#include <QString>

#include <functional>

class QObject;

namespace corvane::store {
class ContentStore;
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

/// The `follow` of a binding to anything in the settings: every change of the settings record.
std::function<void(QObject* context, std::function<void()> onChange)> followSettings(store::ContentStore& store);
/// The settings field `field`, read and written as it is stored.
ValueBinding settingBinding(store::ContentStore& store, double AppSettings::*field);
/// The length `field` (inches) in the display unit of the settings; the unit is looked up on every read
/// and every write, so a binding made before the unit changed converts with the new one.
ValueBinding unitBinding(store::ContentStore& store, double AppSettings::*field);
/// The same for any stored length: `inches` read and written in the display unit of `store`'s settings.
ValueBinding unitBinding(store::ContentStore& store, ValueBinding inches);

}  // namespace corvane::settings
