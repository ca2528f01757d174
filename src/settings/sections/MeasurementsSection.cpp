/*
 * Ties a three-segment control to the stored length unit through one table, which gives the
 * captions, turns a clicked segment into a unit and turns the stored unit back into a segment. A
 * click writes the settings; the catalogue's signal, and one call at the end of construction,
 * update the control.
 */
#include "settings/sections/MeasurementsSection.h"

#include "settings/fields/UnitBinding.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"
#include "ui/account/AccountControls.h"

#include <QFormLayout>

namespace corvane::settings {

namespace {

// The position here is the segment number, so centimetres is segment 1. The loop in segmentOf
// counts to 3 and must change with the length.
constexpr LengthUnit units[] = {LengthUnit::inches, LengthUnit::centimetres, LengthUnit::millimetres};

int segmentOf(LengthUnit unit) {
    for (int i = 0; i < 3; ++i)
        if (units[i] == unit) return i;
    // A unit outside the table has no segment.
    return -1;
}

}  // namespace

QWidget* measurementsSection(SettingsPageContext& context) { return new MeasurementsSection(context.catalogue); }

MeasurementsSection::MeasurementsSection(store::StudioCatalogue& catalogue, QWidget* parent) : QWidget(parent) {
    QStringList names;
    for (LengthUnit unit : units) names.append(unitSuffix(unit));
    m_units = new ui::SegmentedControl(names);
    m_units->setAccessibleName(QStringLiteral("Units"));
    m_units->setMaximumWidth(240);
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Units"), m_units);

    connect(m_units, &ui::SegmentedControl::activated, this, [&catalogue](int segment) {
        catalogue.editSettings([segment](AppSettings& s) { s.units = units[segment]; });
    });
    const auto show = [this, &catalogue] { m_units->setCurrentIndex(segmentOf(catalogue.settings().units)); };
    connect(&catalogue, &store::StudioCatalogue::displaySettingsChanged, this, show);
    show();
}

}  // namespace corvane::settings
