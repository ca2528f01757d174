#pragma once
// Saved designs side by side, for the customer to choose between: one tile per design, labelled OPTION A,
// OPTION B and so on, with its picture, its title and size, and its price, in a near-square grid that fills
// the view, on black. In the Buy screen a click on a tile hands the design back and a close button asks to
// leave the comparison; the customer display's copy takes no clicks and shows neither the hint nor the
// close button. A value of its fields, drawn by hand; main thread.

#include "buy/state/BuyCompareSession.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace corvane::buy {

/// Columns and rows of the grid for `count` designs: ⌈√count⌉ columns (at least 1), as many rows as fill them.
struct CompareGrid {
    int columns = 1;
    int rows = 1;
};
CompareGrid compareGrid(int count);
/// "Option A" … "Option Z" for the first 26 positions (from 0), then "Option 27" and on.
QString optionLabel(int position);

class ProductCompareView : public QWidget {
    Q_OBJECT
public:
    struct Config {
        std::vector<ComparedProduct> items;
        QString currency;             ///< ISO code of the prices
        bool inline_ = true;          ///< inside the Buy screen: padded 14 instead of 24
        bool customerFacing = false;  ///< the client's copy: no hint, no close button, no clicks
        std::function<void()> onClose;
        std::function<void(const ComparedProduct&)> onSelect;
        QColor coral;  ///< colour of the tile labels
    };

    explicit ProductCompareView(Config config, QWidget* parent = nullptr);

    const Config& config() const { return m_config; }
    /// The tiles' rectangles, in item order.
    std::vector<QRectF> tileRects() const;
    /// The close button's rectangle; none on the client's copy.
    std::optional<QRectF> closeRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF gridRect() const;
    void paintTile(QPainter& painter, const QRectF& tile, int position, const ComparedProduct& item) const;

    Config m_config;
};

}  // namespace corvane::buy
