#include "settings/sections/MeasurementsSection.h"

#include "settings/SettingsPageContext.h"
#include "settings/fields/UnitBinding.h"
#include "store/ContentStore.h"
#include "ui/account/AccountControls.h"

#include <QFormLayout>

namespace corvane::settings {

namespace {

constexpr LengthUnit units[] = {LengthUnit::inches, LengthUnit::centimetres, LengthUnit::millimetres};

int segmentOf(LengthUnit unit) {
    for (int i = 0; i < 3; ++i)
        if (units[i] == unit) return i;
    return -1;
}

}  // namespace

QWidget* measurementsSection(SettingsPageContext& context) { return new MeasurementsSection(context.store); }

MeasurementsSection::MeasurementsSection(store::ContentStore& store, QWidget* parent) : QWidget(parent) {
    QStringList names;
    for (LengthUnit unit : units) names.append(unitSuffix(unit));
    m_units = new ui::SegmentedControl(names);
    m_units->setAccessibleName(QStringLiteral("Units"));
    m_units->setMaximumWidth(240);
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Units"), m_units);

    connect(m_units, &ui::SegmentedControl::activated, this,
            [&store](int segment) { store.editSettings([segment](AppSettings& s) { s.units = units[segment]; }); });
    const auto show = [this, &store] { m_units->setCurrentIndex(segmentOf(store.settings().units)); };
    connect(&store, &store::ContentStore::settingsChanged, this, show);
    show();
}

}  // namespace corvane::settings
