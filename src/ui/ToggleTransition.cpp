/*
 * Animates one widget in or out by driving a progress value between 0 and 1, which apply() turns
 * into opacity or into a maximum width. setShown() picks the start and the end, and settle()
 * removes every trace of the animation before setting the final visibility. m_shown holds the
 * destination, not what is on screen at the moment.
 */
#include "ui/ToggleTransition.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

namespace corvane::ui {

QEasingCurve easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

ToggleTransition::ToggleTransition(QWidget* target, Style style, int durationMs)
    : QObject(target), m_target(target), m_style(style), m_shown(target->isVisibleTo(target->parentWidget())) {
    if (style == Style::fade) {
        m_effect = new QGraphicsOpacityEffect(target);
        // The effect draws the widget through an offscreen picture: only while a fade runs.
        m_effect->setEnabled(false);
        target->setGraphicsEffect(m_effect);
    }
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(easeInOut());
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { apply(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, &ToggleTransition::settle);
}

void ToggleTransition::apply(double progress) {
    m_progress = progress;
    if (m_effect) {
        m_effect->setEnabled(true);
        m_effect->setOpacity(progress);
    } else {
        // With a hint of 120, progress 0.5 caps the width at 60; the floor of 1 covers an empty
        // hint.
        m_target->setMaximumWidth(int(std::lround(progress * std::max(m_target->sizeHint().width(), 1))));
    }
}

void ToggleTransition::settle() {
    // Back to full even when hiding, so that a later plain show is neither transparent nor
    // squeezed.
    m_progress = 1;
    if (m_effect) {
        m_effect->setEnabled(false);
        m_effect->setOpacity(1);
    } else {
        m_target->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    m_target->setVisible(m_shown);
}

void ToggleTransition::setShown(bool shown, bool animated) {
    if (shown == m_shown && (animated || !isRunning())) {
        // Nothing to do, unless an immediate change has to overtake an animation in progress.
        if (!isRunning()) m_target->setVisible(shown);
        return;
    }
    // Read before stop(): a reversal at 0.4 continues from 0.4 rather than jumping to an end.
    const double from = isRunning() ? m_progress : (shown ? 0.0 : 1.0);
    m_shown = shown;
    m_animation->stop();
    if (!animated) return settle();
    // Applied before show(), so the widget doesn't flash up at full size or opacity.
    apply(from);
    m_target->show();
    m_animation->setStartValue(from);
    m_animation->setEndValue(shown ? 1.0 : 0.0);
    m_animation->start();
}

void ToggleTransition::animateIn() {
    m_animation->stop();
    // Pretending it is hidden gets past setShown()'s early return and makes the start 0.
    m_shown = false;
    setShown(true, true);
}

double ToggleTransition::progress() const { return isRunning() ? m_progress : 1.0; }

bool ToggleTransition::isRunning() const { return m_animation->state() == QAbstractAnimation::Running; }

}  // namespace corvane::ui
