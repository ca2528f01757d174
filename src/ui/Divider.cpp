#include "ui/Divider.h"

#include "ui/Tokens.h"

#include <QPainter>

namespace corvane::ui {

Divider::Divider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent) {
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void Divider::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), colors::separator()); }

}  // namespace corvane::ui
