#include "show/slideshow/SlideshowPlayerView.h"

#include "render/display/WatermarkOverlay.h"
#include "render/slideshow/SlideshowFrame.h"

#include <QPainter>

namespace corvane::show {

namespace {
constexpr int kFrameMilliseconds = 16;
}

SlideshowPlayerView::SlideshowPlayerView(std::unique_ptr<slideshow::SlideshowTimeline> timeline,
                                         slideshow::ShowClock& clock, RenderContext context,
                                         platform::Preferences& preferences, QString watermarkText, QWidget* parent)
    : QWidget(parent),
      m_timeline(std::move(timeline)),
      m_clock(clock),
      m_context(context),
      m_preferences(preferences),
      m_watermarkText(std::move(watermarkText)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_frames.setInterval(kFrameMilliseconds);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &SlideshowPlayerView::animate);
    connect(m_timeline.get(), &slideshow::SlideshowTimeline::changed, this, &SlideshowPlayerView::animate);
    connect(&preferences.changes(), &platform::PreferenceChanges::changed, this, [this](const QString& key) {
        if (key == QLatin1String(display::watermarkPreferenceKey)) update();
    });
}

SlideshowPlayerView::~SlideshowPlayerView() { m_timeline->cancel(); }

void SlideshowPlayerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timeline->start();
}

void SlideshowPlayerView::hideEvent(QHideEvent* event) {
    // Off the screen the show is over: the timeline ends without another callback.
    m_timeline->cancel();
    m_frames.stop();
    QWidget::hideEvent(event);
}

void SlideshowPlayerView::animate() {
    update();
    const bool moving = m_timeline->isMoving(m_clock.now());
    if (moving && !m_frames.isActive()) m_frames.start();
    if (!moving && m_frames.isActive()) m_frames.stop();
}

void SlideshowPlayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool watermark = m_preferences.boolValue(QLatin1String(display::watermarkPreferenceKey), false);
    slideshow::paintSlideshowFrame(painter, rect(), m_timeline->frameAt(m_clock.now()), m_context,
                                   [&](QPainter& p, const QRectF& area) {
                                       if (watermark) display::WatermarkOverlay::paint(p, area, m_watermarkText);
                                   });
}

}  // namespace corvane::show
