#pragma once
// The zoom controls of a clickable comparison, for its bottom-trailing corner: the zoom label while
// magnified ("150%"), then the zoom-out and zoom-in buttons on translucent circles, each disabled at its end
// of the ladder. The owner places the row and runs the buttons' actions. Owned by the compare view; main
// thread.

#include <QWidget>

class QAbstractButton;

namespace corvane::choose {

class CompareZoomControls : public QWidget {
    Q_OBJECT
public:
    explicit CompareZoomControls(QWidget* parent);

    QAbstractButton* zoomOutButton() const { return m_zoomOut; }
    QAbstractButton* zoomInButton() const { return m_zoomIn; }
    /// The label's text now; empty while there is no label.
    QString label() const;
    /// Shows `zoom`: the label and the buttons' enabled states; resizes the row to fit.
    void follow(double zoom);

private:
    QWidget* m_label = nullptr;
    QAbstractButton* m_zoomOut = nullptr;
    QAbstractButton* m_zoomIn = nullptr;
};

}  // namespace corvane::choose
