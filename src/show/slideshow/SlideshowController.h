#pragma once
// Runs one slideshow at a time on the customer screen: times the show to its music, builds the intro slides,
// opens the slideshow's customer window with the player on the chosen screen, plays the music (the welcome
// song under the intro, cross-fading into the show's songs as the intro ends), stops on Escape and when the
// screen goes, fades the music out with the picture at the end of a single pass, and closes everything on
// stop. Publishes its state for the Show screen and the now-playing panel, one change signal per value,
// emitted on every assignment. The Show screen owns one for its whole life. Main thread.
//
// Escape is seen while one of this application's windows has the keyboard focus; a press while another
// application is active does not reach it (the desktop offers no global key monitor to an application).

#include "model/AppSettings.h"
#include "model/ImageItem.h"
#include "model/WelcomeSlide.h"
#include "platform/KeyMonitor.h"
#include "platform/Preferences.h"
#include "platform/ScreenDirectory.h"
#include "slideshow/AudioManager.h"
#include "slideshow/ShowTiming.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace corvane::display {
class CustomerWindow;
class ScreenLossGuard;
}  // namespace corvane::display

namespace corvane::slideshow {
class AudioBackend;
class ShowClock;
class SlideImageSource;
class SlideshowTimeline;
}  // namespace corvane::slideshow

namespace corvane::show {

class SlideshowController : public QObject {
    Q_OBJECT
public:
    /// What the controller runs on. Everything must outlive the controller.
    struct Services {
        slideshow::AudioBackend& audio;
        slideshow::ShowClock& clock;
        slideshow::SlideImageSource& images;
        platform::Preferences& preferences;
        slideshow::DurationProbe probe;
        slideshow::RandomIndex random;
    };

    /// What Play hands over.
    struct StartRequest {
        std::vector<ImageItem> photos;       ///< the running order
        AppSettings settings;                ///< the studio settings at the moment of Play
        platform::ScreenEntry screen;        ///< the customer screen
        std::optional<double> timePerPhoto;  ///< the Auto plan's; none for a manual show
        bool singlePass = true;              ///< false: repeat until stopped
        std::optional<QString> musicFile;    ///< the Auto plan's song file; none for a manual show
        QString customerName;                ///< greeted by customer-name slides
        /// The welcome slides to play; none: the settings' own when they are switched on.
        std::optional<std::vector<WelcomeSlide>> welcomeSlides;
    };

    /// A controller on the application's clock, audio output, image cache and preferences.
    explicit SlideshowController(QObject* parent = nullptr);
    /// A controller on `services` (tests).
    explicit SlideshowController(Services services, QObject* parent = nullptr);
    ~SlideshowController() override;

    /// Starts a show; does nothing when there are no photos or a show is running.
    void start(const StartRequest& request);
    /// Ends the show at once (picture and music) and returns to idle; does nothing when idle.
    void stop();

    bool isRunning() const { return m_isRunning; }
    std::optional<QDateTime> startedAt() const { return m_startedAt; }
    /// The photos handed to start(), without the repeats added for the music.
    const std::vector<ImageItem>& runningItems() const { return m_runningItems; }
    /// Index of the photo coming on screen in the player's list (repeats included).
    int currentIndex() const { return m_currentIndex; }
    bool inIntro() const { return m_inIntro; }
    /// When a single pass will end; none for a repeating show.
    std::optional<QDateTime> endsAt() const { return m_endsAt; }

    /// The show's window while one runs (tests and the now-playing panel's screenshots).
    display::CustomerWindow* window() const;
    slideshow::AudioManager& audio() { return m_audio; }

Q_SIGNALS:
    void isRunningChanged();
    void startedAtChanged();
    void runningItemsChanged();
    void currentIndexChanged();
    void inIntroChanged();
    void endsAtChanged();

private:
    struct OwnServices;
    SlideshowController(std::unique_ptr<OwnServices> own, QObject* parent);

    void startMusic(const StartRequest& request, const slideshow::ShowTiming& timing);
    void finishShow();
    void setCurrentIndex(int index);
    void setInIntro(bool inIntro);
    void publish(std::optional<QDateTime> startedAt, std::vector<ImageItem> items, bool inIntro,
                 std::optional<QDateTime> endsAt, bool running);

    std::unique_ptr<OwnServices> m_own;
    Services m_services;
    slideshow::AudioManager m_audio;

    QPointer<display::CustomerWindow> m_window;
    std::unique_ptr<display::ScreenLossGuard> m_screenGuard;
    platform::KeyMonitor::Token m_keyToken;
    slideshow::ShowClock::TimerId m_musicSwitch = 0;
    slideshow::ShowClock::TimerId m_finishing = 0;
    double m_endFade = 4.0;

    bool m_isRunning = false;
    std::optional<QDateTime> m_startedAt;
    std::vector<ImageItem> m_runningItems;
    int m_currentIndex = 0;
    bool m_inIntro = false;
    std::optional<QDateTime> m_endsAt;
};

}  // namespace corvane::show
