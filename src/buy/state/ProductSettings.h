#pragma once
// The settings a product reads: its prices, sizes, rate cards and catalogue types (the pricing settings)
// and how it is drawn and measured (the display settings: units, screen sizes, contrast, rooms, tags). The
// Buy screen's views follow these two groups of the studio catalogue, so a slideshow or order-folder setting
// never wakes them. Main thread.

#include "store/StudioCatalogue.h"

#include <QObject>

namespace corvane::buy {

/// Runs `slot` on `receiver` (while it lives) whenever a pricing or display setting changed; an edit that
/// changes both runs it twice, so `slot` must be a refresh that can run again.
template <class Receiver, class Slot>
void followProductSettings(store::StudioCatalogue& catalogue, Receiver* receiver, Slot slot) {
    QObject::connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, receiver, slot);
    QObject::connect(&catalogue, &store::StudioCatalogue::displaySettingsChanged, receiver, slot);
}

}  // namespace corvane::buy
