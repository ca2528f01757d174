#include "cart/CartLineList.h"

#include "cart/CartLineFrame.h"
#include "cart/OrderNotesEditor.h"
#include "cart/CartScreenState.h"
#include "store/lists/CartLineModel.h"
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

QWidget* makeNotesCard(store::OrderBook& orders, store::FolioActions& folio, CartScreenState& state) {
    ui::CardStyle style;
    style.cornerRadius = 14;
    style.padding = 14;
    style.borderWidth = 0;
    style.shadow = {};
    auto* card = new ui::Card(style);
    card->body()->addWidget(new OrderNotesEditor(orders, folio, state, card));
    return card;
}

}  // namespace

CartLineList::CartLineList(store::OrderBook& orders, const store::StudioCatalogue& catalogue,
                           store::FolioActions& folio, platform::Preferences& preferences, CartScreenState& state,
                           QWidget* parent)
    : QScrollArea(parent), m_orders(orders), m_catalogue(catalogue), m_preferences(preferences), m_state(state) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* canvas = new QWidget;
    m_column = new QVBoxLayout(canvas);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(8);
    m_empty = makeEmptyState();
    m_notesCard = makeNotesCard(orders, folio, state);
    m_column->addWidget(m_empty);
    m_column->addWidget(m_notesCard);
    m_column->addStretch(1);
    setWidget(canvas);
    // The window's background shows through, as around the list.
    viewport()->setAutoFillBackground(false);
    canvas->setAutoFillBackground(false);

    m_lines = new store::CartLineModel(orders, this);
    followLines();
    connect(&m_state, &CartScreenState::changed, this, &CartLineList::followState);
    rebuild();
}

void CartLineList::followLines() {
    using Model = store::CartLineModel;
    connect(m_lines, &Model::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { addFrames(first, last); });
    connect(m_lines, &Model::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { removeFrames(first, last); });
    connect(m_lines, &Model::rowsRemoved, this, &CartLineList::showEmptyState);
    connect(m_lines, &Model::rowsMoved, this, &CartLineList::placeFrames);
    connect(m_lines, &Model::layoutChanged, this, &CartLineList::placeFrames);
    connect(m_lines, &Model::dataChanged, this, [this](const QModelIndex& top, const QModelIndex& bottom) {
        for (int row = top.row(); row <= bottom.row(); ++row) {
            const CartItem& line = m_lines->line(row);
            if (const auto it = m_frames.find(line.id); it != m_frames.end()) it->second->setLine(line);
        }
    });
    connect(m_lines, &Model::modelReset, this, &CartLineList::rebuild);
}

void CartLineList::addFrames(int first, int last) {
    // Frames sit between the empty state (index 0) and the notes card, in cart order.
    for (int row = first; row <= last; ++row) {
        const CartItem& line = m_lines->line(row);
        CartLineFrame*& frame = m_frames[line.id];
        if (!frame) frame = new CartLineFrame(m_orders, m_catalogue, m_preferences, m_state, line);
        m_column->insertWidget(1 + row, frame);
        frame->show();
    }
    showEmptyState();
}

void CartLineList::removeFrames(int first, int last) {
    for (int row = first; row <= last; ++row) {
        const auto it = m_frames.find(m_lines->line(row).id);
        if (it == m_frames.end()) continue;
        m_column->removeWidget(it->second);
        it->second->hide();
        it->second->deleteLater();
        m_frames.erase(it);
    }
}

void CartLineList::placeFrames() {
    for (int row = 0; row < m_lines->rowCount(); ++row) {
        CartLineFrame* frame = m_frames[m_lines->line(row).id];
        if (!frame || m_column->indexOf(frame) == 1 + row) continue;
        m_column->removeWidget(frame);
        m_column->insertWidget(1 + row, frame);
    }
}

void CartLineList::showEmptyState() { m_empty->setVisible(m_lines->rowCount() == 0); }

std::vector<CartLineFrame*> CartLineList::frames() const {
    std::vector<CartLineFrame*> shown;
    for (int i = 0; i < m_column->count(); ++i)
        if (auto* frame = qobject_cast<CartLineFrame*>(m_column->itemAt(i)->widget())) shown.push_back(frame);
    return shown;
}

void CartLineList::rebuild() {
    std::set<QUuid> present;
    for (const CartItem& line : m_lines->rows()) present.insert(line.id);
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
    for (int row = 0; row < m_lines->rowCount(); ++row) {
        const CartItem& line = m_lines->line(row);
        CartLineFrame*& frame = m_frames[line.id];
        if (frame) {
            frame->setLine(line);
            continue;
        }
        frame = new CartLineFrame(m_orders, m_catalogue, m_preferences, m_state, line);
        m_column->insertWidget(1 + row, frame);
        frame->show();
    }
    placeFrames();
    showEmptyState();
}

void CartLineList::followState() {
    for (const auto& [id, frame] : m_frames) frame->followState();
}

}  // namespace corvane::cart
