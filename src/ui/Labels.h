#pragma once
// Text labels in the design's fonts and colours, made in one place so that every screen sets them alike.
// Main thread; the label is owned by `parent` (or by the layout it is added to).

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace corvane::ui {

/// A label showing `text` in `font` and in the text colour `color`; wrapping, alignment and text format
/// are left to the caller.
QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);

}  // namespace corvane::ui
