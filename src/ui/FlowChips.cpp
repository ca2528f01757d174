#include "ui/FlowChips.h"

#include "platform/Text.h"
#include "ui/Button.h"
#include "ui/FlowLayout.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace corvane::ui {

RemovableChip::RemovableChip(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    // The entry is the studio's own text, shown as it stands.
    QLabel* label = makeLabel(text, textFont(TextStyle::Caption), colors::label());
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label);
    m_remove = new Button({}, ButtonStyle::Plain, ControlSize::Small);
    m_remove->setSymbol(QStringLiteral("xmark"));
    m_remove->setTint(colors::secondaryLabel());
    m_remove->setAccessibleName(QStringLiteral("Remove ") + platform::isolated(text));
    row->addWidget(m_remove);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RemovableChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = r.height() / 2;
    painter.setPen(QPen(colors::withOpacity(colors::secondaryLabel(), 0.25), 1));
    painter.setBrush(colors::controlBackground());
    painter.drawRoundedRect(r, radius, radius);
}

FlowChips::FlowChips(std::function<void(const QString&)> onRemove, QWidget* parent)
    : QWidget(parent), m_onRemove(std::move(onRemove)) {
    new FlowLayout(6, this);
}

void FlowChips::setItems(const std::vector<QString>& items) {
    if (items == m_items) return;
    m_items = items;
    QLayout* flow = layout();
    while (QLayoutItem* item = flow->takeAt(0)) {
        if (QWidget* chip = item->widget()) {
            chip->hide();
            // Later: the click that removed an entry is still being delivered to its chip.
            chip->deleteLater();
        }
        delete item;
    }
    for (const QString& text : m_items) {
        auto* chip = new RemovableChip(text, this);
        connect(chip->removeButton(), &QAbstractButton::clicked, this, [this, text] { m_onRemove(text); });
        flow->addWidget(chip);
    }
    updateGeometry();
}

std::vector<RemovableChip*> FlowChips::chips() const {
    std::vector<RemovableChip*> chips;
    for (int i = 0; i < layout()->count(); ++i)
        if (auto* chip = qobject_cast<RemovableChip*>(layout()->itemAt(i)->widget())) chips.push_back(chip);
    return chips;
}

}  // namespace corvane::ui
