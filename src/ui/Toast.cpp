#include "ui/Toast.h"

#include "ui/Tokens.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace corvane::ui {
namespace {
constexpr int padX = 16;
constexpr int padY = 8;
constexpr int bottomMargin = 24;
}  // namespace

Toast::Toast(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(textFont(TextStyle::Callout, QFont::Medium));
    hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    parent->installEventFilter(this);
}

void Toast::showText(const QString& text) {
    m_text = text;
    place();
    raise();
    show();
    update();
    m_timer.start(shownMilliseconds);
}

QSize Toast::sizeHint() const {
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(m_text) + 2 * padX, metrics.height() + 2 * padY);
}

void Toast::place() {
    const QWidget* host = parentWidget();
    const QSize size = sizeHint().boundedTo(QSize(std::max(host->width() - 40, 40), 200));
    move((host->width() - size.width()) / 2, host->height() - size.height() - bottomMargin);
    resize(size);
}

bool Toast::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
    return QWidget::eventFilter(watched, event);
}

void Toast::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, QColor(30, 30, 30, 225));
    p.setPen(Qt::white);
    p.drawText(rect().adjusted(padX, 0, -padX, 0), Qt::AlignCenter,
               p.fontMetrics().elidedText(m_text, Qt::ElideRight, width() - 2 * padX));
}

}  // namespace corvane::ui
