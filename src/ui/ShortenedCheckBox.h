#pragma once
// A check box whose text is a name that may be longer than the room it is given (a studio's tag in a column of a
// grid): the text is drawn shortened at its end where the box is narrower than it, rather than cut at the box's edge
// in the middle of a letter. Main thread; owned by its parent.

#include <QCheckBox>

namespace corvane::ui {

class ShortenedCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit ShortenedCheckBox(const QString& text, QWidget* parent = nullptr);

    /// The text as drawn at the box's present width: the whole text, or its start and an ellipsis.
    QString shownText() const;

    /// The box, its icon and an ellipsis: it asks for its whole text (its size hint, QCheckBox's own) but takes less.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The width of `text` as the box draws it.
    int advance(const QString& text) const;
};

}  // namespace corvane::ui
