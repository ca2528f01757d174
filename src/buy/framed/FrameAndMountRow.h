#pragma once
// The framed category's Frame and Mount sections: the moulding picker (or a note when the studio has no
// frames), the no / single / double mount switch and, while there is a mount, the board colour. Every
// choice goes into the current framed design (single frame, its custom layout, collage or cluster).
// Made by the options panel; main thread.

#include <QWidget>

namespace corvane::ui {
class SegmentedControl;
}

class QLabel;

namespace corvane::buy {
class BuyState;
class KeyPicker;
}  // namespace corvane::buy

namespace corvane::buy {

class FrameAndMountRow : public QWidget {
    Q_OBJECT
public:
    explicit FrameAndMountRow(BuyState& state, QWidget* parent = nullptr);

    KeyPicker* framePicker() const { return m_frame; }
    QLabel* noFramesNote() const { return m_noFrames; }
    ui::SegmentedControl* mountPicker() const { return m_mount; }
    KeyPicker* colourPicker() const { return m_colour; }

private:
    void refresh();

    BuyState& m_state;
    KeyPicker* m_frame;
    QLabel* m_noFrames;
    ui::SegmentedControl* m_mount;
    KeyPicker* m_colour;
};

}  // namespace corvane::buy
