#include "ui/ColourWell.h"

#include "ui/Tokens.h"

#include <QColorDialog>
#include <QPainter>

namespace corvane::ui {

ColourWell::ColourWell(QWidget* parent) : KeyboardFocusRing<QAbstractButton>(parent), m_colour(Qt::white) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &ColourWell::openPicker);
}

void ColourWell::setColour(const QColor& colour) {
    if (colour == m_colour) return;
    m_colour = colour;
    update();
}

void ColourWell::pick(QColor colour) {
    colour.setAlphaF(1.0);
    setColour(colour);
    Q_EMIT colourPicked(colour);
}

void ColourWell::openPicker() {
    // Window-modal on the well's window; the well may be gone (its row rebuilt) by the time it closes.
    auto* dialog = new QColorDialog(m_colour, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QColorDialog::colorSelected, this, &ColourWell::pick);
    dialog->open();
}

void ColourWell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(colors::separator(), 1));
    painter.setBrush(colors::controlBackground());
    painter.drawRoundedRect(outer, 5, 5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? m_colour : colors::withOpacity(m_colour, 0.5));
    painter.drawRoundedRect(outer.adjusted(3, 3, -3, -3), 3, 3);
    if (showsFocusRing()) {
        painter.setPen(QPen(colors::withOpacity(palette().color(QPalette::Highlight), 0.55), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(outer.adjusted(1, 1, -1, -1), 4, 4);
    }
}

}  // namespace corvane::ui
