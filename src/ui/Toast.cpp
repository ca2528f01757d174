#include "ui/Toast.h"

#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace corvane::ui {
namespace {
constexpr int padX = 18;
constexpr int padY = 11;
constexpr int spacing = 12;
constexpr int bottomMargin = 26;
constexpr int symbolSize = 18;
}  // namespace

Toast::Toast(const QString& symbol, const QString& actionText, QWidget* parent, const platform::Clock& clock)
    : QWidget(parent), m_expiry(shownMilliseconds, std::bind(&QWidget::hide, this), clock) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padX, padY, padX, padY);
    row->setSpacing(spacing);
    m_symbol = new SymbolIcon(symbol, symbolSize, Qt::white, this);
    row->addWidget(m_symbol);
    m_text = makeLabel({}, textFont(TextStyle::Body, QFont::Medium), Qt::white, this);
    m_text->setTextFormat(Qt::PlainText);
    row->addWidget(m_text, 1);
    m_action = new Button(actionText, ButtonStyle::Prominent, ControlSize::Small, this);
    row->addWidget(m_action);
    connect(m_action, &QAbstractButton::clicked, this, [this] {
        m_expiry.stop();
        hide();
        Q_EMIT actionClicked();
    });

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.35));
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 5);
    setGraphicsEffect(shadow);
    hide();
    parent->installEventFilter(this);
}

void Toast::showText(const QString& text) {
    m_text->setText(text);
    place();
    raise();
    show();
    update();
    m_expiry.start();
}

QString Toast::text() const { return m_text->text(); }

QString Toast::symbol() const { return m_symbol->name(); }

QSize Toast::sizeHint() const {
    const QFontMetrics metrics(m_text->font());
    const QSize button = m_action->sizeHint();
    const int width =
        padX + symbolSize + spacing + metrics.horizontalAdvance(m_text->text()) + spacing + button.width() + padX;
    const int height = std::max({symbolSize, metrics.height(), button.height()}) + 2 * padY;
    return QSize(width, height);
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
    p.fillPath(capsule, QColor::fromRgbF(0, 0, 0, 0.82));
}

}  // namespace corvane::ui
