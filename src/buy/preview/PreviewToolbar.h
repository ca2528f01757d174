#pragma once
// The column of round buttons in the bottom-trailing corner of the framed and flat designer's preview, top
// to bottom: the custom-layout menu (framed kinds and wall art), the customer display's mode and actual-size
// buttons and the room button (given by the customer display's side, which knows the screens and rooms), the
// 3D toggle (framed kinds and wall art, outside the room view), and black and white and crop for the selected
// opening while it holds a photo. A button that does not belong to the product takes no space; one that comes
// and goes as the person works (black and white and crop with the photo, 3D with the room view) keeps its slot
// empty, so that the buttons above it stay where they were. Follows the state by itself. Owned by the preview;
// main thread.

#include <QWidget>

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

/// The help text of the 3D toggle, the black-and-white toggle and the crop button.
QString model3DToggleHelp(bool framed3D);
QString blackAndWhiteHelp(bool blackAndWhite);
inline constexpr const char* kCropHelp = "Crop — drag the photo to reposition, zoom with the slider";

class PreviewToolbar : public QWidget {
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
