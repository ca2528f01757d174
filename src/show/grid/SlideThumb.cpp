#include "show/grid/SlideThumb.h"

#include "render/Monochrome.h"
#include "ui/photos/ThumbnailCell.h"
#include "store/photos/ImageCache.h"

#include <QPainter>

namespace corvane::show {

namespace {
constexpr int kThumbSpinnerMilliseconds = 100;
constexpr qreal kSpinnerSize = 32;  // the large spinner
}  // namespace

SlideThumb::SlideThumb(const ImageItem& photo, ImageCache& cache, double bwContrast, QWidget* parent)
    : QWidget(parent), m_photo(photo), m_bwContrast(bwContrast) {
    m_spinner.setInterval(kThumbSpinnerMilliseconds);
    connect(&m_spinner, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_spinner.start();
    // Delivered at once when the cache holds it, else on this widget's thread while it still lives.
    cache.thumbnail(photo.thumbnailPath, kMaxPixel, this, [this](const QImage& image) {
        if (image.isNull()) return;
        m_image = m_photo.blackAndWhite ? blackAndWhite(image, m_bwContrast) : image;
        m_spinner.stop();
        update();
    });
}

void SlideThumb::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_image.isNull()) {
        const double turn = ui::spinnerTurnNow();
        ui::paintSpinner(painter,
                         QRectF(QPointF(rect().center()) - QPointF(kSpinnerSize, kSpinnerSize) / 2,
                                QSizeF(kSpinnerSize, kSpinnerSize)),
                         turn, QColor(255, 255, 255, 200));
        return;
    }
    // Fitted whole, centred, proportions kept.
    const QSizeF size = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    const qreal scale = std::min(width() / size.width(), height() / size.height());
    const QSizeF drawn = size * scale;
    const QRectF target(QPointF(rect().center()) - QPointF(drawn.width(), drawn.height()) / 2, drawn);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}

}  // namespace corvane::show
