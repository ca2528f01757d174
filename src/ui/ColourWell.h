#pragma once
// A colour well: a small bordered swatch of one colour; clicking it opens the colour picker (opaque colours
// only), and a colour picked there is shown and announced. Main thread; owned by its parent.

#include "ui/KeyboardFocusRing.h"

#include <QAbstractButton>
#include <QColor>

namespace corvane::ui {

class ColourWell : public KeyboardFocusRing<QAbstractButton> {
    Q_OBJECT
public:
    explicit ColourWell(QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }
    /// Shows `colour` without announcing it (a value from the model).
    void setColour(const QColor& colour);
    /// What a pick in the colour picker does: shows `colour`, made opaque, and emits `colourPicked`.
    void pick(QColor colour);

    QSize sizeHint() const override { return {44, 22}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void colourPicked(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openPicker();

    QColor m_colour;
};

}  // namespace corvane::ui
