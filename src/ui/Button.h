#pragma once
// Push buttons in the platform's styles (bordered, prominent, borderless, plain) and control sizes, with
// an optional leading symbol; a button with a symbol and no text is an icon button. Painted by hand so
// that every screen's buttons look alike. Main thread; owned by its parent.

#include "ui/KeyboardFocusRing.h"
#include "ui/Tokens.h"

#include <QAbstractButton>

namespace corvane::ui {

enum class ButtonStyle {
    Bordered,    ///< white bezel with a hairline border: the default push button
    Prominent,   ///< filled with the tint (the palette's highlight, the accent, by default), white label
    Borderless,  ///< no bezel until hovered, label in the tint (accent by default)
    Plain,       ///< never a bezel, label in the label colour; dims while pressed
};

class Button : public KeyboardFocusRing<QAbstractButton> {
    Q_OBJECT
public:
    explicit Button(const QString& text = {}, ButtonStyle style = ButtonStyle::Bordered,
                    ControlSize size = ControlSize::Regular, QWidget* parent = nullptr);

    ButtonStyle buttonStyle() const { return m_style; }
    void setButtonStyle(ButtonStyle style);
    ControlSize controlSize() const { return m_size; }
    void setControlSize(ControlSize size);

    /// Leading symbol name ("trash"); empty for none.
    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& name);
    /// Fill of a prominent button, label colour of the others; invalid restores the style's own.
    void setTint(const QColor& tint);
    /// A destructive action: red label, or red fill when prominent.
    void setDestructive(bool destructive);
    bool isDestructive() const { return m_destructive; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Metrics {
        int height, padding, radius, symbol, gap;
        QFont font;
    };
    Metrics metrics() const;
    QColor tintColor() const;
    QColor contentColor() const;
    void paintBezel(QPainter& painter, const QRectF& r, const Metrics& m) const;

    ButtonStyle m_style;
    ControlSize m_size;
    QString m_symbol;
    QColor m_tint;
    bool m_destructive = false;
};

}  // namespace corvane::ui
