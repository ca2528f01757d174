#pragma once
// One row of the Designs pane: the design's picture on a soft tile, its product name and size, a remove
// control at the bottom corner, picked rows drawn in the accent colour. A click hands the row's modifiers
// on; a drag carries "design:" and the design's id as plain text (the preview pins it on a room wall).
// Owned by the pane's list; main thread.

#include "buy/state/BuyCompareSession.h"

#include <QFont>
#include <QPoint>
#include <QWidget>

namespace corvane::ui {
class Button;
}

namespace corvane::buy {

class DesignPaneCell : public QWidget {
    Q_OBJECT
public:
    DesignPaneCell(ComparedProduct item, bool picked, QWidget* parent = nullptr);

    const ComparedProduct& item() const { return m_item; }
    bool picked() const { return m_picked; }
    /// Whether the row shows the same as it would for `item` and `picked`: the same design, the same picture
    /// object, the same picked flag and size text. Title and price play no part.
    bool shows(const ComparedProduct& item, bool picked) const;
    /// Takes the new values and redraws.
    void setItem(ComparedProduct item, bool picked);

    QSize sizeHint() const override;
    /// The design's size as the row draws it at its present width: whole, in smaller type where the row is
    /// narrow, shortened only where even 7 points do not fit.
    QString drawnSizeText() const;
    /// The type the design's size is drawn in at the row's present width: made smaller in proportion where the
    /// row is narrow, down to 7.
    QFont drawnSizeFont() const;
    /// The text a drag of the row carries.
    static QString dragText(const QUuid& id);

Q_SIGNALS:
    /// A click anywhere but the remove control, with the click's modifiers and the keyboard's.
    void tapped(Qt::KeyboardModifiers modifiers);
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeRemoveButton();

    ComparedProduct m_item;
    bool m_picked = false;
    ui::Button* m_remove = nullptr;
    QPoint m_pressAt;
    bool m_pressed = false;
};

}  // namespace corvane::buy
