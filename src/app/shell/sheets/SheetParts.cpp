#include "app/shell/sheets/SheetParts.h"

#include "ui/Button.h"
#include "ui/Card.h"
#include "ui/Labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace corvane::app {

ui::Button* addSheetHeader(QLayout& column, QWidget* title, int padding) {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(padding, padding, padding, padding);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* done = new ui::Button(QStringLiteral("Done"), ui::ButtonStyle::Prominent, ui::ControlSize::Regular, header);
    row->addWidget(done, 0, Qt::AlignVCenter);
    column.addWidget(header);
    return done;
}

QScrollArea* makeSheetScroll(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    setUpSheetScroll(*scroll, content);
    return scroll;
}

void setUpSheetScroll(QScrollArea& scroll, QWidget* content) {
    scroll.setFrameShape(QFrame::NoFrame);
    scroll.setWidgetResizable(true);
    scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The sheet's own colour shows through, around and under the content.
    scroll.setAutoFillBackground(false);
    scroll.viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll.setWidget(content);
    // A slim bar in the sheet's own tones instead of the style's bar with arrows.
    scroll.verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: 10px; background: transparent; margin: 2px 2px 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(0, 0, 0, 64); border-radius: 3px; min-height: 28px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(0, 0, 0, 110); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
}

ui::CardStyle sheetCardStyle(qreal radius, qreal padding, const QColor& fill, const QColor& border) {
    ui::CardStyle style;
    style.fill = fill;
    style.border = border;
    style.borderWidth = border.alpha() > 0 ? 1 : 0;
    style.cornerRadius = radius;
    style.shadow = {};
    style.padding = padding;
    return style;
}

QLabel* wrappingLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    QLabel* label = ui::makeLabel(text, font, color, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace corvane::app
