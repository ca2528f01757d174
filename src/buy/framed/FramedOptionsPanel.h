#pragma once
// The framed designer's options panel, in its card: Product, kept at the top while the rest scrolls, then in
// the framed category Type and the frame and mount row, then the controls of the current kind (single frame,
// collage or cluster layout, print and canvas size, wall-art layout), the layout's wording, the studio's
// framed options and the placement hint; they scroll inside the card when it is given less height than they
// need. The sections are rebuilt when the kind or what they depend on changes; each control keeps itself up
// to date. Made by the framed designer; main thread.

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace corvane::ui {
class SegmentedControl;
}
namespace corvane::buy {
class BuyState;
}

namespace corvane::buy {

/// The parts of the options panel that other pieces of the Buy screen make.
struct OptionsParts {
    /// The "Product" picker.
    std::function<QWidget*(QWidget* parent)> categoryPicker;
    /// The framed option pickers and wording fields of the studio's settings.
    std::function<QWidget*(QWidget* parent)> framedOptionFields;
    /// Adds a print line for every photo tagged "Print" and opens the cart.
    std::function<void()> addTaggedPrints;
};

class FramedOptionsPanel : public QWidget {
    Q_OBJECT
public:
    FramedOptionsPanel(BuyState& state, OptionsParts parts, QWidget* parent = nullptr);

    ui::SegmentedControl* typePicker() const { return m_type; }
    /// The section widgets in order, for tests and for looking at.
    QWidget* sectionsBox() const { return m_sections; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// What decides which sections are shown; the sections are rebuilt when it changes.
    QString sectionsSignature() const;
    void rebuild();

    BuyState& m_state;
    OptionsParts m_parts;
    QString m_signature;
    QWidget* m_sections = nullptr;
    QVBoxLayout* m_column;
    /// Holds the sections inside the card's scroll area.
    QVBoxLayout* m_holder;
    ui::SegmentedControl* m_type = nullptr;
};

}  // namespace corvane::buy
