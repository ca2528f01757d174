#include "ui/ElidedLabel.h"

#include "platform/ShownText.h"

#include <algorithm>

namespace corvane::ui {

ElidedLabel::ElidedLabel(const QString& text, TextStyle style, const QColor& color, QWidget* parent)
    : QLabel(parent), m_text(text) {
    setFont(textFont(style));
    setTextFormat(Qt::PlainText);
    setColor(color);
    elide();
}

void ElidedLabel::setFullText(const QString& text) {
    m_text = text;
    updateGeometry();
    elide();
}

void ElidedLabel::setColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

QSize ElidedLabel::sizeHint() const {
    return {fontMetrics().horizontalAdvance(platform::lineShown(m_text)) + 2, QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const { return {20, QLabel::minimumSizeHint().height()}; }

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide() {
    const QString shown = platform::elidedText(fontMetrics(), m_text, Qt::ElideMiddle, std::max(20, width()));
    setText(shown);
    setToolTip(shown == m_text ? QString() : m_text);
}

}  // namespace corvane::ui
