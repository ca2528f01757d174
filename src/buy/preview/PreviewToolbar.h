#pragma once
// The tool column in the bottom-trailing corner of the framed and flat designer's preview (ToolColumn's
// slots, top to bottom): the customer display's actual-size button, the custom-layout menu (framed kinds and
// wall art), the room button (the actual-size and room buttons are given by the customer display's side,
// which knows the screens and rooms), the 3D toggle (framed kinds and wall art, outside the room view), black
// and white and crop for the selected opening while it holds a photo, and the customer display's mode button
// on the corner. A button the product or the moment lacks keeps its slot empty, so that every button stands
// where it stands for every product. Follows the state by itself. Owned by the preview; main thread.

#include "buy/controls/ToolColumn.h"

namespace corvane::ui {
class CircleButton;
}

namespace corvane::buy {

class BuyState;
class CustomLayoutButton;

/// Buttons of the customer display and the room view that the toolbar places; any may be null.
struct PreviewToolbarHostButtons {
    QWidget* displayMode = nullptr;
    QWidget* actualSize = nullptr;
    QWidget* room = nullptr;
};

inline constexpr const char* kCropHelp = "Crop — drag the photo to reposition, zoom with the slider";

class PreviewToolbar : public ToolColumn {
    Q_OBJECT
public:
    /// `state` must outlive the toolbar, which takes the host buttons as its children.
    explicit PreviewToolbar(BuyState& state, PreviewToolbarHostButtons host = {}, QWidget* parent = nullptr);

    CustomLayoutButton* customLayoutButton() const { return m_customLayout; }
    ui::CircleButton* model3DToggle() const { return m_model3D; }
    ui::CircleButton* blackAndWhiteToggle() const { return m_blackAndWhite; }
    ui::CircleButton* cropToggle() const { return m_crop; }

private:
    void follow();

    BuyState& m_state;
    CustomLayoutButton* m_customLayout = nullptr;
    ui::CircleButton* m_model3D = nullptr;
    ui::CircleButton* m_blackAndWhite = nullptr;
    ui::CircleButton* m_crop = nullptr;
};

}  // namespace corvane::buy
