#pragma once
// A popover: a floating rounded panel with an arrow, anchored to the control that opened it, closed by
// Escape, by a click outside it or by code. However it closes it emits `closed()`, once, so that the state
// flag that showed it is always cleared:
//     connect(popover, &Popover::closed, state, [state] { state->setShowSettings(false); });
// It casts a soft shadow through a translucent window where the desktop composites windows; where it does
// not (X11 without a compositing manager) it is an opaque window cut to the panel's shape, with its edge
// and no shadow, since a translucent window would show black there.
// A `Qt::Popup` top-level window; main thread; owned by the widget passed as parent.

#include <QPointer>
#include <QWidget>

namespace corvane::ui {

class Popover : public QWidget {
    Q_OBJECT
public:
    explicit Popover(QWidget* parent = nullptr);
    ~Popover() override;

    /// The popover's content (owned by the popover; a previous content is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    /// Shows the popover on the `edge` side of `anchor`, its arrow pointing at the anchor's middle. It goes to
    /// the opposite side when the window has no room on `edge`, and is kept inside the window and its screen
    /// (ui::popupBounds). Content that changes size while shown keeps the popover on its side of the anchor.
    void showFor(QWidget* anchor, Qt::Edge edge = Qt::TopEdge);
    /// The side of the anchor the popover is on while shown.
    Qt::Edge placement() const { return m_placement; }
    bool isOpen() const { return m_open; }
    /// The visible panel (without its arrow and shadow), in the popover's own coordinates.
    QRectF panelRect() const;
    /// True while it is drawn as an opaque window without a shadow (the desktop did not composite windows
    /// when it was last shown).
    bool isOpaque() const { return m_opaque; }

Q_SIGNALS:
    /// The popover closed, whatever closed it (Escape, a click outside, `close()`, `hide()`, deletion).
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Sizes the popover and places it on the `edge` side of the anchor (the other side when it has no room
    /// there and `mayTurn`), slid along the anchor to stay inside the window.
    void place(Qt::Edge edge, bool mayTurn);
    QPainterPath bubblePath() const;
    /// Room around the panel for its shadow; none while opaque.
    QMarginsF shadowRoom() const;
    /// Follows the desktop: translucent with a shadow where it composites, opaque otherwise. Only while hidden.
    void followCompositing();
    void updateShape();
    void updateMargins();
    void markClosed();

    QWidget* m_content = nullptr;
    QPointer<QWidget> m_anchor;
    bool m_placing = false;  ///< while `place` resizes the popover
    Qt::Edge m_placement = Qt::TopEdge;
    qreal m_arrowOffset = 0;  ///< arrow tip along the arrow edge, from the bubble's start
    bool m_open = false;
    bool m_opaque = false;
};

}  // namespace corvane::ui
