#pragma once
// A scroll area for content that fits its width and may run taller than the room it is given: the content is
// always as wide as the area, and a vertical scroll bar appears only while the content is taller than the
// area. It wishes for the content's own height at its present width, so that with room enough it shows the
// content whole and scrolls nothing, and it gives way first, down to a few lines, when what stands beside it
// in a column needs the room (its wish is no height-for-width, which a column would keep as a least). No
// frame, no background of its own. The wheel scrolls the area wherever the pointer is over it: a slider,
// drop-down or number field inside takes the wheel only once the person clicked or tabbed to it (it has the
// focus), so that scrolling past it never changes it. Owned by its parent; main thread.

#include <QScrollArea>

namespace corvane::ui {

class VerticalScroll : public QScrollArea {
    Q_OBJECT
public:
    /// Takes `content` (owned from now on).
    explicit VerticalScroll(QWidget* content, QWidget* parent = nullptr);

    /// The content's wished width, and its height at the area's present width (at the wished width before
    /// the area has one).
    QSize sizeHint() const override;
    /// As wide as the content must be; the height of a few lines.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The content's height when it is `width` wide.
    int contentHeight(int width) const;
};

}  // namespace corvane::ui
