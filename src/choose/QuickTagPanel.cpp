#include "choose/QuickTagPanel.h"

#include "choose/ChooseController.h"
#include "choose/QuickTag.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::choose {

namespace {

/// The card: a rounded window-coloured panel, with a faint border when asked.
class Card : public QWidget {
public:
    Card(bool border, QWidget* parent) : QWidget(parent), m_border(border) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(m_border ? QPen(ui::colors::withOpacity(ui::colors::label(), 0.08), 1) : QPen(Qt::NoPen));
        p.setBrush(ui::colors::windowBackground());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
    /// A click on the card is not a click on the backdrop.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    bool m_border;
};

}  // namespace

QuickTagPanel::QuickTagPanel(ChooseController& choose, QWidget* parent)
    : QuickTagPanel(choose.quickTag(), {&ChooseController::quickTagCountLine, true, 0.4}, parent) {}

QuickTagPanel::QuickTagPanel(QuickTag& tag, QuickTagPanelLook look, QWidget* parent)
    : QWidget(parent), m_tag(tag), m_look(std::move(look)) {
    m_card = new Card(m_look.border, this);
    m_card->setFixedWidth(360);
    auto* shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setColor(QColor(0, 0, 0, 84));
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 8);
    m_card->setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(ui::makeLabel(QStringLiteral("Tag the selected photographs as…"),
                                    ui::textFont(ui::TextStyle::Headline), ui::colors::label(), m_card));
    m_count = ui::makeLabel({}, ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel(), m_card);
    column->addWidget(m_count);
    m_field = new QLineEdit(m_card);
    m_field->setPlaceholderText(QStringLiteral("Tag name"));
    column->addWidget(m_field);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new ui::Button(QStringLiteral("Cancel"), ui::ButtonStyle::Bordered, ui::ControlSize::Regular, m_card);
    m_tagButton = new ui::Button(QStringLiteral("Tag"), ui::ButtonStyle::Prominent, ui::ControlSize::Regular, m_card);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_tagButton);
    column->addLayout(buttons);

    connect(m_field, &QLineEdit::textEdited, &tag, &QuickTag::setText);
    connect(m_field, &QLineEdit::returnPressed, &tag, &QuickTag::commit);
    connect(m_tagButton, &QAbstractButton::clicked, &tag, &QuickTag::commit);
    connect(m_cancel, &QAbstractButton::clicked, &tag, &QuickTag::close);
    connect(&tag, &QuickTag::changed, this, &QuickTagPanel::follow);
    parent->installEventFilter(this);
    hide();
}

void QuickTagPanel::follow() {
    const bool open = m_tag.active();
    if (m_field->text() != m_tag.text()) m_field->setText(m_tag.text());
    m_tagButton->setEnabled(!QuickTag::trimmedName(m_tag.text()).isEmpty());
    if (open == isVisible()) return;
    if (!open) {
        hide();
        return;
    }
    m_count->setText(m_look.countLine(qint64(m_tag.targets().size())));
    setGeometry(parentWidget()->rect());
    m_card->adjustSize();
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
    show();
    raise();
    m_field->setFocus(Qt::OtherFocusReason);
}

bool QuickTagPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        setGeometry(parentWidget()->rect());
        m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
    }
    return QWidget::eventFilter(watched, event);
}

void QuickTagPanel::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), ui::colors::withOpacity(Qt::black, m_look.backdropOpacity));
}

void QuickTagPanel::mousePressEvent(QMouseEvent*) { m_tag.close(); }

void QuickTagPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        m_tag.close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace corvane::choose
