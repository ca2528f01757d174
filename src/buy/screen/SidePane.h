#pragma once
// A side pane of the Buy screen (the photo strip, the Designs pane): as wide as its chosen width while the
// window leaves that room beside the product area, and narrower, down to kNarrowestSidePane (or what its
// controls need whole, when that is more), while it does not, so that the product area keeps what its
// controls need. The chosen width itself stays as it is. Owned by the Buy screen; main thread.

#include <QWidget>

namespace corvane::buy {

/// The narrowest a side pane gives way to: still one column of thumbnails or of design pictures.
inline constexpr int kNarrowestSidePane = 92;

class SidePane : public QWidget {
    Q_OBJECT
public:
    explicit SidePane(QWidget* parent = nullptr);

    void setChosenWidth(int width);
    int chosenWidth() const { return m_chosen; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int m_chosen = 0;
};

}  // namespace corvane::buy
