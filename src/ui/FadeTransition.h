#pragma once
// Shows and hides one widget with a fade of its opacity, ease-in-out, 0.15 s unless told otherwise: the view
// toggles of the screens (a bar that comes and goes when its button is pressed). Showing makes the widget
// visible at once and fades it in; hiding fades it out and hides it at the end. Without animation the change
// is immediate, and a fade in progress is dropped. Runs on Qt's animation framework, so a test's manual
// animation clock drives it. Main thread; owned by the widget it fades.

#include <QEasingCurve>
#include <QObject>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QWidget;

namespace corvane::ui {

/// The platform's ease-in-out timing: the cubic Bézier (0.42, 0) (0.58, 1).
QEasingCurve easeInOut();

class FadeTransition : public QObject {
    Q_OBJECT
public:
    /// The duration of the view toggles' fades.
    static constexpr int kToggleMs = 150;

    explicit FadeTransition(QWidget* target, int durationMs = kToggleMs);

    /// Where the widget is heading: shown, or hidden (possibly still fading out).
    bool isShown() const { return m_shown; }
    /// Fades to `shown` when `animated`, else shows or hides at once. Asking for what it is heading to
    /// already changes nothing.
    void setShown(bool shown, bool animated);
    /// The opacity the widget is drawn at now (1 when no fade runs).
    double opacity() const;
    bool isRunning() const;

private:
    QWidget* m_target;
    QGraphicsOpacityEffect* m_effect;
    QPropertyAnimation* m_animation;
    bool m_shown;
};

}  // namespace corvane::ui
