#pragma once
// The overlay a drop target lays over itself while something is dragged onto it: an accent tint, a dashed
// frame inset 8 from the edges and the instruction in a frosted capsule. It takes no mouse events, so
// the drag and the drop reach the target beneath; it fades in and out. Main thread; owned by the target.

#include <QWidget>

class QPropertyAnimation;
class QGraphicsOpacityEffect;

namespace corvane::ui {

class DropOverlay : public QWidget {
    Q_OBJECT
public:
    /// Covers `target` (and follows its size) with `text` as the instruction.
    DropOverlay(const QString& text, QWidget* target);

    QString text() const { return m_text; }
    void setText(const QString& text);
    /// Fades the overlay in or out.
    void setShown(bool shown);
    /// The capsule holding the instruction, in the overlay's coordinates.
    QRectF capsuleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_text;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QPropertyAnimation* m_fade = nullptr;
};

}  // namespace corvane::ui
