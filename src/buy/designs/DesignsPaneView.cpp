#include "buy/designs/DesignsPaneView.h"

#include "buy/designs/DesignPaneCell.h"
#include "buy/designs/DesignsPane.h"
#include "buy/state/BuyState.h"
#include "buy/designs/SavedDesigns.h"
#include "store/OrderBook.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::buy {
namespace {

/// Shows a button's words while its width holds them, else its symbol alone.
class WordsWhileTheyFit : public QObject {
public:
    explicit WordsWhileTheyFit(ui::Button* button)
        : QObject(button), m_words(button->text()), m_wholeWidth(button->sizeHint().width()) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            auto* button = static_cast<ui::Button*>(watched);
            const QString shown = button->width() >= m_wholeWidth ? m_words : QString();
            if (button->text() != shown) button->setText(shown);
        }
        return false;
    }

private:
    QString m_words;
    int m_wholeWidth;
};

}  // namespace

DesignsPaneView::DesignsPaneView(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 10, 10, 10);
    header->addWidget(
        ui::makeLabel(QStringLiteral("Designs"), ui::textFont(ui::TextStyle::Headline), ui::colors::label(), this));
    header->addStretch();
    layout->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(scroll);
    m_rows = new QVBoxLayout(column);
    m_rows->setContentsMargins(10, 8, 10, 10);
    m_rows->setSpacing(8);
    m_rows->addStretch();
    scroll->setWidget(column);
    layout->addWidget(scroll, 1);

    layout->addWidget(new ui::Divider(Qt::Horizontal, this));
    m_compareAll =
        new ui::Button(QStringLiteral("Compare All"), ui::ButtonStyle::Bordered, ui::ControlSize::Large, this);
    m_compareAll->setSymbol(QStringLiteral("rectangle.split.2x1"));
    m_compareAll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // In a pane narrowed by a small window the button shows its symbol alone, its words kept as its tooltip
    // and accessible name, so the pane gives way to the designer without cutting them.
    m_compareAll->setToolTip(m_compareAll->text());
    m_compareAll->setAccessibleName(m_compareAll->text());
    m_compareAll->setMinimumWidth(
        ui::Button(QString(), ui::ButtonStyle::Bordered, ui::ControlSize::Large).sizeHint().width());
    m_compareAll->installEventFilter(new WordsWhileTheyFit(m_compareAll));
    connect(m_compareAll, &QAbstractButton::clicked, this, [this] { compareAllDesigns(m_state); });
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(10, 10, 10, 10);
    footer->addWidget(m_compareAll);
    layout->addLayout(footer);

    connect(&state.orders(), &store::OrderBook::savedDesignsChanged, this, &DesignsPaneView::syncRows);
    // The pane keeps the saved design on screen current as the design, its option choices or wording change.
    // Queued: a design opened from the pane or a snapshot applied changes several slots one by one, and
    // the update must see the design whole, not a half-applied one of another product.
    connect(
        &state, &BuyState::designChanged, this, [this] { designSnapshotChanged(m_state); }, Qt::QueuedConnection);
    connect(&state.session(), &BuySession::compareSelectionChanged, this, &DesignsPaneView::syncRows);
    syncRows();
}

DesignPaneCell* DesignsPaneView::cell(const QUuid& id) const {
    const auto it = m_cells.find(id);
    return it != m_cells.end() ? it->second : nullptr;
}

void DesignsPaneView::syncRows() {
    const std::vector<ComparedProduct> items = shownDesigns(m_state);
    std::map<QUuid, DesignPaneCell*> kept;
    for (const ComparedProduct& item : items) {
        const bool picked = m_state.session().compareSelection().contains(item.id);
        DesignPaneCell* row = cell(item.id);
        if (!row) {
            row = new DesignPaneCell(item, picked, m_rows->parentWidget());
            const QUuid id = item.id;
            connect(row, &DesignPaneCell::tapped, this,
                    [this, id](Qt::KeyboardModifiers modifiers) { selectDesignInPane(m_state, id, modifiers); });
            connect(row, &DesignPaneCell::removeRequested, this, [this, id] { removeDesignFromPane(m_state, id); });
        } else if (!row->shows(item, picked)) {
            row->setItem(item, picked);
        }
        m_rows->removeWidget(row);
        m_rows->insertWidget(int(kept.size()), row);
        kept[item.id] = row;
        m_cells.erase(item.id);
    }
    for (auto& [id, row] : m_cells) {
        row->hide();
        row->deleteLater();
    }
    m_cells = std::move(kept);
    m_compareAll->setEnabled(items.size() >= 2);
}

}  // namespace corvane::buy
