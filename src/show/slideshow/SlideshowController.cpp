#include "show/slideshow/SlideshowController.h"

#include "platform/AudioDuration.h"
#include "render/display/CustomerWindow.h"
#include "render/display/ScreenLossGuard.h"
#include "render/slideshow/IntroSlide.h"
#include "show/slideshow/SlideshowPlayerView.h"
#include "slideshow/QtAudioBackend.h"
#include "slideshow/ShowClock.h"
#include "slideshow/SlideImageSource.h"
#include "slideshow/SlideshowTimeline.h"
#include "ui/section/SectionCommands.h"

#include <QKeyEvent>

namespace corvane::show {

namespace {
constexpr double kShortestSwitchFade = 1.0;
constexpr double kShortestSwitchWait = 0.1;
}  // namespace

struct SlideshowController::OwnServices {
    slideshow::SystemShowClock clock;
    slideshow::QtAudioBackend audio;
    slideshow::CachedSlideImages images;
};

SlideshowController::SlideshowController(QObject* parent)
    : SlideshowController(std::make_unique<OwnServices>(), parent) {}

SlideshowController::SlideshowController(std::unique_ptr<OwnServices> own, QObject* parent)
    : SlideshowController(Services{own->audio, own->clock, own->images, platform::Preferences::standard(),
                                   platform::audioDuration, slideshow::systemRandomIndex()},
                          parent) {
    m_own = std::move(own);
}

SlideshowController::SlideshowController(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_audio(m_services.audio, m_services.clock) {}

SlideshowController::~SlideshowController() { stop(); }

display::CustomerWindow* SlideshowController::window() const { return m_window; }

void SlideshowController::start(const StartRequest& request) {
    if (request.photos.empty() || m_isRunning) return;
    stop();  // anything a previous show left behind

    const AppSettings& settings = request.settings;
    slideshow::ShowRequest show{request.photos, request.timePerPhoto, request.singlePass, request.musicFile, {}};
    if (request.welcomeSlides)
        show.welcomeSlides = *request.welcomeSlides;
    else if (settings.showWelcomeSlides)
        show.welcomeSlides = settings.welcomeSlides;
    const slideshow::ShowTiming timing = slideshow::timeShow(show, settings, m_services.probe, m_services.random);
    m_endFade = timing.endFade;

    auto timeline = std::make_unique<slideshow::SlideshowTimeline>(
        slideshow::SlideshowTimeline::Input{
            timing.photos, settings.dissolveDuration, timing.timePerPhoto, request.singlePass, timing.endFade,
            slideshow::makeIntroSlides(show.welcomeSlides, timing.introDurations, request.customerName)},
        m_services.clock, m_services.images);
    const QPointer<SlideshowController> self(this);
    timeline->onProgress = [self](int index, bool inIntro) {
        if (!self) return;
        self->setCurrentIndex(index);
        self->setInIntro(inIntro);
    };
    timeline->onFinished = [self] {
        if (self) self->finishShow();
    };
    RenderContext context;
    context.bwContrast = settings.bwContrast;
    auto view = std::make_unique<SlideshowPlayerView>(std::move(timeline), m_services.clock, context,
                                                      m_services.preferences, settings.watermarkText());
    m_window = new display::CustomerWindow(display::CustomerWindowRole::slideshow, std::move(view), request.screen);
    m_window->showOn(request.screen);

    m_screenGuard = std::make_unique<display::ScreenLossGuard>(request.screen, false, [this] { stop(); });
    startMusic(request, timing);
    m_keyToken = platform::KeyMonitor::instance().add([this](const QKeyEvent& press) {
        if (!ui::sectionChord(ui::commands::showStopSlideshow, press.key(), press.modifiers())) return false;
        stop();
        return true;
    });

    const QDateTime now = m_services.clock.wallNow();
    std::optional<QDateTime> endsAt;
    if (timing.endsAfter) endsAt = now.addMSecs(qint64(std::llround(*timing.endsAfter * 1000)));
    publish(now, request.photos, !show.welcomeSlides.empty(), endsAt, true);
}

void SlideshowController::startMusic(const StartRequest& request, const slideshow::ShowTiming& timing) {
    const AppSettings& settings = request.settings;
    if (timing.playlist.empty()) return;
    m_audio.stop();
    m_audio.setVolume(settings.musicVolume);
    m_audio.setIndex(0);
    if (!timing.hasWelcomeMusic) {
        m_audio.setPlaylist(timing.playlist);
        m_audio.setLoopPlaylist(timing.loopPlaylist);
        m_audio.playCurrent(0);
        return;
    }
    // The welcome song loops for as long as the intro lasts; the show's songs fade in over its last moments so
    // that the first song is at full volume as the first photo comes.
    // A welcome song whose name is no file name plays nothing, like a missing file; the switch still comes.
    m_audio.setPlaylist(timing.welcomeSong ? std::vector<QString>{*timing.welcomeSong} : std::vector<QString>{});
    m_audio.setLoopPlaylist(true);
    m_audio.playCurrent(0);
    const double fade = std::max(settings.dissolveDuration, kShortestSwitchFade);
    if (m_musicSwitch) m_services.clock.cancel(m_musicSwitch);
    m_musicSwitch = m_services.clock.at(
        m_services.clock.now() + std::max(timing.introTime - fade, kShortestSwitchWait),
        [this, playlist = timing.playlist, loop = timing.loopPlaylist, volume = settings.musicVolume, fade] {
            m_musicSwitch = 0;
            if (m_isRunning) m_audio.crossfade(playlist, loop, volume, fade);
        });
}

void SlideshowController::finishShow() {
    if (!m_isRunning) return;
    m_audio.fadeOut(m_endFade);
    // The music and the picture fade out together; the window closes after them.
    if (m_finishing) m_services.clock.cancel(m_finishing);
    m_finishing = m_services.clock.at(m_services.clock.now() + m_endFade, [this] {
        m_finishing = 0;
        stop();
    });
}

void SlideshowController::stop() {
    if (!m_isRunning && !m_window) return;
    if (m_window) m_window->dispose();
    m_window = nullptr;
    m_keyToken.reset();
    if (m_musicSwitch) m_services.clock.cancel(m_musicSwitch);
    m_musicSwitch = 0;
    if (m_finishing) m_services.clock.cancel(m_finishing);
    m_finishing = 0;
    m_audio.stop();
    m_screenGuard.reset();
    publish(std::nullopt, {}, false, std::nullopt, false);
}

void SlideshowController::setCurrentIndex(int index) {
    m_currentIndex = index;
    Q_EMIT currentIndexChanged();
}

void SlideshowController::setInIntro(bool inIntro) {
    m_inIntro = inIntro;
    Q_EMIT inIntroChanged();
}

void SlideshowController::publish(std::optional<QDateTime> startedAt, std::vector<ImageItem> items, bool inIntro,
                                  std::optional<QDateTime> endsAt, bool running) {
    m_startedAt = std::move(startedAt);
    Q_EMIT startedAtChanged();
    m_runningItems = std::move(items);
    Q_EMIT runningItemsChanged();
    setCurrentIndex(0);
    setInIntro(inIntro);
    m_endsAt = std::move(endsAt);
    Q_EMIT endsAtChanged();
    m_isRunning = running;
    Q_EMIT isRunningChanged();
}

}  // namespace corvane::show
