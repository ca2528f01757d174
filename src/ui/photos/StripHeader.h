#pragma once
// The header row of the Buy photo strip: the Yes, Maybe and No buttons with their counts (a click on the
// active one shows every decision again), the tag chips behind their show/hide toggle when any tag exists,
// and the filter menu. Counts are over the whole Folio, whatever the filters. It edits no state itself: it
// shows the filter it is given and reports the filter a click asks for. Owned by the Buy page (its photo strip);
// main thread.

#include "model/TagDef.h"
#include "ui/photos/PhotoFilter.h"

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

/// How long the tag chips take to slide in or out.
inline constexpr int kTagSlideMs = 180;

class StripHeader : public QWidget {
    Q_OBJECT
public:
    /// The photos (counts and Folio tags), the orders (what is ordered) and the catalogue (the studio's tags)
    /// must outlive the header.
    StripHeader(store::PhotoLibrary& photos, store::OrderBook& orders, store::StudioCatalogue& catalogue,
                QWidget* parent = nullptr);

    void setFilter(const PhotoFilter& filter);
    const PhotoFilter& filter() const { return m_filter; }
    void setTagsExpanded(bool expanded);

    FilterChip* decisionButton(Decision decision) const { return m_buckets.at(decision); }
    const std::vector<FilterChip*>& tagChips() const { return m_tagChips; }
    TagFilterToggle* tagToggle() const { return m_tagToggle; }
    QScrollArea* tagScroller() const { return m_tagScroller; }
    ui::FilterMenuButton* filterMenuButton() const { return m_menuButton; }
    /// The filter menu as it would open now.
    ui::FilterMenu filterMenu();

Q_SIGNALS:
    /// A control asks for `filter`.
    void filterEdited(const PhotoFilter& filter);
    void tagsExpandedToggled();

private:
    void refresh();
    void rebuildTagChips();

    store::PhotoLibrary& m_photos;
    store::OrderBook& m_orders;
    PhotoFilter m_filter;
    std::map<Decision, FilterChip*> m_buckets;
    QWidget* m_tagDivider = nullptr;
    TagFilterToggle* m_tagToggle = nullptr;
    QScrollArea* m_tagScroller = nullptr;
    QHBoxLayout* m_tagRow = nullptr;
    std::vector<FilterChip*> m_tagChips;
    std::vector<TagDef> m_shownTags;
    ui::FilterMenuButton* m_menuButton = nullptr;
    bool m_tagsExpanded = true;
    ui::ToggleTransition* m_tagSlide = nullptr;
    bool m_slideTags = false;  ///< set while the tag toggle's change is followed: the chips slide
};

}  // namespace corvane::ui
