#pragma once
// What the slideshow settings popover shows and writes: the playback choices (Auto, seconds per slide,
// repeat, dissolve), the Auto plan of the current Folio, and the intro slides of this viewing. Every edit of
// a studio setting goes through the catalogue's settings record, whose change the Show screen answers by marking
// the Folio changed and scheduling the save; the per-slide intro choice stays in the screen's view state.
// No widgets, so tests drive it directly. Main thread; the photo library, the catalogue and the choice outlive it.

#include "show/panels/IntroSlideChoice.h"
#include "slideshow/AutoPlan.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <vector>

namespace corvane::store {
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store

namespace corvane::show {

/// A stepper's range and step, in seconds.
struct StepperRange {
    double lowest;
    double highest;
    double step;

    /// `value` moved one step up (`direction` > 0) or down, kept inside the range.
    double stepped(double value, int direction) const;
    bool canStep(double value, int direction) const;
};

inline constexpr StepperRange kSlideDurationRange{1.0, 20.0, 0.5};
inline constexpr StepperRange kDissolveRange{0.2, 6.0, 0.1};

/// The Auto plan of what the Folio holds now: the number of photos (every photo plays), the settings and the intro
/// slides this viewing plays. The fallback music file (when no listed song has a length) is measured with `probe`.
/// Play and the popover's Auto row both ask this.
slideshow::AutoPlan currentAutoPlan(const store::PhotoLibrary& photos, store::StudioCatalogue& catalogue,
                                    const IntroSlideChoice& intro, const slideshow::DurationProbe& probe);

class SlideshowSettingsModel : public QObject {
    Q_OBJECT
public:
    /// `probe` measures the fallback music file of the Auto plan.
    SlideshowSettingsModel(store::PhotoLibrary& photos, store::StudioCatalogue& catalogue, IntroSlideChoice& intro,
                           slideshow::DurationProbe probe, QObject* parent = nullptr);

    // ---- playback ----
    bool autoSlideshow() const;
    void setAutoSlideshow(bool on);
    /// "%.1fs per slide" of the seconds per slide.
    QString perSlideText() const;
    void stepSlideDuration(int direction);
    bool canStepSlideDuration(int direction) const;
    bool loopSlideshow() const;
    void setLoopSlideshow(bool on);
    /// What Repeat means for the show, in one sentence.
    QString loopCaption() const;
    /// "%.1fs dissolve" of the dissolve.
    QString dissolveText() const;
    void stepDissolve(int direction);
    bool canStepDissolve(int direction) const;
    slideshow::AutoPlan autoPlan() const { return currentAutoPlan(m_photos, m_catalogue, m_intro, m_probe); }

    // ---- intro slides ----
    struct IntroRow {
        QUuid id;
        QString label;
        bool enabled;
    };
    bool showWelcomeSlides() const;
    void setShowWelcomeSlides(bool on);
    /// One row per stored intro slide, in order; none while the intro slides are off.
    std::vector<IntroRow> introRows() const;
    /// The caption in place of the rows when the intro slides are on and there are none; else empty.
    QString introCaption() const;
    void setIntroSlideEnabled(QUuid slideID, bool enabled) { m_intro.setEnabled(slideID, enabled); }

Q_SIGNALS:
    /// Something the popover shows may have changed (settings, photos, the intro choice).
    void changed();

private:
    store::PhotoLibrary& m_photos;
    store::StudioCatalogue& m_catalogue;
    IntroSlideChoice& m_intro;
    slideshow::DurationProbe m_probe;
};

/// `seconds` with one decimal in the C locale, directly followed by "s" and `suffix`.
QString secondsText(double seconds, const QString& suffix);

}  // namespace corvane::show
