#pragma once
// The settings page's decimal field for a double of the settings (a tax rate, the customer screen's
// width): a ValueField 70 points wide in the number form of the user's current locale, read and written
// as stored, without unit conversion or range check. Main thread.

#include "settings/fields/ValueField.h"

#include <limits>

namespace corvane::store {
class StudioCatalogue;
}

namespace corvane::settings {

/// The number form of the user's current locale (looked up at every use, so it follows a change of the
/// locale), refusing a number further from 0 than `limit`.
NumberForm localeNumberForm(double limit = std::numeric_limits<double>::infinity());
/// The form of a catalogue price: the locale's, refusing an amount beyond the money limit either way.
NumberForm priceNumberForm();

class NumberField : public ValueField {
    Q_OBJECT
public:
    /// A field for the settings field `field` (a setting of `groups`) of `catalogue`, with `prompt` shown while
    /// empty and `unit` after it.
    NumberField(store::StudioCatalogue& catalogue, double AppSettings::*field, std::uint8_t groups,
                const QString& prompt, const QString& unit, QWidget* parent = nullptr);
    /// A field for the double that `binding` reads and writes (a price of one record of a settings list).
    NumberField(ValueBinding binding, const QString& prompt, const QString& unit, QWidget* parent = nullptr);

protected:
    /// A field that also refuses a number further from 0 than `limit`.
    NumberField(ValueBinding binding, const QString& prompt, const QString& unit, double limit, QWidget* parent);
};

/// The field of a catalogue price (a band, an option entry, a size, a collection, a digital product or tier,
/// a moulding's uplift): a NumberField that refuses an amount beyond the money limit either way, as it
/// refuses text that is not a number. A larger price could not be added to a cart (the order would not read
/// back) and would not fit any price label. Main thread.
class PriceField : public NumberField {
    Q_OBJECT
public:
    PriceField(ValueBinding binding, const QString& prompt, const QString& unit = {}, QWidget* parent = nullptr);
};

}  // namespace corvane::settings
