#pragma once
// The totals column of the cart footer: one row per line of `totalsRows` (Items down to the balance due),
// each a label and an amount in a 110-point frame, the whole column at the trailing edge. Shows what it is
// given; the footer feeds it. Main thread; owned by its parent.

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

private:
    std::vector<TotalsRow> m_rows;
    QGridLayout* m_grid = nullptr;
    std::vector<std::pair<QLabel*, QLabel*>> m_labels;  ///< label and amount of each row shown so far
};

}  // namespace corvane::cart
