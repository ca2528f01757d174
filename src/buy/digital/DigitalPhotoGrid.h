#pragma once
// The digital-files designer's photo grid: square thumbnails in adaptive columns 80 to 120 points wide, 8
// points apart, as many as the width allows, each clipped to a rounded square with a faint outline. The cells
// take no clicks. Its height follows its width. Main thread; owned by its panel.

#include "model/ImageItem.h"

#include <QWidget>

#include <vector>

namespace corvane::ui {
class ThumbnailLoader;
}

namespace corvane::buy {

class BuyState;

/// The columns of an adaptive grid `width` points wide: as many cells of at least 80 points, 8 apart, as
/// fit (at least one), each as wide as the width allows, at most 120 points.
struct GridColumns {
    int count = 1;
    double side = 80;
    static GridColumns forWidth(double width);
};

class DigitalPhotoGrid : public QWidget {
    Q_OBJECT
public:
    DigitalPhotoGrid(BuyState& state, ui::ThumbnailLoader& thumbnails, QWidget* parent = nullptr);

    void setPhotos(std::vector<ImageItem> photos);
    const std::vector<ImageItem>& photos() const { return m_photos; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    BuyState& m_state;
    ui::ThumbnailLoader& m_thumbnails;
    std::vector<ImageItem> m_photos;
};

}  // namespace corvane::buy
