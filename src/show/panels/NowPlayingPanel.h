#pragma once
// The panel the photographer's screen shows while a slideshow runs on the customer screen: the photo up (or
// the intro's stars) in a rounded black preview, its place in the show and the time played or left, redrawn
// once a second. It only follows the slideshow controller's published state and changes nothing. The photo's
// picture is a widget the Show screen makes (the running-order grid's picture), so both load it alike.
// Main thread; owned by the Show screen.

#include "show/panels/NowPlaying.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QLabel;

namespace corvane::ui {
class SymbolLabel;
}

namespace corvane::show {

class NowPlayingPreview;

class NowPlayingPanel : public QWidget {
    Q_OBJECT
public:
    /// Makes the picture of one photo for the preview; it fills the preview and is deleted when another
    /// photo comes up.
    using PictureFactory = std::function<QWidget*(const ImageItem& photo, QWidget* parent)>;
    /// The wall clock the time label reads (tests set their own).
    using WallClock = std::function<QDateTime()>;

    explicit NowPlayingPanel(PictureFactory makePicture, QWidget* parent = nullptr);

    void setState(NowPlayingState state);
    const NowPlayingState& state() const { return m_state; }
    void setWallClock(WallClock clock);

    QString titleText() const;
    /// The time label's text; empty while it is hidden (no start yet).
    QString timeText() const;
    /// The picture widget in the preview now; null during the intro or with no photo.
    QWidget* picture() const;

    /// Follows `controller`'s published values from now on (any object with the controller's getters and
    /// change signals), for as long as both live.
    template <class Controller>
    void follow(const Controller& controller) {
        const auto refresh = [this, &controller] {
            setState({controller.startedAt(), controller.endsAt(), controller.inIntro(), controller.runningItems(),
                      controller.currentIndex()});
        };
        for (auto signal : {&Controller::startedAtChanged, &Controller::endsAtChanged, &Controller::inIntroChanged,
                            &Controller::runningItemsChanged, &Controller::currentIndexChanged})
            connect(&controller, signal, this, refresh);
        refresh();
    }

private:
    void tick();

    NowPlayingState m_state;
    WallClock m_now;
    NowPlayingPreview* m_preview;
    QLabel* m_title;
    ui::SymbolLabel* m_time;
    QTimer m_ticks;
};

}  // namespace corvane::show
