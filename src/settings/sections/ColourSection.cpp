/*
 * Offers one slider for the black and white contrast, with a button that puts the default back.
 * Both write the same field of the catalogue's settings: the slider through its binding, the
 * button through an edit of its own. Neither control calls the other, so the settings are the only
 * link between them.
 */
#include "settings/sections/ColourSection.h"

#include "settings/fields/SliderRow.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>

namespace corvane::settings {

// Two decimals are for display only: 1.256 reads "1.26×" while the stored value keeps its digits.
// The sign is given by code point, so it doesn't depend on the encoding of the source.
QString contrastText(double contrast) { return QString::asprintf("%.2f", contrast) + QChar(0x00D7); }

QWidget* colourSection(SettingsPageContext& context) { return new ColourSection(context.catalogue); }

ColourSection::ColourSection(store::StudioCatalogue& catalogue, QWidget* parent) : QWidget(parent) {
    // The range has to contain defaultBWContrast, here 1.1 between 0.6 and 1.8, so that the slider
    // can show the value "Reset" stores.
    m_contrast = new SliderRow(
        settingBinding(catalogue, &AppSettings::bwContrast, store::displaySettings),
        SliderShape{.minimum = 0.6, .maximum = 1.8, .step = 0, .sliderWidth = 200, .textWidth = 48, .spacing = 10},
        contrastText, ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel());
    m_reset = new ui::Button(QStringLiteral("Reset"), ui::ButtonStyle::Bordered, ui::ControlSize::Small);
    connect(m_reset, &QAbstractButton::clicked, this,
            [&catalogue] { catalogue.editSettings([](AppSettings& s) { s.bwContrast = defaultBWContrast; }); });

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_contrast);
    row->addWidget(m_reset);
    row->addStretch(1);

    // The form helper is a temporary that is gone after this statement; the row it adds stays in
    // the section.
    SectionForm(this).addRow(QStringLiteral("Black & white contrast"), content);
}

}  // namespace corvane::settings
