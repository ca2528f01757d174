/*
 * Lays out the slideshow timing controls and the welcome slides, and keeps them in step with the
 * catalogue's settings. The sliders are bound to their settings one by one, while the two check
 * boxes write through editSettings. A slideshowSettingsChanged signal leads back to showSettings,
 * which sets the boxes again and decides which rows are visible. The widgets for automatic and for
 * fixed timing are all created once and then only shown or hidden.
 */
#include "settings/sections/SlideshowSection.h"

#include "settings/fields/SliderRow.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "settings/sections/WelcomeSlidesPanel.h"
#include "store/StudioCatalogue.h"
#include "ui/Divider.h"
#include "ui/Tokens.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace corvane::settings {

namespace {

/// A seconds row on `field` from `minimum` to `maximum` in steps of `step`.
SliderRow* secondsRow(store::StudioCatalogue& catalogue, double AppSettings::*field, double minimum, double maximum,
                      double step) {
    // The pointer to member selects the setting, so one helper serves all five sliders; each
    // caller gives the range and step, in seconds.
    return new SliderRow(settingBinding(catalogue, field, store::slideshowSettings),
                         SliderShape{.minimum = minimum, .maximum = maximum, .step = step}, secondsText,
                         ui::textFont(ui::TextStyle::Body), ui::colors::label());
}

}  // namespace

QWidget* slideshowSection(SettingsPageContext& context) {
    return new SlideshowSection(context.catalogue, context.files);
}

SlideshowSection::SlideshowSection(store::StudioCatalogue& catalogue, platform::FileChooser& files, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue) {
    SectionForm form(this);
    m_auto = new QCheckBox(QStringLiteral("Auto (match song length)"));
    // Writes only the setting and touches no row here: the rows change when the catalogue
    // announces the new settings and showSettings runs.
    connect(m_auto, &QCheckBox::toggled, this,
            [this](bool on) { m_catalogue.editSettings([on](AppSettings& s) { s.autoSlideshow = on; }); });
    form.addWide(m_auto);

    m_fastest = secondsRow(catalogue, &AppSettings::autoMinPerSlide, 0.3, 2.0, 0.1);
    m_slowest = secondsRow(catalogue, &AppSettings::autoMaxPerSlide, 1.0, 6.0, 0.1);
    QLabel* explanation = helpText(
        QStringLiteral("Auto picks the shortest song that fits and times the show — dissolves and the closing fade "
                       "included — so the last slide lands on the song's end. If that needs slides faster than the "
                       "fastest, it shows “Too long”. If every song is longer than the photos can fill, slides "
                       "linger up to the slowest, then the song fades out at the end."));
    // Both what addRow returns and the slider are kept, because hiding the slider alone would
    // leave the rest of its row standing. The braces are evaluated from left to right, so the
    // fastest row enters the form before the slowest, and the explanation follows below them.
    m_autoRows = {form.addRow(QStringLiteral("Fastest per slide"), m_fastest), m_fastest,
                  form.addRow(QStringLiteral("Slowest per slide"), m_slowest), m_slowest, explanation};
    form.addWide(explanation);
    m_slideDuration = secondsRow(catalogue, &AppSettings::slideDuration, 1.0, 20.0, 0.5);
    // The counterpart of m_autoRows: a widget belongs in one of the two lists only if it depends
    // on the timing mode. The dissolve and the ending fade apply to both modes and are in neither.
    m_fixedRows = {form.addRow(QStringLiteral("Time per slide"), m_slideDuration), m_slideDuration};

    m_dissolve = secondsRow(catalogue, &AppSettings::dissolveDuration, 0.2, 6.0, 0.1);
    form.addRow(QStringLiteral("Dissolve speed"), m_dissolve);
    m_endFade = secondsRow(catalogue, &AppSettings::endFadeDuration, 1.0, 12.0, 0.5);
    form.addRow(QStringLiteral("Ending fade-out"), m_endFade);
    form.addWide(
        helpText(QStringLiteral("How slowly the show fades to black and the music fades out when it finishes.")));

    // The divider sits in a widget of its own so that the layout can give it 4 pixels of space
    // above and below within the form.
    auto* divider = new QWidget;
    auto* spaced = new QVBoxLayout(divider);
    spaced->setContentsMargins(0, 4, 0, 4);
    spaced->addWidget(new ui::Divider);
    form.addWide(divider);
    QLabel* heading = subheading(QStringLiteral("Welcome slides"), false);
    form.addWide(heading);
    m_welcome = new QCheckBox(QStringLiteral("Play welcome slides before the photos"));
    connect(m_welcome, &QCheckBox::toggled, this,
            [this](bool on) { m_catalogue.editSettings([on](AppSettings& s) { s.showWelcomeSlides = on; }); });
    form.addWide(m_welcome);
    m_welcomePanel = new WelcomeSlidesPanel(catalogue, files);
    form.addWide(m_welcomePanel);

    // The signal covers later changes only, so showSettings is also called once directly. It must
    // come last, since it uses both check boxes, the panel and the two row lists.
    connect(&catalogue, &store::StudioCatalogue::slideshowSettingsChanged, this, &SlideshowSection::showSettings);
    showSettings();
}

void SlideshowSection::showSettings() {
    const AppSettings& settings = m_catalogue.settings();
    const bool automatic = settings.autoSlideshow;
    {
        // Without the blocker setChecked would emit toggled when the value differs, and the
        // handler would write the setting back while it is only being shown.
        const QSignalBlocker blocker(m_auto);
        m_auto->setChecked(automatic);
    }
    {
        const QSignalBlocker blocker(m_welcome);
        m_welcome->setChecked(settings.showWelcomeSlides);
    }
    // The blocked signal cannot drive the visibility, so it is set here from the setting itself.
    m_welcomePanel->setVisible(settings.showWelcomeSlides);
    // With autoSlideshow on, the five widgets of m_autoRows are shown and the two of m_fixedRows
    // hidden; with it off, the reverse. One group is always visible.
    for (QWidget* row : m_autoRows) row->setVisible(automatic);
    for (QWidget* row : m_fixedRows) row->setVisible(!automatic);
}

}  // namespace corvane::settings
