#include "cart/CartLineList.h"

#include "cart/CartLineFrame.h"
#include "cart/OrderNotesEditor.h"
#include "cart/CartScreenState.h"
#include "store/ContentStore.h"
#include "ui/Card.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QLabel>
#include <QVBoxLayout>

#include <set>

namespace corvane::cart {

namespace {

QWidget* makeEmptyState() {
    auto* empty = new QWidget;
    auto* column = new QVBoxLayout(empty);
    column->setContentsMargins(0, 60, 0, 60);
    column->setSpacing(12);
    column->setAlignment(Qt::AlignHCenter);
    column->addWidget(new ui::SymbolIcon(QStringLiteral("cart"), 44, ui::colors::tertiaryLabel()), 0, Qt::AlignHCenter);
    column->addWidget(ui::makeLabel(QStringLiteral("Your cart is empty"),
                                    ui::textFont(ui::TextStyle::Title3, QFont::Medium), ui::colors::label()),
                      0, Qt::AlignHCenter);
    QLabel* hint =
        ui::makeLabel(QStringLiteral("Add a designed product from Buy, or use a collection or custom item below."),
                      ui::textFont(ui::TextStyle::Callout), ui::colors::secondaryLabel());
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);
    hint->setFixedWidth(360);
    column->addWidget(hint, 0, Qt::AlignHCenter);
    return empty;
}

QWidget* makeNotesCard(store::ContentStore& store, CartScreenState& state) {
    ui::CardStyle style;
    style.cornerRadius = 14;
    style.padding = 14;
    style.borderWidth = 0;
    style.shadow = {};
    auto* card = new ui::Card(style);
    card->body()->addWidget(new OrderNotesEditor(store, state, card));
    return card;
}

}  // namespace

CartLineList::CartLineList(store::ContentStore& store, platform::Preferences& preferences, CartScreenState& state,
                           QWidget* parent)
    : QScrollArea(parent), m_store(store), m_preferences(preferences), m_state(state) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* canvas = new QWidget;
    m_column = new QVBoxLayout(canvas);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(8);
    m_empty = makeEmptyState();
    m_notesCard = makeNotesCard(store, state);
    m_column->addWidget(m_empty);
    m_column->addWidget(m_notesCard);
    m_column->addStretch(1);
    setWidget(canvas);
    // The window's background shows through, as around the list.
    viewport()->setAutoFillBackground(false);
    canvas->setAutoFillBackground(false);

    connect(&m_store, &store::ContentStore::ordersChanged, this, &CartLineList::syncLines);
    connect(&m_store, &store::ContentStore::activeOrderIDChanged, this, &CartLineList::syncLines);
    connect(&m_state, &CartScreenState::changed, this, &CartLineList::followState);
    syncLines();
}

std::vector<CartLineFrame*> CartLineList::frames() const {
    std::vector<CartLineFrame*> shown;
    for (int i = 0; i < m_column->count(); ++i)
        if (auto* frame = qobject_cast<CartLineFrame*>(m_column->itemAt(i)->widget())) shown.push_back(frame);
    return shown;
}

void CartLineList::syncLines() {
    const std::vector<CartItem>& cart = m_store.activeOrder().cart;
    std::set<QUuid> present;
    for (const CartItem& line : cart) present.insert(line.id);
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        m_column->removeWidget(it->second);
        it->second->hide();
        it->second->deleteLater();
        it = m_frames.erase(it);
    }
    // Frames sit between the empty state (index 0) and the notes card, in cart order.
    int index = 1;
    for (const CartItem& line : cart) {
        CartLineFrame*& frame = m_frames[line.id];
        if (!frame) {
            frame = new CartLineFrame(m_store, m_preferences, m_state, line);
        } else {
            frame->setLine(line);
            if (m_column->indexOf(frame) == index) {
                ++index;
                continue;
            }
            m_column->removeWidget(frame);
        }
        m_column->insertWidget(index++, frame);
        frame->show();
    }
    m_empty->setVisible(cart.empty());
}

void CartLineList::followState() {
    for (const auto& [id, frame] : m_frames) frame->followState();
}

}  // namespace corvane::cart
