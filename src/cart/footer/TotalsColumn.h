#pragma once
// The totals column of the cart footer: one row per line of `totalsRows` (Items down to the balance due),
// each a label and an amount in a 110-point frame, the whole column at the trailing edge. It is always as tall
// as its longest list (an adjustment and payments, the total and the balance in the larger type), hidden or
// not, so that the controls around it hold still while an adjustment is typed, a payment taken, or the cart
// gets its first line or loses its last. Shows what it is given; the footer feeds it. Main thread; owned by
// its parent.

#include "cart/footer/FooterRules.h"

#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;

namespace corvane::cart {

class TotalsColumn : public QWidget {
    Q_OBJECT
public:
    explicit TotalsColumn(QWidget* parent = nullptr);

    void setRows(const std::vector<TotalsRow>& rows);
    const std::vector<TotalsRow>& rows() const { return m_rows; }

    /// Room for the longest list of rows, whatever it shows now.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    std::vector<TotalsRow> m_rows;
    QGridLayout* m_grid = nullptr;
    int m_mostRowsHeight = 0;
    std::vector<std::pair<QLabel*, QLabel*>> m_labels;  ///< label and amount of each row shown so far
};

}  // namespace corvane::cart
