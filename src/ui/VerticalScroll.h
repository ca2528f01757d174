#pragma once
// A scroll area for content that fits its width and may run taller than the room it is given: the content is
// always as wide as the area, and a vertical scroll bar appears only while the content is taller than the
// area. Its height follows its width: it asks for the content's own height at that width, so that with room
// enough it shows the content whole and scrolls nothing, and it can be shrunk down to a few lines. No frame,
// no background of its own. Owned by its parent; main thread.

#include <QScrollArea>

namespace corvane::ui {

class VerticalScroll : public QScrollArea {
    Q_OBJECT
public:
    /// Takes `content` (owned from now on).
    explicit VerticalScroll(QWidget* content, QWidget* parent = nullptr);

    /// The content's wished width and its height at that width.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    /// As wide as the content must be; the height of a few lines.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The content's height when it is `width` wide.
    int contentHeight(int width) const;
};

}  // namespace corvane::ui
