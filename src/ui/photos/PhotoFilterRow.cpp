/*
 * Lays out the filter controls and keeps them in step with the stores and the current filter. Data
 * flows in a loop: a click or a menu choice edits a copy of the filter and emits it, and the
 * controls change only once the owner hands a filter back through setFilter. Changes in the stores
 * go to refresh, which updates tags, chips and counts and then ends in showFilter. showFilter
 * alone sets what is visible and what is active.
 */
#include "ui/photos/PhotoFilterRow.h"

#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/ToggleTransition.h"
#include "ui/Tokens.h"
#include "ui/filters/FilterMenu.h"
#include "ui/photos/FilterChip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace corvane::ui {

namespace {

/// A row of chips that scrolls sideways: the wheel turned over it scrolls it across, as it has nothing to scroll
/// down.
class TagScroller : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    // Only a purely vertical turn is redirected, and only when some chips lie out of view;
    // anything else goes to the base class.
    void wheelEvent(QWheelEvent* event) override {
        QScrollBar* across = horizontalScrollBar();
        const QPoint turned = event->angleDelta();
        if (across->maximum() > 0 && turned.y() != 0 && turned.x() == 0) {
            // As far as a turn of the wheel scrolls a list down.
            const int step = QApplication::wheelScrollLines() * across->singleStep();
            // Multiplied before it is divided, so that fine turns count: with 3 lines of 20 the
            // step is 60, and a delta of 15 moves 15 * 60 / 120 = 7, where dividing first would
            // give 0. A negative delta moves the view to the right.
            across->setValue(across->value() - turned.y() * step / QWheelEvent::DefaultDeltasPerStep);
            event->accept();
            return;
        }
        QScrollArea::wheelEvent(event);
    }
};

}  // namespace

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
            // Only the strip can produce an empty decision here; in the bar a click on the active
            // chip asks for the same decision again.
            next.decision = clears ? std::nullopt : std::optional<Decision>(d);
        });
    });
    m_tagDivider = makeFilterRowDivider(this);
    m_row->addWidget(m_tagDivider);
    m_tagToggle = new TagFilterToggle(this);
    connect(m_tagToggle, &QAbstractButton::clicked, this, &PhotoFilterRow::tagsExpandedToggled);
    m_row->addWidget(m_tagToggle);

    // The tag chips lie in a scroller, so that however many tags there are and however long their names, the
    // chips before and the buttons after them keep their places and every chip its whole title.
    m_tagScroller = new TagScroller(this);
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
    // This stretch stays last in the row, as the tag chips are inserted before it, and it keeps
    // them to the left.
    m_tagRow->addStretch(1);
    m_tagScroller->setWidget(chips);
    if (style == Style::strip)
        m_tagSlide = new ToggleTransition(m_tagScroller, ToggleTransition::Style::slide, kTagSlideMs);
    // While the scroller is shown, its factor of 1 gives it the free width. When it is hidden, the
    // stretch after it takes that width and keeps the menu button at the far end.
    m_row->addWidget(m_tagScroller, 1);
    m_row->addStretch(0);

    // Handed over as a function, so the menu's state and counts are those of the moment it is
    // called.
    m_menuButton = new FilterMenuButton([this] { return filterMenu(); }, this);
    m_row->addWidget(m_menuButton);

    connect(&photos, &store::PhotoLibrary::itemsChanged, this, &PhotoFilterRow::refresh);
    connect(&orders, &store::OrderBook::ordersChanged, this, &PhotoFilterRow::refresh);
    // The tag chips list the studio's tags (carried by the pricing and display settings) and the Folio's own.
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &PhotoFilterRow::refresh);
    connect(&catalogue, &store::StudioCatalogue::displaySettingsChanged, this, &PhotoFilterRow::refresh);
    connect(&photos, &store::PhotoLibrary::folioTagsChanged, this, &PhotoFilterRow::refresh);
    // Comes last, because it touches the chips, the toggle, the scroller and the menu button made
    // above.
    refresh();
}

// Emits nothing, so an owner may call it in answer to filterEdited without starting a loop.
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

// Widgets land after the menu button, in the order of the calls.
void PhotoFilterRow::addTrailingWidget(QWidget* widget) { m_row->addWidget(widget); }

// Leaves m_filter as it is: until the owner answers with setFilter, the controls show the old
// filter and a further edit starts from it.
void PhotoFilterRow::editFilter(const std::function<void(PhotoFilter&)>& edit) {
    PhotoFilter next = m_filter;
    edit(next);
    Q_EMIT filterEdited(next);
}

// Makes one chip for each shown tag in the same order, since refresh and showFilter pair chip and
// tag by index. Any change to m_shownTags must therefore be followed by this call.
void PhotoFilterRow::rebuildTagChips() {
    for (FilterChip* chip : m_tagChips) delete chip;
    m_tagChips.clear();
    int at = 0;
    for (const TagDef& tag : m_shownTags) {
        FilterChip* chip = makeTagChip(tag, m_tagScroller->widget());
        // The id is captured by value, as the tag itself belongs to a list that the next change of
        // tags replaces.
        connect(chip, &QAbstractButton::clicked, this, [this, id = tag.id] {
            editFilter([id](PhotoFilter& next) {
                // The removal tells whether the tag was in the set, so a second click on a chip
                // takes its tag out of the filter.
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
    // In the bar the menu gets neither a decision nor a total; the bucket is chosen there with the
    // chips alone.
    if (m_style == Style::strip) {
        menu.state.decision = m_filter.decision;
        menu.allCount = qint64(m_photos.items().size());
    }
    menu.tags = m_photos.allTags();
    // Takes its own copy of the counts, so it stays valid after this function returns and keeps
    // the numbers from when the menu was built.
    menu.tagCount = [counts](const QUuid& id) { return counts.tag(id); };
    menu.favouritesCount = counts.favourites;
    menu.notOrderedCount = counts.notOrdered;
    menu.changed = [this](const FilterMenuState& state) {
        editFilter([&state](PhotoFilter& next) {
            next.favoritesOnly = state.favouritesOnly;
            next.notOrderedOnly = state.notOrderedOnly;
            next.tagFilter = state.tagFilter;
            // A state without a decision leaves the bucket untouched, so a menu change in the bar
            // cannot clear it.
            if (state.decision) next.decision = *state.decision;
        });
    };
    return menu;
}

void PhotoFilterRow::refresh() {
    const std::vector<TagDef> tags = m_photos.allTags();
    // The chips are rebuilt only when the tags differ; for a new decision or order the existing
    // chips just get new counts.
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
    // The scroller is as high as its tallest chip, measured after the counts are set; without tags
    // the height is 0.
    m_tagScroller->setFixedHeight(chipHeight);
    showFilter();
}

void PhotoFilterRow::showFilter() {
    const bool anyTags = !m_shownTags.empty();
    m_tagDivider->setVisible(anyTags);
    m_tagToggle->setVisible(anyTags);
    if (m_tagSlide)
        m_tagSlide->setShown(anyTags && m_tagsExpanded, m_slideTags);
    else
        m_tagScroller->setVisible(anyTags && m_tagsExpanded);
    // An empty decision equals none of the buckets, so all three chips are then inactive.
    for (auto& [decision, chip] : m_buckets) chip->setActive(m_filter.decision == decision);
    for (std::size_t i = 0; i < m_tagChips.size(); ++i)
        m_tagChips[i]->setActive(m_filter.tagFilter.contains(m_shownTags[i].id));
    // The decision is left empty on purpose: the button lights up for favourites, not ordered and
    // tags, while the bucket already shows on its chip.
    const FilterMenu active{.state = {m_filter.favoritesOnly, m_filter.notOrderedOnly, m_filter.tagFilter, {}}};
    m_menuButton->setActive(active.isActive());
}

}  // namespace corvane::ui
