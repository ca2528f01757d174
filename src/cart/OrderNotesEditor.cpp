#include "cart/OrderNotesEditor.h"

#include "store/FolioActions.h"
#include "store/OrderBook.h"
#include "ui/LongestText.h"
#include "ui/Tokens.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvane::cart {
namespace {

constexpr int kMinLines = 3;
constexpr int kMaxLines = 8;

}  // namespace

OrderNotesEditor::OrderNotesEditor(store::OrderBook& orders, store::FolioActions& folio, CartScreenState&,
                                   QWidget* parent)
    : QWidget(parent), m_orders(orders), m_folio(folio) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_edit = new QTextEdit(this);
    m_edit->setAcceptRichText(false);
    m_edit->setTabChangesFocus(true);
    m_edit->setPlaceholderText(QStringLiteral("Notes for this order\u2026"));
    m_edit->setAccessibleName(QStringLiteral("Order notes"));
    m_edit->setFont(ui::textFont(ui::TextStyle::Body));
    ui::holdToLongestText(*m_edit->document(), QStringLiteral("The order notes"));
    m_edit->setPlainText(orders.activeOrder().orderNotes);
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_edit);

    connect(m_edit, &QTextEdit::textChanged, this, [this] {
        const QString text = m_edit->toPlainText();
        if (text == m_orders.activeOrder().orderNotes) return;
        // Typed here: the order changed (the store marks it) and is saved soon.
        m_orders.setActiveOrderNotes(text);
        m_folio.scheduleSave();
    });
    connect(m_edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &OrderNotesEditor::fitHeight);
    connect(&orders, &store::OrderBook::ordersChanged, this, &OrderNotesEditor::showStored);
    connect(&orders, &store::OrderBook::activeOrderIDChanged, this, &OrderNotesEditor::showStored);
    fitHeight();
}

void OrderNotesEditor::showStored() {
    const QString stored = m_orders.activeOrder().orderNotes;
    // The field's own keystrokes come back unchanged; only notes from elsewhere replace the text. Showing them
    // is no change of the order: another customer chosen or another Folio opened leaves the Folio as it was.
    if (m_edit->toPlainText() != stored) m_edit->setPlainText(stored);
}

void OrderNotesEditor::fitHeight() {
    const int line = m_edit->fontMetrics().lineSpacing();
    const qreal margin = m_edit->document()->documentMargin();
    const int content = static_cast<int>(std::ceil(m_edit->document()->size().height() - 2 * margin));
    const int lines = std::clamp(content, kMinLines * line, kMaxLines * line);
    const int frame = 2 * m_edit->frameWidth();
    m_edit->setFixedHeight(lines + static_cast<int>(std::ceil(2 * margin)) + frame);
}

}  // namespace corvane::cart
