#pragma once
// The picture of one photo at a large size (the now-playing panel's preview): the photo's thumbnail from the
// shared image cache at up to 1400 pixels, fitted whole into the widget with its proportions kept, grey for a
// black-and-white photo, and a spinner until it arrives (for good when it cannot be read). Owned by its
// parent; main thread.

#include "model/ImageItem.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace corvane {
class ImageCache;
}

namespace corvane::show {

class SlideThumb : public QWidget {
    Q_OBJECT
public:
    /// The largest picture asked for, in pixels along its longer side.
    static constexpr int kMaxPixel = 1400;

    /// The picture of `photo`, loaded from `cache` (which must outlive the widget) drawn with `bwContrast`.
    SlideThumb(const ImageItem& photo, ImageCache& cache, double bwContrast, QWidget* parent = nullptr);

    bool hasPicture() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImageItem m_photo;
    double m_bwContrast;
    QImage m_image;
    QTimer m_spinner;
};

}  // namespace corvane::show
