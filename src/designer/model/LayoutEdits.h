#pragma once
// The edits of a custom layout that the designer's header, inspector and popovers make: adding photo boxes
// and text boxes (each cascading from the top-left), duplicating and deleting the
// selection, shapes (a circle is made square in real size), mounts, exact real sizes of a box, the Save rule, and the
// clean-up of a layout that arrives from an old Folio or a synced file. Plain functions on a layout; any thread.

#include "model/CustomLayout.h"
#include "model/SettingsTypes.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <cstddef>
#include <optional>

namespace corvane::designer {

/// The proportions the add menu offers, in menu order.
struct BoxPreset {
    const char* label;
    double aspectW;
    double aspectH;
};
inline constexpr std::array kBoxPresets{BoxPreset{"Square 1:1", 1, 1},    BoxPreset{"Portrait 3:4", 3, 4},
                                        BoxPreset{"Landscape 4:3", 4, 3}, BoxPreset{"Portrait 4:5", 4, 5},
                                        BoxPreset{"Landscape 5:4", 5, 4}, BoxPreset{"Portrait 2:3", 2, 3},
                                        BoxPreset{"Landscape 3:2", 3, 2}};

/// The typefaces the text inspector offers, in order.
QStringList textFontNames();

/// Appends a photo box of real proportion aspectW : aspectH, 0.32 wide (or 0.7 high when that would be
/// taller), cascading 0.05 further for each box already there up to 0.40; returns its id.
QUuid addBox(CustomLayout& layout, CellShape shape, double aspectW, double aspectH);
/// A text box with a new id at x, y of size w × h (canvas fractions) in the style every new text box
/// starts with: two lines of Helvetica Neue, black, centred, "Your text".
LayoutText newTextBox(double x, double y, double w, double h);
/// Appends a text box 0.4 wide and 0.12 high in the default style at its cascade spot s, 0.04 further from 0.1
/// for each text box already there, up to 0.4: x = min(s, 0.55), y = min(s, 0.7). Where it lands does not look
/// at the photo boxes: it may lie over one, to be moved from there. Returns its id.
QUuid addText(CustomLayout& layout);
/// Appends a copy of the photo box (else the text box) `id` with a new id, 0.04 lower and further right
/// within the canvas; returns the copy's id, none when nothing has `id`.
std::optional<QUuid> duplicateBox(CustomLayout& layout, const QUuid& id);
/// Removes every photo box and then every text box with `id`.
void deleteBox(CustomLayout& layout, const QUuid& id);

/// Sets the shape of photo box `id`; a circle is first made square in real size (squareForCircle).
void setCellShape(CustomLayout& layout, const QUuid& id, CellShape shape);
/// Keeps the box's top-left corner and makes it square in real proportions, inside the canvas.
void squareForCircle(const CustomLayout& layout, LayoutCell& cell);

/// A typed mount length in inches: negative and not-a-number values become 0.
double mountFromTyped(double inches);
/// The mount photo box `id` shows: its own, else the layout's default (also for an unknown id).
double cellMountInches(const CustomLayout& layout, const QUuid& id);
void setCellMountInches(CustomLayout& layout, const QUuid& id, double inches);
void useDefaultMount(CustomLayout& layout, const QUuid& id);

/// Exact real sizes of a locked layout. `applyBoxSize` writes both sides of photo box `id` (inches, each at
/// least 0.1, on a canvas taken as at least 1 inch per side; fractions 0.02 … 1, moved left or up just
/// enough to stay inside); nothing without photo boxes or for an unknown id.
void applyBoxSize(CustomLayout& layout, const QUuid& id, double widthInches, double heightInches);
/// The same rule for one side.
void setExactWidthInches(CustomLayout& layout, const QUuid& id, double inches);
void setExactHeightInches(CustomLayout& layout, const QUuid& id, double inches);
/// The real width and height the inspector's fields show for photo box `id` (0 for an unknown id).
double exactWidthInches(const CustomLayout& layout, const QUuid& id);
double exactHeightInches(const CustomLayout& layout, const QUuid& id);

/// Save is possible with at least one photo box or text box and a name that is not blank (spaces, tabs and
/// the other Unicode space separators; line breaks are not blanks).
bool canSave(const CustomLayout& layout);
bool isBlankName(const QString& name);

/// The caption of the layout section that counts the photo boxes: "1 cell", "5 cells".
QString cellCountText(std::size_t count);

/// The most photo boxes, and the most text boxes, the designer keeps of a layout it opens: far more than a wall
/// holds, and few enough that the designer opens and draws at once.
inline constexpr std::size_t kMaxLayoutBoxes = 500;
/// The most characters (graphemes) the designer keeps of each text of a text box it opens: the prompt, the
/// typeface's name and the colour.
inline constexpr qsizetype kMaxTextBoxCharacters = 10'000;

/// What the designer cut from a layout beyond those bounds when it opened it.
struct LayoutCut {
    std::size_t photoBoxes = 0;      ///< photo boxes left out after the first kMaxLayoutBoxes
    std::size_t textBoxes = 0;       ///< text boxes left out after the first kMaxLayoutBoxes
    std::size_t shortenedTexts = 0;  ///< text boxes kept whose texts were cut to kMaxTextBoxCharacters
    bool any() const { return photoBoxes > 0 || textBoxes > 0 || shortenedTexts > 0; }
};

/// Cuts `layout` to what a wall can hold, as the designer takes it in: the photo boxes and the text boxes after
/// the first kMaxLayoutBoxes of each are left out, and each text of a kept text box is cut after
/// kMaxTextBoxCharacters characters. A layout within the bounds is left as it is.
LayoutCut cutToWallSize(CustomLayout& layout);

/// The note the designer shows over the canvas when it had to repair the layout it opened: what was cut
/// (cutToWallSize) and how many boxes were put back on the canvas (sanitizedForEditing); empty when neither.
QString openingNote(int repairedBoxes, const LayoutCut& cut);

/// A layout as the designer takes it in: box sizes that are not numbers, zero, negative or above the canvas
/// become the smallest box size or the canvas; positions that are not numbers or negative become 0, and a
/// box wholly beyond the far edge is brought back onto the canvas (one that only sticks out past it stays,
/// as the designer leaves it when a locked size shrinks); a photo
/// box whose own proportion is not positive becomes 1:1. The canvas proportion is left alone: canvasRatio
/// already draws a zero height as 1:1 and a tiny or damaged proportion as 0.05, and the layout's own numbers
/// stay as its file holds them. A sound layout comes back unchanged; the second value counts the boxes that
/// were changed.
std::pair<CustomLayout, int> sanitizedForEditing(CustomLayout layout);

/// Length conversions of the display unit: shown = inches × factor; typed ÷ factor = inches.
inline double toUnits(double inches, LengthUnit unit) { return inches * lengthFactor(unit); }
inline double toInches(double value, LengthUnit unit) { return value / lengthFactor(unit); }

}  // namespace corvane::designer
