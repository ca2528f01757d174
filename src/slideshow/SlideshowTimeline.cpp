/*
 * Runs a show as a chain of callbacks: a step changes fades or images, then arms the next wait on
 * the clock or asks for an image. One timer id stands for the pending wait, and the cancelled
 * flag, tested when a callback arrives, breaks the chain. Drawing is separate: the steps store
 * levels, start and length in Fade values, and frameAt works out the opacities for whatever time
 * it is given.
 */
#include "slideshow/SlideshowTimeline.h"

#include "slideshow/ShowTiming.h"

#include <QEasingCurve>
#include <QPointer>

#include <algorithm>

namespace corvane::slideshow {

namespace {
/// The new photo is drawn once, transparent, before its fade starts from the old frame.
constexpr double kFirstDrawPause = 0.02;

const QEasingCurve& easeInOut() {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve;
}
}  // namespace

double Fade::at(double time) const {
    // Written as a negated comparison so that a zero or NaN length never reaches the division
    // below. A zero-length fade is a cut: from before its start, to from its start on. With from
    // 0, to 1, start 10 and length 2, time 9 gives 0, 11 gives 0.5 and 12 gives 1.
    if (!(length > 0) || time >= start + length) return time < start ? from : to;
    if (time <= start) return from;
    return from + (to - from) * easeInOut().valueForProgress((time - start) / length);
}

void Fade::set(double value) { *this = Fade{value, value, 0, 0}; }

void Fade::animate(double target, double now, double seconds, double begin) {
    // The level is read before the fade is overwritten, so a fade interrupted half way goes on
    // from there without a jump.
    const double current = at(now);
    *this = Fade{current, target, begin, std::max(seconds, 0.0)};
}

SlideshowTimeline::SlideshowTimeline(Input input, ShowClock& clock, SlideImageSource& images, QObject* parent)
    : QObject(parent), m_input(std::move(input)), m_clock(clock), m_images(images) {
    // The cover is opaque from the outset, so a frame asked for before the first photo has loaded
    // has it fully up.
    m_introCover.set(1);
}

SlideshowTimeline::~SlideshowTimeline() { cancel(); }

double SlideshowTimeline::hold(double seconds) const { return std::max(seconds, kShortestHold); }

void SlideshowTimeline::cancel() {
    m_cancelled = true;
    if (m_wait) m_clock.cancel(m_wait);
    m_wait = 0;
}

void SlideshowTimeline::waitUntil(double deadline, std::function<void()> next) {
    // A deadline already past costs no wait, but still runs from the clock, so a show far behind catches up
    // step by step instead of recursing.
    m_wait = m_clock.at(deadline, [this, next = std::move(next)] {
        // Cleared before next runs, because next usually arms another wait and stores its id here;
        // clearing afterwards would lose that id and cancel could not stop the timer.
        m_wait = 0;
        if (!m_cancelled) next();
    });
}

void SlideshowTimeline::report(int index, bool inIntro) {
    if (onProgress) onProgress(index, inIntro);
}

void SlideshowTimeline::start() {
    if (m_started || m_cancelled) return;
    m_started = true;
    if (m_input.items.empty()) return;
    m_images.load(m_input.items[0].displayPath, this, [this](const QImage& image) {
        if (!m_cancelled) afterFirstPhoto(image);
    });
}

void SlideshowTimeline::afterFirstPhoto(const QImage& image) {
    m_currentImage = image;
    m_currentBW = m_input.items[0].blackAndWhite;
    if (m_input.items.size() >= 2) m_images.prefetch(m_input.items[1].displayPath);
    if (!m_input.intro.empty()) {
        report(0, true);
        if (m_cancelled) return;
        m_currentVisible.set(1);  // under the black intro layer
        m_introStart = m_clock.now();
        // Running start times, with the end of the last slide as an extra entry so that k + 1 is
        // valid for every slide. With a fade of 2 and holds of 5 and 3 the list is 0, 9, 16.
        m_introStarts = {0};
        for (const IntroSlide& slide : m_input.intro)
            m_introStarts.push_back(m_introStarts.back() + 2 * m_input.fade + hold(slide.duration));
        playIntroSlide(0);
        return;
    }
    m_introCover.set(0);
    const double now = m_clock.now();
    m_currentVisible.animate(1, now, m_input.fade, now);
    Q_EMIT changed();
    report(0, false);
    if (!m_cancelled) playPhotos();
}

void SlideshowTimeline::playIntroSlide(std::size_t k) {
    const double f = m_input.fade;
    const IntroSlide& slide = m_input.intro[k];
    const double begins = m_introStart + m_introStarts[k];
    m_currentIntro = slide.content;
    m_introPicture = QImage();
    m_introDidLoad = false;
    // Numbers this slide's load, so a picture that arrives after the next slide has begun is
    // dropped.
    const int load = ++m_introLoad;
    if (const std::optional<QString> file = slide.content.pictureFile()) {
        m_images.load(*file, this, [this, load](const QImage& picture) {
            if (m_cancelled || load != m_introLoad) return;
            m_introPicture = picture;
            m_introDidLoad = true;
            Q_EMIT changed();
        });
    } else {
        m_introDidLoad = true;
    }
    const double now = m_clock.now();
    m_introVisible.animate(1, now, f, now);
    Q_EMIT changed();

    // Counted from the planned start, not from now, so a late slide loses hold time instead of
    // delaying the rest. With a fade of 2 and a hold of 5, a slide planned at 9 fades out at 16
    // and the next is due at 18.
    waitUntil(begins + f + hold(slide.duration), [this, k, f] {
        const double now = m_clock.now();
        m_introVisible.animate(0, now, f, now);
        Q_EMIT changed();
        waitUntil(m_introStart + m_introStarts[k + 1], [this, k] {
            if (k + 1 < m_input.intro.size())
                playIntroSlide(k + 1);
            else
                waitUntil(m_introStart + m_introStarts.back() + kBlackAfterIntro, [this] { endIntro(); });
        });
    });
}

void SlideshowTimeline::endIntro() {
    const double now = m_clock.now();
    m_introCover.animate(0, now, m_input.fade, now);
    Q_EMIT changed();
    report(0, false);
    if (m_cancelled) return;
    waitUntil(m_introStart + m_introStarts.back() + kBlackAfterIntro + m_input.fade, [this] { playPhotos(); });
}

void SlideshowTimeline::playPhotos() {
    if (m_input.items.size() == 1) {
        // One photo: it stays for its hold, counted from now, then a single pass ends.
        if (m_input.singlePass) waitUntil(m_clock.now() + hold(m_input.slideDuration), [this] { finish(); });
        return;
    }
    // The first photo is already up, so the count starts at 1 and the first deadline is one full
    // period away.
    m_loopStart = m_clock.now();
    m_photosStarted = 1;
    nextPhoto();
}

void SlideshowTimeline::nextPhoto() {
    const double period = m_input.fade + hold(m_input.slideDuration);
    // With a fade of 2 and a hold of 5 the period is 7: three photos change at 7 and 14 after the
    // loop start, and a single pass finishes at 21.
    waitUntil(m_loopStart + m_photosStarted * period, [this] {
        const int count = int(m_input.items.size());
        if (m_input.singlePass && m_photosStarted >= count) return finish();
        showSlide((m_index + 1) % count, [this] {
            // Counted only once the image is in, so a slow load never has two slides under way;
            // the next deadline may then be past and the show catches up.
            ++m_photosStarted;
            nextPhoto();
        });
    });
}

void SlideshowTimeline::showSlide(int k, std::function<void()> then) {
    const int count = int(m_input.items.size());
    k = std::clamp(k, 0, count - 1);
    m_images.load(m_input.items[std::size_t(k)].displayPath, this,
                  [this, k, count, then = std::move(then)](const QImage& image) {
                      if (m_cancelled) return;
                      m_previousImage = m_currentImage;
                      m_previousBW = m_currentBW;
                      m_index = k;
                      m_currentImage = image;
                      m_currentBW = m_input.items[std::size_t(k)].blackAndWhite;
                      report(m_index, false);
                      // The progress callback may have cancelled the show, so the flag is tested
                      // again before any fade starts.
                      if (m_cancelled) return;
                      const double now = m_clock.now();
                      m_currentVisible.set(0);
                      m_currentVisible.animate(1, now, m_input.fade, now + kFirstDrawPause);
                      m_images.prefetch(m_input.items[std::size_t((m_index + 1) % count)].displayPath);
                      Q_EMIT changed();
                      then();
                  });
}

void SlideshowTimeline::finish() {
    if (onFinished) onFinished();
    // The owner may cancel from onFinished, in which case the fade to black is skipped.
    if (m_cancelled) return;
    const double now = m_clock.now();
    m_ending.animate(1, now, m_input.endFade, now);
    Q_EMIT changed();
}

SlideshowFrame SlideshowTimeline::frameAt(double time) const {
    SlideshowFrame frame;
    frame.previousImage = m_previousImage;
    frame.previousBW = m_previousBW;
    frame.currentImage = m_currentImage;
    frame.currentBW = m_currentBW;
    frame.currentOpacity = m_currentVisible.at(time);
    frame.introCover = m_introCover.at(time);
    frame.intro = m_currentIntro;
    frame.introPicture = m_introPicture;
    frame.introDidLoad = m_introDidLoad;
    frame.introOpacity = m_introVisible.at(time);
    frame.endOpacity = m_ending.at(time);
    return frame;
}

bool SlideshowTimeline::isMoving(double time) const {
    return m_currentVisible.isMoving(time) || m_introVisible.isMoving(time) || m_introCover.isMoving(time) ||
           m_ending.isMoving(time);
}

}  // namespace corvane::slideshow
