/*
 * Stacks a preview's round buttons by slot, works out where that stack stands and how much height
 * it needs, and sets the look of the toggles placed in it. Each maker builds its button and then
 * calls the matching show function with false, so the first look and every later one come from the
 * same code. The show functions store no state: the caller passes the current mode again whenever
 * it changes.
 */
#include "buy/controls/ToolColumn.h"

#include "ui/CircleButton.h"
#include "ui/KeepPlace.h"
#include "ui/Tokens.h"

#include <QVBoxLayout>

namespace corvane::buy {

namespace {

constexpr int kBottomGap = 4;

}  // namespace

ToolColumn::ToolColumn(QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(0, 0, 0, kBottomGap);
    m_column->setSpacing(8);
}

// The slot number is the index into the button array, so the order of the enum is the order on
// screen, whatever order the calls come in.
void ToolColumn::place(ToolSlot slot, QWidget* button) {
    if (!button) return;
    button->setParent(this);
    ui::keepPlaceWhenHidden(button, slot != ToolSlot::actualSize && slot != ToolSlot::room);
    // Taking the items out and deleting them frees only the layout's wrappers. The buttons are
    // children of the column and survive to be added again.
    m_buttons[std::size_t(slot)] = button;
    // The layout is laid anew in slot order: a button placed later still stands in its own slot.
    while (QLayoutItem* item = m_column->takeAt(0)) delete item;
    for (QWidget* placed : m_buttons)
        if (placed) m_column->addWidget(placed, 0, Qt::AlignHCenter);
}

// QRect::right() and bottom() name the last pixel inside, hence the + 1. In an area at 0, 0 of 400
// by 300, a column of 30 by 200 starts at x = 399 + 1 - 30 = 370 and y = 299 + 1 - 200 = 100.
QRect toolColumnRect(const QRect& area, QSize column) {
    return QRect(area.right() + 1 - column.width(), area.bottom() + 1 - column.height(), column.width(),
                 column.height());
}

// The size hint already holds the bottom margin, so only the room above is added: a hint of 200
// gives 208.
int toolColumnRoom(const ToolColumn& column) { return column.sizeHint().height() + 2 * kBottomGap; }

QString model3DToggleHelp(bool model) {
    return model ? QStringLiteral("Back to the flat preview")
                 : QStringLiteral("View as a 3D model — drag to rotate, scroll to zoom");
}

QString blackAndWhiteHelp(bool blackAndWhite) {
    return blackAndWhite ? QStringLiteral("Black & white — click for colour")
                         : QStringLiteral("Colour — click for black & white");
}

ui::CircleButton* makeModel3DToggle(QWidget* parent) {
    auto* toggle = new ui::CircleButton(QString(), 13, parent);
    showModel3DToggle(*toggle, false);
    return toggle;
}

// The label names the view a click leads to, not the one showing.
void showModel3DToggle(ui::CircleButton& toggle, bool model) {
    const QString label = model ? QStringLiteral("2D") : QStringLiteral("3D");
    toggle.setTextLabel(label, 11, 20, 4);
    toggle.setText(label);
    toggle.setSymbolColor(model ? ui::colors::label() : ui::colors::accent());
    toggle.setToolTip(model3DToggleHelp(model));
}

ui::CircleButton* makeColourToggle(QWidget* parent) {
    auto* toggle = new ui::CircleButton(QStringLiteral("paintpalette"), 13, parent);
    showColourToggle(*toggle, false);
    return toggle;
}

void showColourToggle(ui::CircleButton& toggle, bool blackAndWhite) {
    toggle.setSymbol(blackAndWhite ? QStringLiteral("circle.lefthalf.filled") : QStringLiteral("paintpalette"));
    toggle.setSymbolColor(blackAndWhite ? ui::colors::label() : ui::colors::accent());
    toggle.setToolTip(blackAndWhiteHelp(blackAndWhite));
}

ui::CircleButton* makeCropToggle(const QString& help, QWidget* parent) {
    auto* toggle = new ui::CircleButton(QStringLiteral("crop"), 13, parent);
    toggle->setOuterPadding(12);
    toggle->setToolTip(help);
    showCropToggle(*toggle, false);
    return toggle;
}

void showCropToggle(ui::CircleButton& toggle, bool cropping) {
    toggle.setSymbolColor(cropping ? ui::colors::accent() : ui::colors::label());
}

}  // namespace corvane::buy
