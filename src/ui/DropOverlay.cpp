#include "ui/DropOverlay.h"

#include "ui/Shapes.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QEvent>

#include <algorithm>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>

namespace corvane::ui {

namespace {
constexpr qreal kSymbol = 16, kOverlayGap = 8, kOverlayPadX = 16, kOverlayPadY = 10;
}

DropOverlay::DropOverlay(const QString& text, QWidget* target) : QWidget(target), m_text(text) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(200);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        if (m_opacity->opacity() <= 0) hide();
    });
    target->installEventFilter(this);
    setGeometry(target->rect());
    hide();
}

void DropOverlay::setText(const QString& text) {
    m_text = text;
    update();
}

void DropOverlay::setShown(bool shown) {
    m_fade->stop();
    if (shown) {
        setGeometry(parentWidget()->rect());
        raise();
        show();
    }
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(shown ? 1.0 : 0.0);
    m_fade->start();
}

bool DropOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

QRectF DropOverlay::capsuleRect() const {
    const QFontMetricsF metrics(textFont(TextStyle::Headline));
    const qreal w = kOverlayPadX * 2 + kSymbol + kOverlayGap + metrics.horizontalAdvance(m_text);
    const qreal h = kOverlayPadY * 2 + std::max(kSymbol, metrics.height());
    return QRectF(QPointF(width() / 2.0 - w / 2, height() / 2.0 - h / 2), QSizeF(w, h));
}

void DropOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), colors::withOpacity(colors::accent(), 0.12));

    // Stroked inside its outline: the 3-pixel pen runs 1.5 inside the inset rectangle's edge.
    const QRectF frame = QRectF(rect()).adjusted(8 + 1.5, 8 + 1.5, -8 - 1.5, -8 - 1.5);
    QPen dashed(colors::accent(), 3, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashed.setDashPattern({10.0 / 3, 6.0 / 3});
    dashed.setMiterLimit(10);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawPath(continuousRoundedRect(frame, 12 - 1.5));

    const QRectF capsule = capsuleRect();
    paintCapsule(p, capsule, QColor(255, 255, 255, 210), colors::withOpacity(colors::separator(), 0.6));
    const QRectF symbol(capsule.left() + kOverlayPadX, capsule.center().y() - kSymbol / 2, kSymbol, kSymbol);
    SymbolRegistry::instance().paint(p, symbol, QStringLiteral("square.and.arrow.down.on.square"), colors::label());
    p.setPen(colors::label());
    p.setFont(textFont(TextStyle::Headline));
    p.drawText(QRectF(symbol.right() + kOverlayGap, capsule.top(),
                      capsule.right() - symbol.right() - kOverlayGap - kOverlayPadX + 1, capsule.height()),
               Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

}  // namespace corvane::ui
