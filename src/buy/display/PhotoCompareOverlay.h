#pragma once
// What the Buy screen's product area shows while photos are compared: the comparison on a light ground under
// the studio's watermark (highlighting by click, a double-click narrowing it), the Previous and Next buttons
// of the comparison history in its top-left corner, a close button in its top-right corner, and below a
// divider the full-width "Show products" button back to the designer. Follows the comparison and its
// history; keeps no state of its own. Owned by the Buy page's product area; main thread.

#include <QWidget>

namespace corvane::ui {
class Button;
class CapsuleButton;
}  // namespace corvane::ui
namespace corvane::display {
class WatermarkOverlay;
}
namespace corvane::choose {
class CompareView;
}

namespace corvane::buy {

class PhotoCompare;

class PhotoCompareOverlay : public QWidget {
    Q_OBJECT
public:
    /// `compare` must outlive the overlay.
    explicit PhotoCompareOverlay(PhotoCompare& compare, QWidget* parent = nullptr);

    choose::CompareView* compareView() const { return m_view; }
    display::WatermarkOverlay* watermark() const { return m_watermark; }
    ui::CapsuleButton* backButton() const { return m_back; }
    ui::CapsuleButton* forwardButton() const { return m_forward; }
    ui::Button* closeButton() const { return m_close; }
    ui::Button* showProductsButton() const { return m_showProducts; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void followHistory();
    void placeButtons();

    PhotoCompare& m_compare;
    QWidget* m_grid = nullptr;
    choose::CompareView* m_view = nullptr;
    display::WatermarkOverlay* m_watermark = nullptr;
    ui::CapsuleButton* m_back = nullptr;
    ui::CapsuleButton* m_forward = nullptr;
    ui::Button* m_close = nullptr;
    ui::Button* m_showProducts = nullptr;
};

}  // namespace corvane::buy
