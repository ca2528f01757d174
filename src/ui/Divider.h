#pragma once
// A divider: a hairline in the separator colour across the width (or height) of its place in a layout.
// Main thread; owned by its parent.

#include <QWidget>

namespace corvane::ui {

class Divider : public QWidget {
    Q_OBJECT
public:
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace corvane::ui
