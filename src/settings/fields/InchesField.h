#pragma once
// The length field of the settings page: a ValueField 60 points wide in the plain number form (a comma
// read as the decimal point, whole numbers shown without one). It neither converts nor clamps: the caller
// binds it to a length already in the display unit and names that unit (makeLengthField does both).
// Main thread.

#include "settings/fields/ValueField.h"

namespace corvane::settings {

class InchesField : public ValueField {
    Q_OBJECT
public:
    InchesField(ValueBinding value, const QString& placeholder, const QString& unitLabel, QWidget* parent = nullptr);
};

/// An InchesField on the stored length `field` (inches, a setting of `groups`) shown in the settings' display
/// unit, its unit label following that unit.
InchesField* makeLengthField(store::StudioCatalogue& catalogue, double AppSettings::*field, std::uint8_t groups,
                             const QString& placeholder, QWidget* parent = nullptr);
/// The same for a length stored elsewhere in the settings (a size in a list), read and written in inches
/// through `inches`.
InchesField* makeLengthField(store::StudioCatalogue& catalogue, ValueBinding inches, const QString& placeholder,
                             QWidget* parent = nullptr);

}  // namespace corvane::settings
