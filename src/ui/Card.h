#pragma once
// Cards: the rounded, filled, bordered and shadowed panels the screens group their content in. A paint
// function for views that draw their own content, and a container widget with a vertical layout inside.
// Widgets live on the main thread and are owned by their parent.

#include "ui/Shapes.h"
#include "ui/Tokens.h"

#include <QWidget>

class QVBoxLayout;

namespace corvane::ui {

/// Look of one card. The default is the plain content card; `tinted` the accent-washed action card.
struct CardStyle {
    QColor fill = colors::controlBackground();
    QColor border = colors::separator();
    qreal borderWidth = 1;  ///< drawn inside the edge; 0 for none
    qreal cornerRadius = 12;
    Shadow shadow{QColor(0, 0, 0, 24), 12, QPointF(0, 3)};
    qreal padding = 16;  ///< between the card's edge and its content

    /// A card washed with `tint`: fill at 16 %, border at 45 %, a faint shadow of the tint.
    static CardStyle tinted(const QColor& tint);
    /// A flat grouped-content box: faint fill, no border, no shadow.
    static CardStyle inset();
};

/// Paints the card's shadow, fill and border for the card's own rectangle `rect`.
void paintCard(QPainter& painter, const QRectF& rect, const CardStyle& style);

/// A card holding child widgets. The widget keeps room around the card for its shadow, so the visible
/// card is smaller than the widget by `shadowMargins(style.shadow)`.
class Card : public QWidget {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr);
    explicit Card(const CardStyle& style, QWidget* parent = nullptr);

    const CardStyle& cardStyle() const { return m_style; }
    void setCardStyle(const CardStyle& style);
    /// The layout inside the card's padding (spacing 10); add the card's content here.
    QVBoxLayout* body() const { return m_body; }
    /// The rectangle of the visible card inside the widget.
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyMargins();

    CardStyle m_style;
    QVBoxLayout* m_body = nullptr;
};

}  // namespace corvane::ui
