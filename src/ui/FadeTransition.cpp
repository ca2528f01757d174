#include "ui/FadeTransition.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

namespace corvane::ui {

QEasingCurve easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

FadeTransition::FadeTransition(QWidget* target, int durationMs)
    : QObject(target), m_target(target), m_shown(target->isVisibleTo(target->parentWidget())) {
    m_effect = new QGraphicsOpacityEffect(target);
    m_effect->setOpacity(1);
    // The effect draws the widget through an offscreen picture: only while a fade runs.
    m_effect->setEnabled(false);
    target->setGraphicsEffect(m_effect);
    m_animation = new QPropertyAnimation(m_effect, "opacity", this);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(easeInOut());
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        m_effect->setEnabled(false);
        if (!m_shown) m_target->hide();
        m_effect->setOpacity(1);
    });
}

void FadeTransition::setShown(bool shown, bool animated) {
    if (shown == m_shown && (animated || !isRunning())) {
        // Nothing to do, unless an immediate change has to overtake a fade in progress.
        if (!isRunning()) m_target->setVisible(shown);
        return;
    }
    m_shown = shown;
    const double from = isRunning() ? m_effect->opacity() : (shown ? 0.0 : 1.0);
    m_animation->stop();
    if (!animated) {
        m_effect->setEnabled(false);
        m_effect->setOpacity(1);
        m_target->setVisible(shown);
        return;
    }
    m_effect->setOpacity(from);
    m_effect->setEnabled(true);
    m_target->show();
    m_animation->setStartValue(from);
    m_animation->setEndValue(shown ? 1.0 : 0.0);
    m_animation->start();
}

double FadeTransition::opacity() const { return m_effect->isEnabled() ? m_effect->opacity() : 1.0; }

bool FadeTransition::isRunning() const { return m_animation->state() == QAbstractAnimation::Running; }

}  // namespace corvane::ui
