#include "show/panels/PanelControls.h"

#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/SymbolLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

namespace corvane::show {

StepperRow::StepperRow(const QString& symbol, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_label = new ui::SymbolLabel(symbol, {}, ui::textFont(ui::TextStyle::Body), ui::colors::label(), this);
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

void StepperRow::setText(const QString& text) { m_label->label()->setText(text); }

QString StepperRow::text() const { return m_label->label()->text(); }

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
