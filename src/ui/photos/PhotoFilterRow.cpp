#include "ui/photos/PhotoFilterRow.h"

#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/ToggleTransition.h"
#include "ui/Tokens.h"
#include "ui/filters/FilterMenu.h"
#include "ui/photos/FilterChip.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace corvane::ui {

PhotoFilterRow::PhotoFilterRow(Style style, store::PhotoLibrary& photos, store::OrderBook& orders,
                               store::StudioCatalogue& catalogue, QWidget* parent)
    : QWidget(parent), m_style(style), m_photos(photos), m_orders(orders) {
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(style == Style::bar ? QMargins(16, 9, 16, 9) : QMargins());
    m_row->setSpacing(8);
    m_buckets = addDecisionChips(m_row, this, [this](Decision d) {
        editFilter([this, d](PhotoFilter& next) {
            // In the strip the active button lets every decision through again.
            const bool clears = m_style == Style::strip && m_filter.decision == d;
            next.decision = clears ? std::nullopt : std::optional<Decision>(d);
        });
    });
    m_tagDivider = makeFilterRowDivider(this);
    m_row->addWidget(m_tagDivider);
    m_tagToggle = new TagFilterToggle(this);
    connect(m_tagToggle, &QAbstractButton::clicked, this, &PhotoFilterRow::tagsExpandedToggled);
    m_row->addWidget(m_tagToggle);

    if (style == Style::bar) {
        m_tagRow = m_row;
        m_row->addStretch(1);
    } else {
        m_tagScroller = new QScrollArea(this);
        m_tagScroller->setFrameShape(QFrame::NoFrame);
        m_tagScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_tagScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_tagScroller->setWidgetResizable(true);
        m_tagScroller->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_tagScroller->viewport()->setAutoFillBackground(false);
        auto* chips = new QWidget(m_tagScroller);
        chips->setAutoFillBackground(false);
        m_tagRow = new QHBoxLayout(chips);
        m_tagRow->setContentsMargins(0, 0, 0, 0);
        m_tagRow->setSpacing(8);
        m_tagRow->addStretch(1);
        m_tagScroller->setWidget(chips);
        m_tagSlide = new ToggleTransition(m_tagScroller, ToggleTransition::Style::slide, kTagSlideMs);
        m_row->addWidget(m_tagScroller, 1);
        m_row->addStretch(0);
    }

    m_menuButton = new FilterMenuButton([this] { return filterMenu(); }, this);
    m_row->addWidget(m_menuButton);

    connect(&photos, &store::PhotoLibrary::itemsChanged, this, &PhotoFilterRow::refresh);
    connect(&orders, &store::OrderBook::ordersChanged, this, &PhotoFilterRow::refresh);
    // The tag chips list the studio's tags (carried by the pricing and display settings) and the Folio's own.
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &PhotoFilterRow::refresh);
    connect(&catalogue, &store::StudioCatalogue::displaySettingsChanged, this, &PhotoFilterRow::refresh);
    connect(&photos, &store::PhotoLibrary::folioTagsChanged, this, &PhotoFilterRow::refresh);
    refresh();
}

void PhotoFilterRow::setFilter(const PhotoFilter& filter) {
    m_filter = filter;
    showFilter();
}

void PhotoFilterRow::setTagsExpanded(bool expanded) {
    // The strip's tag toggle slides the chips in and out; the first showing and other changes show them at once.
    m_slideTags = expanded != m_tagsExpanded;
    m_tagsExpanded = expanded;
    m_tagToggle->setExpanded(expanded);
    showFilter();
    m_slideTags = false;
}

void PhotoFilterRow::addTrailingWidget(QWidget* widget) { m_row->addWidget(widget); }

void PhotoFilterRow::editFilter(const std::function<void(PhotoFilter&)>& edit) {
    PhotoFilter next = m_filter;
    edit(next);
    Q_EMIT filterEdited(next);
}

void PhotoFilterRow::rebuildTagChips() {
    for (FilterChip* chip : m_tagChips) delete chip;
    m_tagChips.clear();
    // The bar's chips follow its tag toggle; the strip's come first in their scroller.
    int at = m_style == Style::bar ? m_row->indexOf(m_tagToggle) + 1 : 0;
    QWidget* parent = m_style == Style::bar ? this : m_tagScroller->widget();
    for (const TagDef& tag : m_shownTags) {
        FilterChip* chip = makeTagChip(tag, parent);
        if (m_style == Style::bar) chip->setVisible(m_tagsExpanded);
        connect(chip, &QAbstractButton::clicked, this, [this, id = tag.id] {
            editFilter([id](PhotoFilter& next) {
                if (!next.tagFilter.remove(id)) next.tagFilter.insert(id);
            });
        });
        m_tagRow->insertWidget(at++, chip);
        m_tagChips.push_back(chip);
    }
}

FilterMenu PhotoFilterRow::filterMenu() {
    const PhotoCounts counts = countPhotos(m_photos.items(), m_orders.orderedImageIDs());
    FilterMenu menu;
    menu.state.favouritesOnly = m_filter.favoritesOnly;
    menu.state.notOrderedOnly = m_filter.notOrderedOnly;
    menu.state.tagFilter = m_filter.tagFilter;
    if (m_style == Style::strip) {
        menu.state.decision = m_filter.decision;
        menu.allCount = qint64(m_photos.items().size());
    }
    menu.tags = m_photos.allTags();
    menu.tagCount = [counts](const QUuid& id) { return counts.tag(id); };
    menu.favouritesCount = counts.favourites;
    menu.notOrderedCount = counts.notOrdered;
    menu.changed = [this](const FilterMenuState& state) {
        editFilter([&state](PhotoFilter& next) {
            next.favoritesOnly = state.favouritesOnly;
            next.notOrderedOnly = state.notOrderedOnly;
            next.tagFilter = state.tagFilter;
            if (state.decision) next.decision = *state.decision;
        });
    };
    return menu;
}

void PhotoFilterRow::refresh() {
    const std::vector<TagDef> tags = m_photos.allTags();
    if (tags != m_shownTags) {
        m_shownTags = tags;
        rebuildTagChips();
    }
    const PhotoCounts counts = countPhotos(m_photos.items(), m_orders.orderedImageIDs());
    for (auto& [decision, chip] : m_buckets) chip->setCount(counts.bucket(decision));
    int chipHeight = 0;
    for (std::size_t i = 0; i < m_tagChips.size(); ++i) {
        m_tagChips[i]->setCount(counts.tag(m_shownTags[i].id));
        chipHeight = std::max(chipHeight, m_tagChips[i]->sizeHint().height());
    }
    if (m_tagScroller) m_tagScroller->setFixedHeight(chipHeight);
    showFilter();
}

void PhotoFilterRow::showFilter() {
    const bool anyTags = !m_shownTags.empty();
    m_tagDivider->setVisible(anyTags);
    m_tagToggle->setVisible(anyTags);
    if (m_style == Style::bar) {
        for (FilterChip* chip : m_tagChips) chip->setVisible(m_tagsExpanded);
    } else {
        m_tagSlide->setShown(anyTags && m_tagsExpanded, m_slideTags);
    }
    for (auto& [decision, chip] : m_buckets) chip->setActive(m_filter.decision == decision);
    for (std::size_t i = 0; i < m_tagChips.size(); ++i)
        m_tagChips[i]->setActive(m_filter.tagFilter.contains(m_shownTags[i].id));
    const FilterMenu active{.state = {m_filter.favoritesOnly, m_filter.notOrderedOnly, m_filter.tagFilter, {}}};
    m_menuButton->setActive(active.isActive());
}

}  // namespace corvane::ui
