#pragma once
// The player's timeline: the intro slides, then the photos one after another with cross-fades, once or looping,
// and at the end of a single pass a fade to black. Every wait is a deadline counted from a fixed start (the
// intro's and the photos'), so the time a photo takes to load never stretches the show against its music.
// Produces the picture to show at any instant (frameAt) and reports which photo is coming on screen. Made by
// the slideshow controller for one show, owned by the player window, which starts it when it comes on screen
// and cancels it when it goes. Main thread.

#include "model/ImageItem.h"
#include "render/slideshow/IntroSlide.h"
#include "render/slideshow/SlideshowFrame.h"
#include "slideshow/ShowClock.h"
#include "slideshow/SlideImageSource.h"

#include <QObject>

#include <functional>
#include <vector>

namespace corvane::slideshow {

/// A value that moves from one level to another with an ease-in-out curve over a length of time.
struct Fade {
    double from = 0;
    double to = 0;
    double start = 0;
    double length = 0;

    double at(double time) const;
    /// Stands at `value` from now on.
    void set(double value);
    /// Moves from where it is at `now` to `target` over `seconds`, starting at `start`.
    void animate(double target, double now, double seconds, double start);
    bool isMoving(double time) const { return time < start + length && from != to; }
};

class SlideshowTimeline : public QObject {
    Q_OBJECT
public:
    struct Input {
        std::vector<ImageItem> items;  ///< the photos in running order (repeats included)
        double fade = 2;               ///< f: every fade, as stored (0: every change is a cut)
        double slideDuration = 5;      ///< how long a photo stays after its fade-in
        bool singlePass = true;
        double endFade = 4;
        std::vector<IntroSlide> intro;
    };

    /// `clock` and `images` must outlive the timeline.
    SlideshowTimeline(Input input, ShowClock& clock, SlideImageSource& images, QObject* parent = nullptr);
    ~SlideshowTimeline() override;

    /// (index of the photo coming on screen, whether the intro plays): (0, true) as the intro starts, (0, false)
    /// as the first photo is revealed, (k, false) as photo k starts to come in.
    std::function<void(int index, bool inIntro)> onProgress;
    /// Once, as a single pass ends, just before the fade to black.
    std::function<void()> onFinished;

    /// Plays from now. Nothing happens for an empty photo list. Once only.
    void start();
    /// Stops for good: no further change and no callback.
    void cancel();
    bool isCancelled() const { return m_cancelled; }

    /// The picture at `time` on the clock.
    SlideshowFrame frameAt(double time) const;
    /// Whether something moves at `time` (the window then keeps repainting).
    bool isMoving(double time) const;
    int index() const { return m_index; }

Q_SIGNALS:
    /// The state changed: a fade started, a picture arrived, a slide came.
    void changed();

private:
    void waitUntil(double deadline, std::function<void()> next);
    void afterFirstPhoto(const QImage& image);
    void playIntroSlide(std::size_t k);
    void endIntro();
    void playPhotos();
    void nextPhoto();
    void showSlide(int k, std::function<void()> then);
    void finish();
    void report(int index, bool inIntro);
    double hold(double seconds) const;

    Input m_input;
    ShowClock& m_clock;
    SlideImageSource& m_images;
    bool m_started = false;
    bool m_cancelled = false;
    ShowClock::TimerId m_wait = 0;

    double m_introStart = 0;            ///< T0
    std::vector<double> m_introStarts;  ///< S(k), and S(n) last
    double m_loopStart = 0;             ///< L0
    int m_photosStarted = 0;            ///< photos started counting from L0

    int m_index = 0;
    QImage m_currentImage;
    QImage m_previousImage;
    bool m_currentBW = false;
    bool m_previousBW = false;
    Fade m_currentVisible;
    Fade m_introVisible;
    Fade m_introCover;
    Fade m_ending;
    std::optional<IntroSlideContent> m_currentIntro;
    QImage m_introPicture;
    bool m_introDidLoad = false;
    int m_introLoad = 0;  ///< which slide's picture load counts
};

}  // namespace corvane::slideshow
