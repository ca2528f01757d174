/*
 * Builds the header row and keeps it in step with the photos, orders and studio settings. Clicks
 * travel outwards: a chip or the menu copies the current filter, changes the copy and emits
 * filterEdited(), and the header changes only when setFilter() brings a filter back. Both setters
 * and the store signals end in refresh(), which re-reads tags and counts and updates the controls.
 * The tag chips and the list of shown tags run in parallel, so they must change together.
 */
#include "ui/photos/StripHeader.h"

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

StripHeader::StripHeader(store::PhotoLibrary& photos, store::OrderBook& orders, store::StudioCatalogue& catalogue,
                         QWidget* parent)
    : QWidget(parent), m_photos(photos), m_orders(orders) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_buckets = addDecisionChips(row, this, [this](Decision d) {
        // The active button lets every decision through again.
        PhotoFilter next = m_filter;
        // With yes active, a click on yes gives an empty decision, which lets all photos through,
        // while a click on no replaces yes with no.
        next.decision = m_filter.decision == d ? std::nullopt : std::optional<Decision>(d);
        Q_EMIT filterEdited(next);
    });
    m_tagDivider = makeFilterRowDivider(this);
    row->addWidget(m_tagDivider);
    m_tagToggle = new TagFilterToggle(this);
    connect(m_tagToggle, &QAbstractButton::clicked, this, &StripHeader::tagsExpandedToggled);
    row->addWidget(m_tagToggle);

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
    row->addWidget(m_tagScroller, 1);
    // The scroller's stretch of 1 claims the free width while it is shown. When it is hidden, this
    // spacer takes the width instead and keeps the menu button at the end of the row.
    row->addStretch(0);

    m_menuButton = new FilterMenuButton([this] { return filterMenu(); }, this);
    row->addWidget(m_menuButton);

    connect(&photos, &store::PhotoLibrary::itemsChanged, this, &StripHeader::refresh);
    connect(&orders, &store::OrderBook::ordersChanged, this, &StripHeader::refresh);
    // The tag chips list the studio's tags, which the pricing and display settings carry.
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &StripHeader::refresh);
    connect(&catalogue, &store::StudioCatalogue::displaySettingsChanged, this, &StripHeader::refresh);
    connect(&photos, &store::PhotoLibrary::folioTagsChanged, this, &StripHeader::refresh);
    // The first refresh comes last because it uses the divider, toggle, transition, chips and menu
    // button made above.
    refresh();
}

void StripHeader::setFilter(const PhotoFilter& filter) {
    m_filter = filter;
    refresh();
}

void StripHeader::setTagsExpanded(bool expanded) {
    // The tag toggle slides the chips in and out; the first showing and other changes show them at once.
    m_slideTags = expanded != m_tagsExpanded;
    m_tagsExpanded = expanded;
    m_tagToggle->setExpanded(expanded);
    refresh();
    m_slideTags = false;
}

// Makes one chip per entry of m_shownTags, in the same order, since refresh() pairs the two lists
// by index. Deleting a chip also takes it out of the layout, so only the trailing stretch is left
// before the new chips go in.
void StripHeader::rebuildTagChips() {
    for (FilterChip* chip : m_tagChips) delete chip;
    m_tagChips.clear();
    int at = 0;
    for (const TagDef& tag : m_shownTags) {
        FilterChip* chip = makeTagChip(tag, m_tagScroller->widget());
        connect(chip, &QAbstractButton::clicked, this, [this, id = tag.id] {
            PhotoFilter next = m_filter;
            // remove() tells whether the tag was in the filter, so one click handler both adds and
            // removes it.
            if (!next.tagFilter.remove(id)) next.tagFilter.insert(id);
            Q_EMIT filterEdited(next);
        });
        // Inserting at a running index from 0 keeps the chips in tag order and ahead of the
        // stretch.
        m_tagRow->insertWidget(at++, chip);
        m_tagChips.push_back(chip);
    }
}

FilterMenu StripHeader::filterMenu() {
    const PhotoCounts counts = countPhotos(m_photos.items(), m_orders.orderedImageIDs());
    FilterMenu menu;
    menu.state.favouritesOnly = m_filter.favoritesOnly;
    menu.state.notOrderedOnly = m_filter.notOrderedOnly;
    menu.state.tagFilter = m_filter.tagFilter;
    menu.state.decision = m_filter.decision;
    menu.tags = m_photos.allTags();
    // The counts are captured by value because the menu outlives this call; they stay as they were
    // when it was built.
    menu.tagCount = [counts](const QUuid& id) { return counts.tag(id); };
    menu.allCount = qint64(m_photos.items().size());
    menu.favouritesCount = counts.favourites;
    menu.notOrderedCount = counts.notOrdered;
    menu.changed = [this](const FilterMenuState& state) {
        PhotoFilter next = m_filter;
        next.favoritesOnly = state.favouritesOnly;
        next.notOrderedOnly = state.notOrderedOnly;
        next.tagFilter = state.tagFilter;
        // An empty decision in the menu's state leaves the filter's own decision untouched.
        if (state.decision) next.decision = *state.decision;
        Q_EMIT filterEdited(next);
    };
    return menu;
}

void StripHeader::refresh() {
    const std::vector<TagDef> tags = m_photos.allTags();
    // Chips are rebuilt only when the tags differ. A chip's click can lead back here through
    // setFilter() while that chip is still emitting, and rebuilding then would delete it under its
    // own signal.
    if (tags != m_shownTags) {
        m_shownTags = tags;
        rebuildTagChips();
    }
    const bool anyTags = !tags.empty();
    m_tagDivider->setVisible(anyTags);
    m_tagToggle->setVisible(anyTags);
    m_tagSlide->setShown(anyTags && m_tagsExpanded, m_slideTags);

    const PhotoCounts counts = countPhotos(m_photos.items(), m_orders.orderedImageIDs());
    for (auto& [decision, chip] : m_buckets) {
        chip->setCount(counts.bucket(decision));
        chip->setActive(m_filter.decision == decision);
    }
    int chipHeight = 0;
    for (std::size_t i = 0; i < m_tagChips.size(); ++i) {
        m_tagChips[i]->setCount(counts.tag(m_shownTags[i].id));
        m_tagChips[i]->setActive(m_filter.tagFilter.contains(m_shownTags[i].id));
        chipHeight = std::max(chipHeight, m_tagChips[i]->sizeHint().height());
    }
    // The scroller is as tall as its tallest chip, and 0 high without tags.
    m_tagScroller->setFixedHeight(chipHeight);
    // The last field stays empty, so a chosen decision alone has no say in whether the menu button
    // looks active; its bucket chip shows that.
    const FilterMenu active{.state = {m_filter.favoritesOnly, m_filter.notOrderedOnly, m_filter.tagFilter, {}}};
    m_menuButton->setActive(active.isActive());
}

}  // namespace corvane::ui
