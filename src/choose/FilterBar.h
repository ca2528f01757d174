#pragma once
// The row along the top of the Choose screen: the Yes, Maybe and No chips with their counts, the tag chips
// behind their show/hide toggle, the filter menu, the filmstrip placement toggle and "Clear the selection"
// while something is compared. Counts are over every photo and ignore the filters. Owned by the Choose
// page; main thread.

#include "ui/photos/PhotoFilter.h"
#include "ui/photos/FilterChip.h"
#include "model/TagDef.h"

#include <QWidget>

#include <functional>
#include <map>

class QHBoxLayout;

namespace corvane::ui {
class Button;
class FilterMenuButton;
struct FilterMenu;
}  // namespace corvane::ui

namespace corvane::choose {

class ChooseController;

class FilterBar : public QWidget {
    Q_OBJECT
public:
    explicit FilterBar(ChooseController& choose, QWidget* parent = nullptr);

    /// Whether the tag chips are shown, and where the strip is (for the toggle's symbol and tooltip).
    void setTagsExpanded(bool expanded);
    void setStripAtBottom(bool bottom);
    /// Re-reads the counts, the tags, the filter and the comparison.
    void refresh();

    ui::FilterChip* bucketChip(Decision decision) const { return m_buckets.at(decision); }
    const std::vector<ui::FilterChip*>& tagChips() const { return m_tagChips; }
    ui::TagFilterToggle* tagToggle() const { return m_tagToggle; }
    ui::FilterMenuButton* filterMenuButton() const { return m_menuButton; }
    ui::Button* placementToggle() const { return m_placement; }
    ui::Button* clearButton() const { return m_clear; }
    /// The filter menu as it would open now.
    ui::FilterMenu filterMenu() const;

Q_SIGNALS:
    void tagsExpandedToggled();
    void placementToggled();

private:
    void rebuildTagChips();
    /// "Clear the selection" shows while something is compared.
    void followComparison();

    ChooseController& m_choose;
    QHBoxLayout* m_row = nullptr;
    std::map<Decision, ui::FilterChip*> m_buckets;
    QWidget* m_tagDivider = nullptr;
    ui::TagFilterToggle* m_tagToggle = nullptr;
    std::vector<ui::FilterChip*> m_tagChips;
    std::vector<TagDef> m_shownTags;
    ui::FilterMenuButton* m_menuButton = nullptr;
    ui::Button* m_placement = nullptr;
    ui::Button* m_clear = nullptr;
    bool m_tagsExpanded = true;
    bool m_stripAtBottom = false;
};

}  // namespace corvane::choose
