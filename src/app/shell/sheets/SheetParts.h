#pragma once
// Pieces the window's sheets share: the header row with its title and "Done" button, a scroll area that
// blends into the sheet, the card the shortcuts and help sheets group their content in, and wrapping text.
// Main thread; each piece is owned by the widget or layout it is added to.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QLayout;
class QScrollArea;
class QWidget;

namespace corvane::ui {
class Button;
struct CardStyle;
}  // namespace corvane::ui

namespace corvane::app {

/// A row padded by `padding`: `title`, flexible space, and a prominent "Done" button, which it returns.
ui::Button* addSheetHeader(QLayout& column, QWidget* title, int padding);
/// A vertical scroll area without frame or background of its own around `content` (which it owns).
QScrollArea* makeSheetScroll(QWidget* content, QWidget* parent = nullptr);
/// Makes `scroll` such an area around `content`.
void setUpSheetScroll(QScrollArea& scroll, QWidget* content);
/// The filled, rounded card of the sheets, with `radius` corners, padding `padding` and no shadow; `border`
/// transparent for none.
ui::CardStyle sheetCardStyle(qreal radius, qreal padding, const QColor& fill, const QColor& border);
/// A label whose text wraps onto as many lines as it needs.
QLabel* wrappingLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

}  // namespace corvane::app
