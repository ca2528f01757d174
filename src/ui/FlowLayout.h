#pragma once
// A layout that fills rows from left to right and wraps before a child that would overflow the width, like
// words in a paragraph: option-entry chips (spacing 6) and colour swatches (spacing 7). Every child keeps its
// ideal size (its size hint); rows are top-aligned and left-aligned, never justified, and one spacing
// separates neighbours and rows alike. A child wider than the row stands alone on its row, narrowed to the row
// as far as its minimum width allows (a child that wraps its own contents takes the height that width asks),
// and overflows to the right only beyond that. Rows may centre their children vertically instead. Measuring and placing
// follow one wrapping rule, so the height asked for a width is the height the placement fills. Main thread;
// owned by the widget it lays out.

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace corvane::ui {

/// Where the wrapping rule puts children of `sizes` in a row `width` wide (none: unlimited, one row),
/// starting at the origin; and the size the children need: the width given, or without one the single row's
/// advance (each child's width plus one spacing, a spacing after the last included), by the rows' height.
/// With `centreRows` each child stands in the middle of its row's height, else at its top.
struct FlowPlacement {
    std::vector<QRect> boxes;
    QSize size;
};
FlowPlacement flowPlacement(const std::vector<QSize>& sizes, std::optional<int> width, int spacing,
                            bool centreRows = false);

class FlowLayout : public QLayout {
    Q_OBJECT
public:
    explicit FlowLayout(int spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int spacing() const { return m_spacing; }
    /// Children stand in the middle of their row's height (off: at its top).
    void setCentredRows(bool centred) { m_centred = centred; }

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    /// The single row of every child (the measure without a proposed width).
    QSize sizeHint() const override;
    /// The widest and the tallest child: the height itself comes from heightForWidth.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    /// The shown children's sizes in a row `width` wide (none: unlimited).
    std::vector<QSize> childSizes(std::optional<int> width) const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
    bool m_centred = false;
};

}  // namespace corvane::ui
