#include "choose/FilterBar.h"

#include "choose/ChooseController.h"
#include "ui/photos/FilterChip.h"
#include "store/StudioCatalogue.h"
#include "store/PhotoLibrary.h"
#include "store/OrderBook.h"
#include "ui/Button.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"
#include "ui/filters/FilterMenu.h"

#include <QHBoxLayout>

namespace corvane::choose {

FilterBar::FilterBar(ChooseController& choose, QWidget* parent) : QWidget(parent), m_choose(choose) {
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 9, 16, 9);
    m_row->setSpacing(8);
    m_buckets = ui::addDecisionChips(m_row, this, [this](Decision d) {
        ui::PhotoFilter filter = m_choose.filter();
        filter.decision = d;
        m_choose.setFilter(filter);
    });
    m_tagDivider = ui::makeFilterRowDivider(this);
    m_row->addWidget(m_tagDivider);
    m_tagToggle = new ui::TagFilterToggle(this);
    connect(m_tagToggle, &QAbstractButton::clicked, this, &FilterBar::tagsExpandedToggled);
    m_row->addWidget(m_tagToggle);
    m_row->addStretch(1);

    m_menuButton = new ui::FilterMenuButton([this] { return filterMenu(); }, this);
    m_row->addWidget(m_menuButton);
    m_placement = new ui::Button({}, ui::ButtonStyle::Plain, ui::ControlSize::Regular, this);
    m_placement->setTint(ui::colors::accent());
    connect(m_placement, &QAbstractButton::clicked, this, &FilterBar::placementToggled);
    m_row->addWidget(m_placement);
    m_clear = new ui::Button({}, ui::ButtonStyle::Plain, ui::ControlSize::Regular, this);
    m_clear->setSymbol(QStringLiteral("xmark.circle.fill"));
    m_clear->setTint(ui::colors::secondaryLabel());
    m_clear->setToolTip(QStringLiteral("Clear the selection"));
    connect(m_clear, &QAbstractButton::clicked, &choose, &ChooseController::clearComparison);
    m_row->addWidget(m_clear);

    setStripAtBottom(false);
    setTagsExpanded(true);
    connect(&choose, &ChooseController::filterChanged, this, &FilterBar::refresh);
    // A click or a key changes the comparison far more often than the counts: only the button follows it.
    connect(&choose.compare(), &CompareSession::idsChanged, this, &FilterBar::followComparison);
    connect(&choose.photos(), &store::PhotoLibrary::itemsChanged, this, &FilterBar::refresh);
    connect(&choose.orders(), &store::OrderBook::ordersChanged, this, &FilterBar::refresh);
    // The tag filters list the studio's tags (display settings) and the Folio's own.
    connect(&choose.catalogue(), &store::StudioCatalogue::displaySettingsChanged, this, &FilterBar::refresh);
    connect(&choose.photos(), &store::PhotoLibrary::folioTagsChanged, this, &FilterBar::refresh);
    refresh();
}

void FilterBar::setTagsExpanded(bool expanded) {
    m_tagsExpanded = expanded;
    m_tagToggle->setExpanded(expanded);
    for (ui::FilterChip* chip : m_tagChips) chip->setVisible(expanded);
}

void FilterBar::setStripAtBottom(bool bottom) {
    m_stripAtBottom = bottom;
    m_placement->setSymbol(bottom ? QStringLiteral("rectangle.bottomthird.inset.filled")
                                  : QStringLiteral("rectangle.leftthird.inset.filled"));
    m_placement->setToolTip(bottom ? QStringLiteral("Filmstrip: bottom — click to move it to the left")
                                   : QStringLiteral("Filmstrip: left — click to move it to the bottom"));
}

void FilterBar::rebuildTagChips() {
    for (ui::FilterChip* chip : m_tagChips) delete chip;
    m_tagChips.clear();
    int at = m_row->indexOf(m_tagToggle) + 1;
    for (const TagDef& tag : m_shownTags) {
        ui::FilterChip* chip = ui::makeTagChip(tag, this);
        chip->setVisible(m_tagsExpanded);
        connect(chip, &QAbstractButton::clicked, this, [this, id = tag.id] {
            ui::PhotoFilter filter = m_choose.filter();
            if (!filter.tagFilter.remove(id)) filter.tagFilter.insert(id);
            m_choose.setFilter(filter);
        });
        m_row->insertWidget(at++, chip);
        m_tagChips.push_back(chip);
    }
}

ui::FilterMenu FilterBar::filterMenu() const {
    const store::PhotoLibrary& photos = m_choose.photos();
    const ui::PhotoCounts counts = ui::countPhotos(photos.items(), m_choose.orders().orderedImageIDs());
    const ui::PhotoFilter& filter = m_choose.filter();
    ui::FilterMenu menu;
    menu.state.favouritesOnly = filter.favoritesOnly;
    menu.state.notOrderedOnly = filter.notOrderedOnly;
    menu.state.tagFilter = filter.tagFilter;
    menu.tags = photos.allTags();
    menu.tagCount = [counts](const QUuid& id) { return counts.tag(id); };
    menu.favouritesCount = counts.favourites;
    menu.notOrderedCount = counts.notOrdered;
    menu.changed = [choose = &m_choose](const ui::FilterMenuState& state) {
        ui::PhotoFilter next = choose->filter();
        next.favoritesOnly = state.favouritesOnly;
        next.notOrderedOnly = state.notOrderedOnly;
        next.tagFilter = state.tagFilter;
        choose->setFilter(next);
    };
    return menu;
}

void FilterBar::refresh() {
    const store::PhotoLibrary& photos = m_choose.photos();
    const std::vector<TagDef> tags = photos.allTags();
    if (tags != m_shownTags) {
        m_shownTags = tags;
        rebuildTagChips();
    }
    const bool anyTags = !tags.empty();
    m_tagDivider->setVisible(anyTags);
    m_tagToggle->setVisible(anyTags);

    const ui::PhotoCounts counts = ui::countPhotos(photos.items(), m_choose.orders().orderedImageIDs());
    const ui::PhotoFilter& filter = m_choose.filter();
    for (auto& [decision, chip] : m_buckets) {
        chip->setCount(counts.bucket(decision));
        chip->setActive(filter.decision == decision);
    }
    for (std::size_t i = 0; i < m_tagChips.size(); ++i) {
        m_tagChips[i]->setCount(counts.tag(m_shownTags[i].id));
        m_tagChips[i]->setActive(filter.tagFilter.contains(m_shownTags[i].id));
    }
    const ui::FilterMenu menuState{.state = {filter.favoritesOnly, filter.notOrderedOnly, filter.tagFilter, {}}};
    m_menuButton->setActive(menuState.isActive());
    followComparison();
}

void FilterBar::followComparison() { m_clear->setVisible(!m_choose.compare().ids().empty()); }

}  // namespace corvane::choose
