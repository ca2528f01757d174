#pragma once
// The divider beside a Buy screen pane: a one-point line in the separator colour centred in a 9-point strip
// that takes the pointer over its whole height, shows the left-right resize cursor, and reports a drag as
// the horizontal distance from where the button went down. Owned by the Buy page; main thread.

#include <QWidget>

#include <optional>

namespace corvane::buy {

class PaneDivider : public QWidget {
    Q_OBJECT
public:
    explicit PaneDivider(QWidget* parent = nullptr);

Q_SIGNALS:
    /// The pointer moved `translation` points right of where the drag began (negative: left).
    void dragMoved(double translation);
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<double> m_pressX;  ///< global x of the press
};

}  // namespace corvane::buy
