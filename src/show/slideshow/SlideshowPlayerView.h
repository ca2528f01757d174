#pragma once
// The slideshow's full-screen picture on the customer screen: paints its timeline's frame (photos with their
// cross-fades, the intro slides, the end fade) and the studio's watermark once the intro is over, while the
// "watermarkOn" preference is set. Starts its timeline when it comes on screen and cancels it when it leaves,
// so a closed window ends the show's picture with no further callback. Owned by the slideshow's customer
// window; main thread.

#include "platform/Preferences.h"
#include "render/RenderContext.h"
#include "slideshow/ShowClock.h"
#include "slideshow/SlideshowTimeline.h"

#include <QTimer>
#include <QWidget>

#include <memory>

namespace corvane::show {

class SlideshowPlayerView : public QWidget {
    Q_OBJECT
public:
    /// `clock` and `preferences` must outlive the view.
    SlideshowPlayerView(std::unique_ptr<slideshow::SlideshowTimeline> timeline, slideshow::ShowClock& clock,
                        RenderContext context, platform::Preferences& preferences, QString watermarkText,
                        QWidget* parent = nullptr);
    ~SlideshowPlayerView() override;

    slideshow::SlideshowTimeline& timeline() const { return *m_timeline; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Repaints now and keeps repainting at the screen's pace while something moves.
    void animate();

    std::unique_ptr<slideshow::SlideshowTimeline> m_timeline;
    slideshow::ShowClock& m_clock;
    RenderContext m_context;
    platform::Preferences& m_preferences;
    QString m_watermarkText;
    QTimer m_frames;
};

}  // namespace corvane::show
