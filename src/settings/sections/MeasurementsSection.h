#pragma once
// The content of the "Measurement Units" section of the Display & Presentation tab: the unit every length
// is shown in throughout the program. Lengths stay stored in inches; choosing a unit writes the settings at
// once and converts nothing. Built by the page each time the section opens; main thread.

#include <QWidget>

namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::ui {
class SegmentedControl;
}

namespace corvane::settings {

struct SettingsPageContext;

class MeasurementsSection : public QWidget {
    Q_OBJECT
public:
    /// `catalogue` belongs to the page and outlives the section.
    explicit MeasurementsSection(store::StudioCatalogue& catalogue, QWidget* parent = nullptr);

    /// "in", "cm", "mm", in the order of the units.
    ui::SegmentedControl* unitsPicker() const { return m_units; }

private:
    ui::SegmentedControl* m_units;
};

/// The section's content as the page builds it.
QWidget* measurementsSection(SettingsPageContext& context);

}  // namespace corvane::settings
