#pragma once
// The unit-price field of a cart line: shows the line's price, commits every readable keystroke at once
// (so the totals follow the typing; text it cannot take turns red) and, when editing ends, commits the final
// value and shows it tidied; text it cannot take then gives back the price from before the edit, and a notice
// under the field says so (as it says when a product line is held at 0). Focusing it selects the whole text,
// so typing replaces the price. The rules are CartPriceEntry's. Main thread; owned by its row.

#include <QLineEdit>

#include <functional>
#include <optional>

namespace corvane::cart {

class CartPriceField : public QLineEdit {
    Q_OBJECT
public:
    /// Receives each committed price (the row hands it to the store).
    using Commit = std::function<void(double price)>;

    /// A field for `price`; values below 0 are committed as 0 unless `allowNegative` (custom lines).
    CartPriceField(double price, bool allowNegative, Commit commit, QWidget* parent = nullptr);

    double price() const { return m_price; }
    /// The line's price changed (the row's redraw): shown unless the person is typing in the field.
    void setPrice(double price);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void commitTyped();
    void finish();

    double m_price;
    /// The price when the typing began (typing over the whole text begins anew); none between edits.
    std::optional<double> m_priceBeforeEdit;
    bool m_allowNegative;
    Commit m_commit;
};

}  // namespace corvane::cart
