#pragma once
// One single-item digital product in the digital designer's options card. Main thread; owned by the card.

#include "ui/Card.h"

#include <vector>

class QGridLayout;
class QVBoxLayout;

namespace corvane::ui {
class Button;
}

namespace corvane::buy {

/// The product's symbol, its name over "Single item · no files", then its price and an Add button at the
/// trailing edge. A row too narrow for all of them on one line puts the price and Add on a second line under
/// the name, so that the card keeps the width every designer gives it instead of growing, and no control is
/// cut; a name too long for the row's width is shortened, read whole as its tooltip, and asks for no width.
class SingleItemRow : public ui::Card {
    Q_OBJECT
public:
    SingleItemRow(const QString& name, const QString& price, QWidget* parent = nullptr);

    ui::Button* addButton() const { return m_add; }
    /// Whether the price and Add stand on a second line.
    bool isStacked() const { return m_stacked; }
    /// The height of the row with the price and Add on a second line.
    int stackedHeight() const;
    /// As narrow as the two-line arrangement; as high as the arrangement shown.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The width, inside the card's margins, that the symbol, the whole names and the price with Add need on
    /// one line (`oneLine`), or the least they need with the price and Add under the names (the name shortened).
    int contentWidth(bool oneLine) const;
    void arrange(bool stacked);

    QGridLayout* m_grid;
    QWidget* m_symbol;
    QWidget* m_names;
    QWidget* m_buy;
    ui::Button* m_add;
    bool m_stacked = false;
};

}  // namespace corvane::buy

namespace corvane::buy {

/// The single-item rows of the digital options card, top-aligned, 8 points apart. Its least height is that of
/// every row on two lines, whatever the width shown, so that the card's least height, and the screen's, does
/// not change when the rows wrap or when the digital designer is first shown.
class SingleItemRows : public QWidget {
    Q_OBJECT
public:
    explicit SingleItemRows(QWidget* parent = nullptr);
    void addRow(SingleItemRow* row);
    const std::vector<SingleItemRow*>& rows() const { return m_rows; }
    QSize minimumSizeHint() const override;

private:
    QVBoxLayout* m_column;
    std::vector<SingleItemRow*> m_rows;
};

}  // namespace corvane::buy
