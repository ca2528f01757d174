#include "ui/crop/CropArea.h"

#include "ui/Tokens.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace corvane::ui {

CropArea::CropArea(const std::optional<CropRect>& initial, QWidget* parent)
    : QWidget(parent), m_editor(initial), m_shownCrop(m_editor.crop()) {
    setMinimumSize(120, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_glide = new QVariantAnimation(this);
    m_glide->setDuration(150);
    m_glide->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shownCrop = value.toRectF();
        update();
    });
    m_spinTimer = startTimer(80);
}

void CropArea::setImage(const QImage& image) {
    m_image = image;
    m_editor.setImageSize(image.isNull() ? QSizeF() : image.deviceIndependentSize());
    if (!image.isNull() && m_spinTimer) {
        killTimer(m_spinTimer);
        m_spinTimer = 0;
    }
    update();
}

void CropArea::reset() {
    m_glide->stop();
    const QRectF from = m_shownCrop;
    m_editor.reset();
    m_glide->setStartValue(from);
    m_glide->setEndValue(m_editor.crop());
    m_glide->start();
    m_shownCrop = from;
    Q_EMIT cropChanged();
}

QRectF CropArea::cropBoxRect() const {
    const QRectF r = imageRect();
    return QRectF(r.x() + m_shownCrop.x() * r.width(), r.y() + m_shownCrop.y() * r.height(),
                  m_shownCrop.width() * r.width(), m_shownCrop.height() * r.height());
}

void CropArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_image.isNull()) {
        paintProgress(p);
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = imageRect();
    p.drawImage(r, m_image);

    const QRectF box = cropBoxRect();
    QPainterPath dim;
    dim.setFillRule(Qt::OddEvenFill);
    dim.addRect(r);
    dim.addRect(box);
    p.fillPath(dim, QColor(0, 0, 0, 128));

    // The outline lies inside the box's edges.
    constexpr double line = 1.5;
    p.setPen(QPen(Qt::white, line));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(line / 2, line / 2, -line / 2, -line / 2));

    constexpr double d = CropEditor::handleDiameter;
    for (CropCorner corner :
         {CropCorner::topLeft, CropCorner::topRight, CropCorner::bottomLeft, CropCorner::bottomRight}) {
        const QPointF c = CropEditor::handleCentre(corner, box);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(c, d / 2, d / 2);
        p.setPen(QPen(QColor(0, 0, 0, 102), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, d / 2 - 0.5, d / 2 - 0.5);
    }
}

void CropArea::paintProgress(QPainter& p) const {
    // Twelve spokes, the brightest one turning: the platform's spinning progress mark.
    const QPointF centre = rect().center();
    for (int i = 0; i < 12; ++i) {
        const int age = (m_spinStep - i + 12) % 12;
        QColor colour = colors::secondaryLabel();
        colour.setAlphaF(std::max(0.15, 1.0 - age / 12.0) * colour.alphaF());
        p.save();
        p.translate(centre);
        p.rotate(i * 30.0);
        p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -6), QPointF(0, -11));
        p.restore();
    }
}

void CropArea::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_spinTimer) return QWidget::timerEvent(event);
    m_spinStep = (m_spinStep + 1) % 12;
    update();
}

void CropArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_editor.press(event->position(), size());
}

void CropArea::mouseMoveEvent(QMouseEvent* event) {
    if (!m_editor.moveTo(event->position())) return;
    m_glide->stop();
    m_shownCrop = m_editor.crop();
    update();
    Q_EMIT cropChanged();
}

void CropArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    m_editor.release();
}

}  // namespace corvane::ui
