#include "show/panels/SlideshowSettingsModel.h"

#include "store/StudioCatalogue.h"
#include "store/PhotoLibrary.h"

#include <algorithm>
#include <cmath>

namespace corvane::show {

double StepperRange::stepped(double value, int direction) const {
    const double moved = direction > 0 ? value + step : value - step;
    // Tenths added up drift (0.1 + 0.2 is not 0.3); a millionth is far below what a stepper can reach.
    return std::clamp(std::round(moved * 1e6) / 1e6, lowest, highest);
}

bool StepperRange::canStep(double value, int direction) const {
    return direction > 0 ? value < highest : value > lowest;
}

slideshow::AutoPlan currentAutoPlan(const store::PhotoLibrary& photos, store::StudioCatalogue& catalogue,
                                    const IntroSlideChoice& intro, const slideshow::DurationProbe& probe) {
    const AppSettings& settings = catalogue.settings();
    return slideshow::makeAutoPlan(photos.items().size(), settings, intro.enabledIntroSlides(settings), probe);
}

QString secondsText(double seconds, const QString& suffix) {
    return QString::number(seconds, 'f', 1) + QLatin1Char('s') + suffix;
}

SlideshowSettingsModel::SlideshowSettingsModel(store::PhotoLibrary& photos, store::StudioCatalogue& catalogue,
                                               IntroSlideChoice& intro, slideshow::DurationProbe probe, QObject* parent)
    : QObject(parent), m_photos(photos), m_catalogue(catalogue), m_intro(intro), m_probe(std::move(probe)) {
    connect(&catalogue, &store::StudioCatalogue::slideshowSettingsChanged, this, &SlideshowSettingsModel::changed);
    connect(&photos, &store::PhotoLibrary::itemsChanged, this, &SlideshowSettingsModel::changed);
    connect(&photos, &store::PhotoLibrary::shuffledOrderChanged, this, &SlideshowSettingsModel::changed);
    connect(&intro, &IntroSlideChoice::changed, this, &SlideshowSettingsModel::changed);
}

bool SlideshowSettingsModel::autoSlideshow() const { return m_catalogue.settings().autoSlideshow; }

void SlideshowSettingsModel::setAutoSlideshow(bool on) {
    m_catalogue.editSettings([on](AppSettings& s) { s.autoSlideshow = on; });
}

QString SlideshowSettingsModel::perSlideText() const {
    return secondsText(m_catalogue.settings().slideDuration, QStringLiteral(" per slide"));
}

void SlideshowSettingsModel::stepSlideDuration(int direction) {
    m_catalogue.editSettings(
        [direction](AppSettings& s) { s.slideDuration = kSlideDurationRange.stepped(s.slideDuration, direction); });
}

bool SlideshowSettingsModel::canStepSlideDuration(int direction) const {
    return kSlideDurationRange.canStep(m_catalogue.settings().slideDuration, direction);
}

bool SlideshowSettingsModel::loopSlideshow() const { return m_catalogue.settings().loopSlideshow; }

void SlideshowSettingsModel::setLoopSlideshow(bool on) {
    m_catalogue.editSettings([on](AppSettings& s) { s.loopSlideshow = on; });
}

QString SlideshowSettingsModel::loopCaption() const {
    return loopSlideshow() ? QStringLiteral("Plays continuously until you stop it.")
                           : QStringLiteral("Plays through once, then fades out and stops.");
}

QString SlideshowSettingsModel::dissolveText() const {
    return secondsText(m_catalogue.settings().dissolveDuration, QStringLiteral(" dissolve"));
}

void SlideshowSettingsModel::stepDissolve(int direction) {
    m_catalogue.editSettings(
        [direction](AppSettings& s) { s.dissolveDuration = kDissolveRange.stepped(s.dissolveDuration, direction); });
}

bool SlideshowSettingsModel::canStepDissolve(int direction) const {
    return kDissolveRange.canStep(m_catalogue.settings().dissolveDuration, direction);
}

bool SlideshowSettingsModel::showWelcomeSlides() const { return m_catalogue.settings().showWelcomeSlides; }

void SlideshowSettingsModel::setShowWelcomeSlides(bool on) {
    m_catalogue.editSettings([on](AppSettings& s) { s.showWelcomeSlides = on; });
}

std::vector<SlideshowSettingsModel::IntroRow> SlideshowSettingsModel::introRows() const {
    std::vector<IntroRow> rows;
    const AppSettings& settings = m_catalogue.settings();
    if (!settings.showWelcomeSlides) return rows;
    for (const WelcomeSlide& slide : settings.welcomeSlides)
        rows.push_back({slide.id, introSlideLabel(slide, settings), m_intro.isEnabled(slide.id)});
    return rows;
}

QString SlideshowSettingsModel::introCaption() const {
    const AppSettings& settings = m_catalogue.settings();
    if (settings.showWelcomeSlides && settings.welcomeSlides.empty())
        return QStringLiteral("No intro slides yet \u2014 add some in Settings.");
    return {};
}

}  // namespace corvane::show
