#pragma once
// The pull-down filter menu of the photo strips (Choose and Buy): favourites only, not ordered only and a
// tag filter, with counts on the rows, and an "All photos" row when the caller has a decision filter. A
// value built by its caller on every opening; it keeps no state and reports each change through `changed`.
// Main thread.

#include "model/IdHash.h"
#include "model/ImageItem.h"
#include "model/TagDef.h"
#include "ui/Button.h"

#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace corvane::ui {

/// The caller's filter state that the menu reads and writes.
struct FilterMenuState {
    bool favouritesOnly = false;
    bool notOrderedOnly = false;
    IdSet tagFilter;
    /// Present when the caller has a decision filter (none inside: every decision passes).
    std::optional<std::optional<Decision>> decision;
    bool operator==(const FilterMenuState&) const = default;
};

struct FilterMenu {
    FilterMenuState state;
    std::vector<TagDef> tags;  ///< one row each, in this order
    std::function<qint64(const QUuid&)> tagCount;
    std::optional<qint64> allCount;
    std::optional<qint64> favouritesCount;
    std::optional<qint64> notOrderedCount;
    /// Receives the state after a row was chosen.
    std::function<void(const FilterMenuState&)> changed;

    /// True while favourites only, not ordered only or a tag is set; the decision plays no part.
    bool isActive() const;
    /// The menu button's symbol while the menu is active or not.
    static QString buttonSymbol(bool active);
    /// "Favourites (12)"; the title alone without a count.
    static QString titleWithCount(const QString& title, std::optional<qint64> count);
    /// Fills `menu` with the rows; choosing one calls `changed`.
    void fill(QMenu& menu) const;
};

/// The borderless button that opens a filter menu, built afresh by `build` on every click; its symbol and
/// colour follow `setActive`.
class FilterMenuButton : public Button {
    Q_OBJECT
public:
    explicit FilterMenuButton(std::function<FilterMenu()> build, QWidget* parent = nullptr);
    /// Shows the filled symbol in the accent colour while active, else the outline in the secondary colour.
    void setActive(bool active);
    /// Opens the menu under the button (also what a click does).
    void openMenu();

private:
    std::function<FilterMenu()> m_build;
};

}  // namespace corvane::ui
