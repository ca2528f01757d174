#pragma once
// The layout row of a collage or a wall-art panel: the Layout menu (the visible grids, then the studio's
// layouts of the kind), then for a custom layout its quarter turn and overall size, for a grid the shape
// and size of the openings; the gap between openings; and, for a collage, the mount width. Every control
// edits the kind's design slot. Made by the options panel; main thread.

#include "model/CollageDesign.h"
#include "model/ProductCategory.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace corvane::ui {
class Button;
}
namespace corvane::buy {
class BuyState;
class CaptionSlider;
class KeyPicker;
}  // namespace corvane::buy

namespace corvane::buy {

class CollageLayoutControls : public QWidget {
    Q_OBJECT
public:
    /// `kind` is collage or artPanel.
    CollageLayoutControls(BuyState& state, ProductKind kind, QWidget* parent = nullptr);

    KeyPicker* layoutPicker() const { return m_layout; }
    ui::Button* rotateButton() const { return m_rotate; }
    CaptionSlider* overallSlider() const { return m_overall; }
    KeyPicker* cellsPicker() const { return m_cells; }
    CaptionSlider* imageSlider() const { return m_image; }
    CaptionSlider* gapSlider() const { return m_gap; }
    /// None on wall art.
    CaptionSlider* mountSlider() const { return m_mount; }

private:
    const CollageDesign& design() const;
    void edit(const std::function<void(CollageDesign&)>& change);
    void refresh();

    BuyState& m_state;
    ProductKind m_kind;
    KeyPicker* m_layout;
    ui::Button* m_rotate;
    CaptionSlider* m_overall;
    QWidget* m_cellsBox;
    KeyPicker* m_cells;
    CaptionSlider* m_image;
    CaptionSlider* m_gap;
    CaptionSlider* m_mount = nullptr;
};

}  // namespace corvane::buy
