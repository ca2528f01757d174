#pragma once
// Shows and hides one widget with an animation when a view toggle of a screen changes (a bar that comes and
// goes when its button is pressed, a row of chips that slides open): a fade of its opacity, or a slide that
// opens its width from 0 to what it asks for. Ease-in-out, 0.15 s unless told otherwise. Showing makes the
// widget visible at once and animates it in; hiding animates it out and hides it at the end. Without
// animation the change is immediate, and an animation in progress is dropped. Runs on Qt's animation
// framework, so a test's manual animation clock drives it. Main thread; owned by the widget it animates.

#include <QEasingCurve>
#include <QObject>

class QGraphicsOpacityEffect;
class QVariantAnimation;
class QWidget;

namespace corvane::ui {

/// The platform's ease-in-out timing: the cubic Bézier (0.42, 0) (0.58, 1).
QEasingCurve easeInOut();

class ToggleTransition : public QObject {
    Q_OBJECT
public:
    enum class Style { fade, slide };
    /// The duration of the view toggles.
    static constexpr int kToggleMs = 150;

    explicit ToggleTransition(QWidget* target, Style style = Style::fade, int durationMs = kToggleMs);

    /// Where the widget is heading: shown, or hidden (possibly still animating out).
    bool isShown() const { return m_shown; }
    /// Animates to `shown` when `animated`, else shows or hides at once. Asking for what it is heading to
    /// already changes nothing.
    void setShown(bool shown, bool animated);
    /// How far in the widget is now: 0 hidden … 1 fully shown (1 when nothing runs and it is shown).
    double progress() const;
    /// Animates a shown widget in again from nothing (new content in the same place); shows a hidden one.
    void animateIn();
    bool isRunning() const;

private:
    void apply(double progress);
    void settle();

    QWidget* m_target;
    Style m_style;
    QGraphicsOpacityEffect* m_effect = nullptr;
    QVariantAnimation* m_animation;
    bool m_shown;
    double m_progress = 1;
};

}  // namespace corvane::ui
