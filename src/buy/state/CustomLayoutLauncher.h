#pragma once
// The Buy screen's custom-layout launcher: the items of the preview's custom-layout menu for the current
// kind, the layouts that New, Edit and Duplicate put into `editingLayout` (which opens the designer sheet),
// Delete, and what the sheet's Save and Cancel do. Free functions over the state and the studio catalogue;
// main thread.

#include "model/CustomLayout.h"
#include "model/ProductCategory.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace corvane::buy {

class BuyState;

/// "Single", "Collage", "Cluster", "Print", "Canvas", "Wall Art".
QString layoutKindWord(ProductKind kind);

/// The menu as the current design allows it.
struct CustomLayoutMenu {
    QString newTitle;  ///< "New custom collage…"
    bool canEdit = false;
    bool canDuplicate = false;
    /// The stored layout of the current kind that Delete removes; none hides the item.
    std::optional<CustomLayout> deletable;
    QString deleteTitle() const;  ///< "Delete “name”"
};
CustomLayoutMenu customLayoutMenu(const BuyState& state);

/// The template of a new layout of any kind but single: two square boxes on the diagonal, 1:1 for a
/// collage and 3:2 otherwise.
CustomLayout twoBoxLayout(ProductKind kind);
/// A single-kind layout from the plain single frame: its photo with a band under it for the wording.
CustomLayout makeSingleFrameLayout(const BuyState& state, const QString& name);
/// The stored layout the current design uses (print and canvas look at the collage), else one rebuilt from
/// the current design.
CustomLayout layoutForEditing(const BuyState& state);
/// The name of the layout in use for `kind`, else of its built-in grid; empty for the other kinds.
QString layoutNameForEditing(const BuyState& state, ProductKind kind);

/// The menu's actions: each opens the designer by putting a layout into `editingLayout`.
void newCustomLayout(BuyState& state, ProductKind kind);
void editCurrentLayout(BuyState& state);
/// Stores a copy (new ids, name + " copy"), takes it into use and opens the designer on it.
void duplicateCurrentLayout(BuyState& state);
/// Removes the stored layout and takes the design of `kind` off it (a single frame gets its photo back).
void deleteCustomLayout(BuyState& state, ProductKind kind, const QUuid& layoutID);

/// The designer sheet's Save: store the layout, take it into use on the design of its kind, close the sheet.
void saveEditedLayout(BuyState& state, const CustomLayout& layout);
/// The sheet's Cancel: close it; nothing is stored or applied.
void cancelLayoutEditing(BuyState& state);

}  // namespace corvane::buy
