#pragma once
// The small round button that floats over a preview: a system symbol (or a short text such as "3D") on a
// translucent light circle, with an optional badge on its top-right corner (the pinned customer display's
// pin). The designers' preview toolbars and the room and customer-display controls are these. Painted by
// hand like every button of the kit. Main thread; owned by its parent.

#include <QAbstractButton>
#include <QColor>

namespace corvane::ui {

class CircleButton : public QAbstractButton {
    Q_OBJECT
public:
    /// A button showing `symbol` at `symbolSize` points, padded 8 points inside its circle.
    explicit CircleButton(const QString& symbol, int symbolSize = 13, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    /// Colour of the symbol or text; invalid: the label colour.
    QColor symbolColor() const;
    void setSymbolColor(const QColor& color);
    /// A badge symbol drawn white on an accent circle over the top-right corner; empty for none.
    QString badge() const { return m_badge; }
    void setBadge(const QString& symbol);
    /// Clickable space around the circle, in points on every side (0 by default).
    void setOuterPadding(int padding);
    /// Shows `text` in a bold font of `pointSize` in a `side`-point square in place of the symbol (the 3D
    /// toggle's "3D"); an empty text shows the symbol again.
    void setTextLabel(const QString& text, int pointSize, int side, int padding);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int diameter() const;

    QString m_symbol;
    int m_symbolSize;
    int m_innerPadding = 8;
    int m_outerPadding = 0;
    QColor m_color;
    QString m_badge;
    QString m_textLabel;
    int m_textPointSize = 0;
};

}  // namespace corvane::ui
