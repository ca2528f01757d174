#include "show/panels/ClientFieldEditor.h"

#include "show/panels/PanelControls.h"
#include "ui/Tokens.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane::show {

ClientFieldEditor::ClientFieldEditor(store::OrderBook& orders, ClientField field, const QString& label,
                                     const QString& placeholder, const ClientFieldLook& look, QWidget* parent)
    : QWidget(parent), m_orders(orders), m_field(field) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(look.spacing);
    QLabel* title = makeTextLabel(label, ui::TextStyle::Caption, ui::colors::secondaryLabel(), this);
    title->setFont(ui::textFont(ui::TextStyle::Caption, look.labelWeight));
    column->addWidget(title);
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(placeholder);
    m_edit->setAccessibleName(label);
    if (look.fieldWidth > 0) {
        m_edit->setFixedWidth(look.fieldWidth);
        column->addWidget(m_edit, 0, Qt::AlignLeft);
    } else {
        column->addWidget(m_edit);
    }
    title->setBuddy(m_edit);

    connect(m_edit, &QLineEdit::textEdited, this,
            [this](const QString& text) { setClientFieldText(m_orders, m_field, text); });
    followClientDetails(orders, this, [this] { showStored(); });
    showStored();
}

void ClientFieldEditor::showStored() {
    const QString stored = clientFieldText(m_orders, m_field);
    // The field's own keystrokes come back here unchanged; only a change from elsewhere replaces the text.
    if (m_edit->text() != stored) m_edit->setText(stored);
}

}  // namespace corvane::show
