/*
 * Floats a notice over its parent and drives it with one number, m_presence, from 0 (below the
 * bottom edge, transparent) to 1 (at rest, opaque). showText() and leave() only choose the target;
 * moveTo() animates towards it, and each step goes through applyPresence(), which sets the
 * shadow's opacity and has place() recompute the geometry. m_leaving decides whether the end of an
 * animation hides the widget. The expiry and the action button both end in leave().
 */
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

/// The capsule's shadow, drawing the capsule and its shadow at an opacity of its own, so that the whole notice
/// fades as one (a widget has one graphics effect).
class FadingShadow : public QGraphicsDropShadowEffect {
public:
    using QGraphicsDropShadowEffect::QGraphicsDropShadowEffect;

    void setOpacity(qreal opacity) {
        if (opacity == m_opacity) return;
        m_opacity = opacity;
        update();
    }

protected:
    void draw(QPainter* painter) override {
        painter->save();
        // Multiplied into the painter's own opacity, not set over it; the base draw paints capsule
        // and shadow, so both fade together.
        painter->setOpacity(painter->opacity() * m_opacity);
        QGraphicsDropShadowEffect::draw(painter);
        painter->restore();
    }

private:
    qreal m_opacity = 1;
};

Toast::Toast(const QString& symbol, const QString& actionText, QWidget* parent, const platform::Clock& clock)
    : QWidget(parent), m_expiry(shownMilliseconds, std::bind(&Toast::leave, this), clock) {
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
        // Leaving comes first, so a handler that calls showText() brings the notice back instead
        // of having it dismissed afterwards.
        leave();
        Q_EMIT actionClicked();
    });

    m_shadow = new FadingShadow(this);
    m_shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.35));
    m_shadow->setBlurRadius(28);
    m_shadow->setOffset(0, 5);
    setGraphicsEffect(m_shadow);

    // Critically damped: the notice settles without overshooting its place.
    m_transition.setDuration(transitionMilliseconds);
    m_transition.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_transition, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyPresence(value.toReal()); });
    // Moving in finishes here too, hence the check. stop() emits no finished(), so a departure cut
    // short by showText() never hides the new notice.
    connect(&m_transition, &QVariantAnimation::finished, this, [this] {
        if (m_leaving) hide();
    });
    hide();
    parent->installEventFilter(this);
}

void Toast::showText(const QString& text) {
    m_text->setText(text);
    m_leaving = false;
    // Only a hidden notice starts from the edge; one caught halfway out turns back from where it
    // is.
    if (!isVisible()) m_presence = 0;
    place();
    raise();
    show();
    update();
    moveTo(1);
    m_expiry.start();
}

void Toast::leave() {
    m_expiry.stop();
    if (!isVisible()) return;
    m_leaving = true;
    moveTo(0);
}

void Toast::moveTo(qreal presence) {
    m_transition.stop();
    m_transition.setStartValue(m_presence);
    m_transition.setEndValue(presence);
    m_transition.start();
}

void Toast::applyPresence(qreal presence) {
    m_presence = presence;
    m_shadow->setOpacity(presence);
    place();
}

QString Toast::text() const { return m_text->text(); }

QString Toast::symbol() const { return m_symbol->name(); }

QSize Toast::sizeHint() const {
    // Repeats the row layout's sums, so both must change together: text 100 and button 80 wide
    // give 18 + 18 + 12 + 100 + 12 + 80 + 18 = 258.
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
    // In a host 600 high, a notice 40 high rests at y = 534. At presence 0 it is pushed down by 40
    // + 26 = 66 to y = 600, just out of sight.
    const int rest = host->height() - size.height() - bottomMargin;
    const int below = qRound((1 - m_presence) * (size.height() + bottomMargin));
    move((host->width() - size.width()) / 2, rest + below);
    resize(size);
}

bool Toast::eventFilter(QObject* watched, QEvent* event) {
    // A hidden notice can wait, as showText() places it before showing.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
    return QWidget::eventFilter(watched, event);
}

void Toast::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    // Half a pixel in on each side keeps the antialiased edge inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, QColor::fromRgbF(0, 0, 0, 0.82));
}

}  // namespace corvane::ui
