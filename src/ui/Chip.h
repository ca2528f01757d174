#pragma once
// Chips: small capsules carrying a label, an optional leading symbol and an optional count, in one
// colour. Filled (white label on the colour) or soft (the colour washed behind a coloured label); a
// checkable chip is filled while checked, as filter chips are. Main thread; owned by its parent.

#include "ui/Tokens.h"

#include <QAbstractButton>

#include <optional>

namespace corvane::ui {

class Chip : public QAbstractButton {
    Q_OBJECT
public:
    explicit Chip(const QString& text = {}, QWidget* parent = nullptr);

    /// The chip's colour; invalid: neutral (grey wash, label colour text).
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    /// Leading symbol name; empty for none.
    void setSymbol(const QString& name);
    /// Trailing count ("Yes 12"); none hides it.
    void setCount(std::optional<qint64> count);
    /// Filled or soft, for a chip that is not checkable.
    void setFilled(bool filled);
    void setControlSize(ControlSize size);

    /// Whether the chip draws filled now (checked when checkable, else as set).
    bool isFilled() const { return isCheckable() ? isChecked() : m_filled; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Metrics {
        int height, padding, symbol, gap;
        QFont font;
    };
    Metrics metrics() const;
    QString countText() const;

    QColor m_color;
    QString m_symbol;
    std::optional<qint64> m_count;
    bool m_filled = true;
    ControlSize m_size = ControlSize::Regular;
};

}  // namespace corvane::ui
