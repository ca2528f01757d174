#pragma once
// The cluster's layout row: the Arrangement menu (the visible grids, then the studio's cluster layouts),
// then for a custom layout its quarter turn and the largest picture, for a grid the picture shape, the
// largest picture and the gap; last the shared mount width and, with two or more frames, the button of
// the per-frame mounts popover, whose rows are numbered like the badges the preview shows while it is
// open. Every control edits the cluster slot. Made by the options panel; main thread.

#include <QWidget>

#include <vector>

class QLabel;

namespace corvane::ui {
class Button;
class Popover;
}  // namespace corvane::ui
namespace corvane::buy {
class BuyState;
class CaptionSlider;
class KeyPicker;
}  // namespace corvane::buy

namespace corvane::buy {

/// The rows of the per-frame mounts popover: a numbered badge, the frame's slider, its mount width and a
/// reset to the shared width, one row per frame.
class FrameMountsList : public QWidget {
    Q_OBJECT
public:
    explicit FrameMountsList(BuyState& state, QWidget* parent = nullptr);

    struct Row {
        QLabel* badge;
        CaptionSlider* slider;
        QLabel* value;
        ui::Button* reset;
    };
    const std::vector<Row>& rows() const { return m_rows; }
    void refresh();

private:
    BuyState& m_state;
    std::vector<Row> m_rows;
};

class ClusterLayoutOptions : public QWidget {
    Q_OBJECT
public:
    explicit ClusterLayoutOptions(BuyState& state, QWidget* parent = nullptr);
    ~ClusterLayoutOptions() override;

    KeyPicker* arrangementPicker() const { return m_arrangement; }
    ui::Button* rotateButton() const { return m_rotate; }
    KeyPicker* shapePicker() const { return m_shape; }
    CaptionSlider* largestSlider() const { return m_largest; }
    CaptionSlider* gapSlider() const { return m_gap; }
    CaptionSlider* mountSlider() const { return m_mount; }
    ui::Button* frameMountsButton() const { return m_frameMounts; }
    /// The per-frame mounts popover; open while the state's showFrameMounts is on.
    ui::Popover* frameMountsPopover() const { return m_popover; }
    FrameMountsList* frameMountsList() const { return m_list; }

private:
    void refresh();
    void showOrHidePopover();

    BuyState& m_state;
    KeyPicker* m_arrangement;
    ui::Button* m_rotate;
    QWidget* m_shapeBox;
    KeyPicker* m_shape;
    CaptionSlider* m_largest;
    CaptionSlider* m_gap;
    CaptionSlider* m_mount;
    ui::Button* m_frameMounts;
    ui::Popover* m_popover;
    FrameMountsList* m_list;
};

}  // namespace corvane::buy
