#pragma once
// The black margin that keeps customer-display content away from the edges of a television or projector
// picture: the content is inset by a percentage of the area's width on the left and right and of its height
// at the top and bottom. Callers use it only for a margin above 0. Main thread.

#include <QMarginsF>
#include <QWidget>

#include <memory>

namespace corvane::display {

class PresenterMargin : public QWidget {
    Q_OBJECT
public:
    /// Wraps `content` (owned from now on) in a margin of `percent` percent.
    PresenterMargin(double percent, std::unique_ptr<QWidget> content, QWidget* parent = nullptr);

    /// The inset of each side on an area of `size`: width × percent ÷ 100 left and right, height × percent ÷
    /// 100 top and bottom; none for a percentage that is not a finite positive number.
    static QMarginsF insets(QSizeF size, double percent);

    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double m_percent;
    QWidget* m_content;
};

}  // namespace corvane::display
