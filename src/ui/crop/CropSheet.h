#pragma once
// The sheet in which the photographer frames one photo: title, hint, the editing area and the buttons
// "Reset", "Cancel" (Escape) and "Apply Crop" (Return). The photo is read from its original file through the
// image cache at up to 1800 pixels. The sheet never writes the store and never closes itself: it reports
// `applied` (none: the full frame) or `cancelled`, and its presenter closes it. Main thread.

#include "model/ImageItem.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace corvane {
class ImageCache;
}

namespace corvane::ui {

class Button;
class CropArea;
class Sheet;

class CropSheet : public QWidget {
    Q_OBJECT
public:
    /// The sheet's fixed size in points, padding included.
    static constexpr QSize sheetSize{680, 620};

    /// Starts loading the photo at once; a result that arrives after the sheet is gone is dropped.
    CropSheet(const ImageItem& photo, ImageCache& images, QWidget* parent = nullptr);

    CropArea* area() const { return m_area; }
    Button* resetButton() const { return m_reset; }
    Button* cancelButton() const { return m_cancel; }
    Button* applyButton() const { return m_apply; }

    /// What "Apply Crop" does: reports the rectangle, or none when it is (nearly) the full frame.
    void apply();

Q_SIGNALS:
    void applied(std::optional<corvane::CropRect> crop);
    void cancelled();

private:
    CropArea* m_area = nullptr;
    Button* m_reset = nullptr;
    Button* m_cancel = nullptr;
    Button* m_apply = nullptr;
};

/// Shows a crop sheet for `photo` over `parent`'s window. `apply` and `cancel` run on the buttons; Escape
/// and the window's close box count as "Cancel" too. The sheet deletes itself once closed.
Sheet* presentCropSheet(QWidget* parent, const ImageItem& photo, ImageCache& images,
                        std::function<void(std::optional<CropRect>)> apply, std::function<void()> cancel);

}  // namespace corvane::ui
