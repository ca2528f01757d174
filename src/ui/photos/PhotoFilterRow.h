#pragma once
// The filter row over a photo browser: the Yes, Maybe and No chips with their counts, the tag chips behind their
// show/hide toggle when any tag exists, and the filter menu. Counts are over the whole Folio, whatever the
// filters. It edits no state itself: it shows the filter it is given and reports the filter a click asks for.
// The Choose screen's filter bar (which adds its own buttons at the end) and the Buy strip's header are its two
// styles. Owned by its section's page; main thread.

#include "model/TagDef.h"
#include "ui/photos/PhotoFilter.h"

#include <QMargins>
#include <QWidget>

#include <map>

class QHBoxLayout;
class QScrollArea;

namespace corvane::store {
class OrderBook;
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store

namespace corvane::ui {

class FilterChip;
class FilterMenuButton;
class TagFilterToggle;
class ToggleTransition;
struct FilterMenu;

/// How long the strip's tag chips take to slide in or out.
inline constexpr int kTagSlideMs = 180;

class PhotoFilterRow : public QWidget {
    Q_OBJECT
public:
    enum class Style {
        /// The Choose filter bar: 16 by 9 points of margin; the tag chips show or hide at once; a bucket chip
        /// picks its bucket; the menu holds favourites, not ordered and the tags.
        bar,
        /// The Buy strip header: no margin; the tag chips lie in a scroller that slides in and out; a click on the
        /// active bucket chip shows every decision again; the menu offers the buckets and "All" too.
        strip,
    };

    /// The photos (counts and Folio tags), the orders (what is ordered) and the catalogue (the studio's tags)
    /// must outlive the row.
    PhotoFilterRow(Style style, store::PhotoLibrary& photos, store::OrderBook& orders,
                   store::StudioCatalogue& catalogue, QWidget* parent = nullptr);

    void setFilter(const PhotoFilter& filter);
    const PhotoFilter& filter() const { return m_filter; }
    void setTagsExpanded(bool expanded);
    /// Adds `widget` at the end of the row, after the filter menu.
    void addTrailingWidget(QWidget* widget);

    FilterChip* bucketChip(Decision decision) const { return m_buckets.at(decision); }
    const std::vector<FilterChip*>& tagChips() const { return m_tagChips; }
    TagFilterToggle* tagToggle() const { return m_tagToggle; }
    /// The scroller of the tag chips.
    QScrollArea* tagScroller() const { return m_tagScroller; }
    FilterMenuButton* filterMenuButton() const { return m_menuButton; }
    /// The filter menu as it would open now.
    FilterMenu filterMenu();

Q_SIGNALS:
    /// A control asks for `filter`.
    void filterEdited(const PhotoFilter& filter);
    void tagsExpandedToggled();

private:
    /// Re-reads the tags and the counts (which no filter changes), then shows the filter.
    void refresh();
    /// Shows the filter and whether the tag chips are expanded, from the tags and counts already read.
    void showFilter();
    void rebuildTagChips();
    void editFilter(const std::function<void(PhotoFilter&)>& edit);

    Style m_style;
    store::PhotoLibrary& m_photos;
    store::OrderBook& m_orders;
    PhotoFilter m_filter;
    QHBoxLayout* m_row = nullptr;
    std::map<Decision, FilterChip*> m_buckets;
    QWidget* m_tagDivider = nullptr;
    TagFilterToggle* m_tagToggle = nullptr;
    QScrollArea* m_tagScroller = nullptr;
    QHBoxLayout* m_tagRow = nullptr;  ///< the layout that holds the tag chips
    std::vector<FilterChip*> m_tagChips;
    std::vector<TagDef> m_shownTags;
    FilterMenuButton* m_menuButton = nullptr;
    bool m_tagsExpanded = true;
    ToggleTransition* m_tagSlide = nullptr;  ///< strip only
    bool m_slideTags = false;                ///< set while the tag toggle's change is followed: the strip's chips slide
};

}  // namespace corvane::ui
