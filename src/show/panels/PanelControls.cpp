#include "show/panels/PanelControls.h"

#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

namespace corvane::show {

ElidedLabel::ElidedLabel(const QString& text, ui::TextStyle style, const QColor& color, QWidget* parent)
    : QLabel(parent), m_text(text) {
    setFont(ui::textFont(style));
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

void ElidedLabel::setWrapping(bool wrapping) {
    m_wrapping = wrapping;
    setWordWrap(wrapping);
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const {
    if (m_wrapping) return QLabel::sizeHint();
    return {fontMetrics().horizontalAdvance(m_text) + 2, QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    if (m_wrapping) return QLabel::minimumSizeHint();
    return {20, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide() {
    if (m_wrapping) {
        setText(m_text);
        setToolTip({});
        return;
    }
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideMiddle, std::max(20, width()));
    setText(shown);
    setToolTip(shown == m_text ? QString() : m_text);
}

SymbolLabel::SymbolLabel(const QString& symbol, const QString& text, ui::TextStyle style, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_icon = new ui::SymbolIcon(symbol, ui::textSize(style) + 2, {}, this);
    m_label = new ElidedLabel(text, style, ui::colors::label(), this);
    row->addWidget(m_icon);
    row->addWidget(m_label, 1);
}

void SymbolLabel::setSymbol(const QString& symbol) { m_icon->setName(symbol); }

void SymbolLabel::setColor(const QColor& color) {
    m_icon->setColor(color);
    m_label->setColor(color);
}

StepperRow::StepperRow(const QString& symbol, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_label = new SymbolLabel(symbol, {}, ui::TextStyle::Body, this);
    m_down = new ui::Button({}, ui::ButtonStyle::Bordered, ui::ControlSize::Small, this);
    m_down->setSymbol(QStringLiteral("minus"));
    m_up = new ui::Button({}, ui::ButtonStyle::Bordered, ui::ControlSize::Small, this);
    m_up->setSymbol(QStringLiteral("plus"));
    row->addWidget(m_label, 1);
    row->addWidget(m_down);
    row->addWidget(m_up);
    connect(m_down, &QAbstractButton::clicked, this, [this] { Q_EMIT stepped(-1); });
    connect(m_up, &QAbstractButton::clicked, this, [this] { Q_EMIT stepped(+1); });
}

void StepperRow::setText(const QString& text) { m_label->setText(text); }

QString StepperRow::text() const { return m_label->text(); }

void StepperRow::setCanStep(bool down, bool up) {
    m_down->setEnabled(down);
    m_up->setEnabled(up);
}

QLabel* makeTextLabel(const QString& text, ui::TextStyle style, const QColor& color, QWidget* parent) {
    QLabel* label = ui::makeLabel(text, ui::textFont(style), color, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* makeCaption(const QString& text, QWidget* parent) {
    QLabel* label = makeTextLabel(text, ui::TextStyle::Caption, ui::colors::secondaryLabel(), parent);
    label->setWordWrap(true);
    return label;
}

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        if (QLayout* inner = item->layout()) clearLayout(inner);
        delete item;
    }
}

}  // namespace corvane::show
