#pragma once
// The print-box designer of the Buy screen: a live drawing of the box lid on light grey; below a divider, the
// options card and the actions card (box size, and at its foot, while photos are tagged "Print", Add to Cart
// for the box with a print of each, then Add to Cart for the box alone and View Cart, where every designer has
// its Add to Cart and View Cart). It keeps no state: it reads and writes the Buy
// screen's state (a change of type gets its defaults from followPrintBoxTypeChanges).
// Main thread; owned by the Buy screen's product area.

#include <QWidget>

#include <memory>

namespace corvane::jobs {
class Job;
}
namespace corvane::ui {
class Button;
class ShellRequests;
}  // namespace corvane::ui

namespace corvane::buy {

class BuyState;
class DesignerPreviewArea;
struct DesignerServices;
class PrintBoxOptionsPanel;
class SizeSummary;
class ViewCartButton;

/// The lid drawn as the customer display fits it (max(180, min(max(aspect, 0.5) × (H − 120), W − 120))
/// points wide), centred in the area.
class PrintBoxFittedPreview : public QWidget {
    Q_OBJECT
public:
    explicit PrintBoxFittedPreview(BuyState& state, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BuyState& m_state;
};

class PrintBoxDesigner : public QWidget {
    Q_OBJECT
public:
    explicit PrintBoxDesigner(const DesignerServices& services, QWidget* parent = nullptr);

    PrintBoxOptionsPanel* options() const { return m_options; }
    SizeSummary* sizeSummary() const { return m_sizeSummary; }
    ui::Button* boxOnlyButton() const { return m_boxOnly; }
    ui::Button* withPrintsButton() const { return m_withPrints; }
    ViewCartButton* viewCartButton() const { return m_viewCart; }

private:
    void refreshActions();

    BuyState& m_state;
    ui::ShellRequests& m_shell;
    std::shared_ptr<jobs::Job> m_printsJob;  ///< the loose prints being drawn for the cart
    DesignerPreviewArea* m_preview;
    PrintBoxOptionsPanel* m_options;
    SizeSummary* m_sizeSummary;
    ui::Button* m_boxOnly;
    ui::Button* m_withPrints;
    ViewCartButton* m_viewCart;
};

}  // namespace corvane::buy
