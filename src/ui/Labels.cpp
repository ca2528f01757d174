#include "ui/Labels.h"

#include <QLabel>
#include <QPalette>

namespace corvane::ui {

QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    // Inside a button a label would take the button's text role instead of the colour given here.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

}  // namespace corvane::ui
