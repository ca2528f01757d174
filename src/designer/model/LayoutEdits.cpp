/*
 * Changes and checks a CustomLayout without signals or undo, which stay with the caller. Positions
 * and extents are fractions of the canvas, so real sizes come from multiplying by the locked
 * inches or from the canvas ratio. Boxes are found by id, and an unknown id changes nothing. When
 * a layout is opened, cutToWallSize() runs first and sanitizedForEditing() second; openingNote()
 * then words what the two of them did.
 */
#include "designer/model/LayoutEdits.h"

#include "designer/model/BoxGeometry.h"
#include "platform/Text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace corvane::designer {

namespace {

// Returns null when no box has the id. The pointer leads into the vector, so adding or removing
// boxes can invalidate it.
template <class Box>
Box* findBox(std::vector<Box>& list, const QUuid& id) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const Box& b) { return b.id == id; });
    return it == list.end() ? nullptr : &*it;
}

template <class Box>
const Box* findBox(const std::vector<Box>& list, const QUuid& id) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const Box& b) { return b.id == id; });
    return it == list.end() ? nullptr : &*it;
}

/// Repairs one side of a box from a damaged or foreign file: an extent that is not a number or below
/// `minimum` becomes `minimum`, one above the canvas 1; a start that is not a number or negative becomes 0,
/// and a box wholly beyond the far edge is brought back to end there. A box that only sticks out past the
/// far edge is left as it is: the designer itself leaves one so when the locked size shrinks.
bool clampSide(double& start, double& extent, double minimum) {
    const double oldStart = start, oldExtent = extent;
    // The extent is settled first because the start is corrected from it. NaN compares false with
    // everything, so the test for a finite number must stand beside the comparison.
    if (!std::isfinite(extent) || extent < minimum) extent = minimum;
    extent = std::min(extent, 1.0);
    if (!std::isfinite(start) || start < 0) start = 0;
    // With an extent of 0.3, a start of 1.2 becomes 0.7, while a start of 0.9 stays although the
    // box sticks out.
    if (start >= 1) start = 1 - extent;
    // NaN differs from every number, so replacing a damaged value always counts as a change.
    return start != oldStart || extent != oldExtent;
}

/// Writes one real side of photo box `cell` by the exact-size rule.
void writeExactSide(double inches, double canvasInches, double& aspect, double& pos, double& extent) {
    // Callers reject values that are not finite beforehand, since std::max would let NaN through
    // here. For 10 inches on a canvas of 40, the aspect becomes 10 and the extent 0.25.
    const double side = std::max(inches, 0.1);
    aspect = side;
    extent = std::min(std::max(side / std::max(canvasInches, 1.0), 0.02), 1.0);
    // Moves the box back only as far as it must: with an extent of 0.25 a position of 0.9 becomes
    // 0.75 and one of 0.5 stays. The extent is at most 1, so the limit is never negative.
    pos = std::min(pos, 1 - extent);
}

}  // namespace

// The first name is also the font that newTextBox() gives a new text box.
QStringList textFontNames() {
    return {QStringLiteral("Helvetica Neue"),
            QStringLiteral("Avenir Next"),
            QStringLiteral("Futura"),
            QStringLiteral("Gill Sans"),
            QStringLiteral("Optima"),
            QStringLiteral("Georgia"),
            QStringLiteral("Times New Roman"),
            QStringLiteral("Baskerville"),
            QStringLiteral("Didot"),
            QStringLiteral("Palatino"),
            QStringLiteral("American Typewriter"),
            QStringLiteral("Snell Roundhand"),
            QStringLiteral("Brush Script MT"),
            QStringLiteral("Marker Felt"),
            QStringLiteral("Chalkboard SE")};
}

// Neither `aspectW` nor `aspectH` may be zero, as the height is divided by their quotient.
// Multiplying by the canvas ratio turns the wanted real proportion into fractions of a canvas that
// need not be square.
QUuid addBox(CustomLayout& layout, CellShape shape, double aspectW, double aspectH) {
    const double r = canvasRatio(layout);
    const double q = aspectW / aspectH;
    LayoutCell cell;
    cell.w = 0.32;
    cell.h = r * 0.32 / q;
    // A tall box is limited by its height and the width is worked out again to keep the
    // proportion: on a square canvas a 2:5 box would be 0.32 by 0.8 and becomes 0.28 by 0.7.
    if (cell.h > 0.7) {
        cell.h = 0.7;
        cell.w = q * 0.7 / r;
    }
    // Each new box starts 0.05 further in than the last, so that it does not cover it: 0.05 for
    // the first, up to 0.4 from the eighth on. A box 0.7 high is held at 0.3 from the top.
    const double s = std::min(double(layout.cells.size()) * 0.05, 0.35) + 0.05;
    cell.x = std::max(std::min(1 - cell.w, s), 0.0);
    cell.y = std::max(std::min(1 - cell.h, s), 0.0);
    cell.shape = shape;
    cell.aspectW = aspectW;
    cell.aspectH = aspectH;
    // Without a mount of its own the box follows the layout's default, see cellMountInches().
    cell.mountInches.reset();
    layout.cells.push_back(cell);
    return cell.id;
}

LayoutText newTextBox(double x, double y, double w, double h) {
    LayoutText text;
    text.id = QUuid::createUuid();
    text.x = x;
    text.y = y;
    text.w = w;
    text.h = h;
    text.fontName = QStringLiteral("Helvetica Neue");
    text.sizeFraction = 0.06;
    text.sizeFraction2 = 0.04;
    text.colorHex = QStringLiteral("#000000");
    text.alignment = TextAlign::center;
    text.bold = false;
    text.italic = false;
    text.lines = 2;
    text.placeholder = QStringLiteral("Your text");
    return text;
}

QUuid addText(CustomLayout& layout) {
    // Steps in by 0.04 for each text box already there, from 0.1 for the first up to 0.4, so that
    // new ones do not hide each other at once.
    const double s = std::min(double(layout.texts.size()) * 0.04, 0.3) + 0.1;
    const LayoutText text = newTextBox(std::min(s, 0.55), std::min(s, 0.7), 0.4, 0.12);
    layout.texts.push_back(text);
    return text.id;
}

std::optional<QUuid> duplicateBox(CustomLayout& layout, const QUuid& id) {
    // Takes the box by value, so the original stays untouched. The shift stops at the canvas edge:
    // a box of width 0.3 at 0.7 gets its copy at 0.7 again on that axis.
    const auto offsetCopy = [](auto box) {
        box.id = QUuid::createUuid();
        box.x = std::min(box.x + 0.04, 1 - box.w);
        box.y = std::min(box.y + 0.04, 1 - box.h);
        return box;
    };
    if (const LayoutCell* cell = findBox(std::as_const(layout.cells), id)) {
        // The copy is finished before push_back, which may move the vector's storage and leave
        // `cell` dangling; the id is therefore read from back().
        layout.cells.push_back(offsetCopy(*cell));
        return layout.cells.back().id;
    }
    if (const LayoutText* text = findBox(std::as_const(layout.texts), id)) {
        layout.texts.push_back(offsetCopy(*text));
        return layout.texts.back().id;
    }
    return std::nullopt;
}

void deleteBox(CustomLayout& layout, const QUuid& id) {
    // Both lists are searched because the caller passes only an id, which may belong to either
    // kind of box.
    std::erase_if(layout.cells, [&](const LayoutCell& c) { return c.id == id; });
    std::erase_if(layout.texts, [&](const LayoutText& t) { return t.id == id; });
}

void squareForCircle(const CustomLayout& layout, LayoutCell& cell) {
    if (!layout.lockSize) {
        const double r = canvasRatio(layout);
        cell.aspectW = cell.aspectH = 1.0;
        // The position stays and only the size gives way. With a ratio of 2, a box 0.4 wide at 0.5
        // from the top has room for a width of 0.25, which makes its height 0.5.
        const double w = std::min({cell.w, (1 - cell.y) / r, 1 - cell.x});
        cell.w = w;
        cell.h = r * w;
        return;
    }
    const double W = std::max(layout.lockedWidthInches, 0.5);
    const double H = std::max(layout.lockedHeightInches, 0.5);
    // The diameter in inches follows the box's width and is limited by both canvas sides: 0.25 of
    // 40 inches gives 10, which is 0.5 of a canvas 20 inches high.
    const double d = std::min({W * cell.w, W, H});
    cell.aspectW = cell.aspectH = d;
    cell.w = std::min(d / W, 1 - cell.x);
    cell.h = std::min(d / H, 1 - cell.y);
}

void setCellShape(CustomLayout& layout, const QUuid& id, CellShape shape) {
    LayoutCell* cell = findBox(layout.cells, id);
    if (!cell) return;
    cell->shape = shape;
    // Only the change to a circle alters the size; choosing another shape later does not bring the
    // former size back.
    if (shape == CellShape::circle) squareForCircle(layout, *cell);
}

// The comparison is false for NaN, so that becomes 0 just as a negative number does.
double mountFromTyped(double inches) { return inches >= 0 ? inches : 0.0; }

double cellMountInches(const CustomLayout& layout, const QUuid& id) {
    const LayoutCell* cell = findBox(layout.cells, id);
    // Tests whether a mount is set, not its value: a box's own mount of 0 is returned as 0 and
    // does not fall back to the default.
    return cell && cell->mountInches ? *cell->mountInches : layout.defaultMountInches;
}

void setCellMountInches(CustomLayout& layout, const QUuid& id, double inches) {
    if (LayoutCell* cell = findBox(layout.cells, id)) cell->mountInches = mountFromTyped(inches);
}

void useDefaultMount(CustomLayout& layout, const QUuid& id) {
    if (LayoutCell* cell = findBox(layout.cells, id)) cell->mountInches.reset();
}

void applyBoxSize(CustomLayout& layout, const QUuid& id, double widthInches, double heightInches) {
    if (layout.cells.empty()) return;
    LayoutCell* cell = findBox(layout.cells, id);
    // Both numbers are checked before either side is written, so that a bad height cannot leave
    // the box with only its width changed.
    if (!cell || !std::isfinite(widthInches) || !std::isfinite(heightInches)) return;
    writeExactSide(widthInches, layout.lockedWidthInches, cell->aspectW, cell->x, cell->w);
    writeExactSide(heightInches, layout.lockedHeightInches, cell->aspectH, cell->y, cell->h);
}

void setExactWidthInches(CustomLayout& layout, const QUuid& id, double inches) {
    LayoutCell* cell = findBox(layout.cells, id);
    if (!cell || !std::isfinite(inches)) return;
    writeExactSide(inches, layout.lockedWidthInches, cell->aspectW, cell->x, cell->w);
}

void setExactHeightInches(CustomLayout& layout, const QUuid& id, double inches) {
    LayoutCell* cell = findBox(layout.cells, id);
    if (!cell || !std::isfinite(inches)) return;
    writeExactSide(inches, layout.lockedHeightInches, cell->aspectH, cell->y, cell->h);
}

// Uses the same floor of 1 inch for the canvas as writeExactSide(), so a written size reads back
// unchanged unless the extent was limited: 0.5 inch on 40 is raised to 0.02 of the canvas and
// reads back as 0.8.
double exactWidthInches(const CustomLayout& layout, const QUuid& id) {
    const LayoutCell* cell = findBox(layout.cells, id);
    return cell ? cell->w * std::max(layout.lockedWidthInches, 1.0) : 0;
}

double exactHeightInches(const CustomLayout& layout, const QUuid& id) {
    const LayoutCell* cell = findBox(layout.cells, id);
    return cell ? cell->h * std::max(layout.lockedHeightInches, 1.0) : 0;
}

// An empty name passes the loop without a hit and is blank too.
bool isBlankName(const QString& name) {
    for (const QChar c : name)
        if (!(c == u'\t' || c.category() == QChar::Separator_Space)) return false;
    return true;
}

bool canSave(const CustomLayout& layout) {
    return !(layout.cells.empty() && layout.texts.empty()) && !isBlankName(layout.name);
}

QString cellCountText(std::size_t count) {
    return QString::number(count) + QStringLiteral(" cell") + (count == 1 ? QString() : QStringLiteral("s"));
}

LayoutCut cutToWallSize(CustomLayout& layout) {
    LayoutCut cut;
    // The limit holds for each list on its own, and the boxes at the front are the ones kept.
    if (layout.cells.size() > kMaxLayoutBoxes) {
        cut.photoBoxes = layout.cells.size() - kMaxLayoutBoxes;
        layout.cells.resize(kMaxLayoutBoxes);
    }
    if (layout.texts.size() > kMaxLayoutBoxes) {
        cut.textBoxes = layout.texts.size() - kMaxLayoutBoxes;
        layout.texts.resize(kMaxLayoutBoxes);
    }
    // Runs after the list was cut, so that text boxes already dropped are not counted as
    // shortened.
    for (LayoutText& text : layout.texts) {
        bool shortened = false;
        for (QString* field : {&text.placeholder, &text.fontName, &text.colorHex}) {
            QString kept = platform::firstCharacters(*field, kMaxTextBoxCharacters);
            if (kept.size() == field->size()) continue;
            *field = std::move(kept);
            shortened = true;
        }
        // Counts text boxes, not fields: one with both a long placeholder and a long font name
        // adds 1.
        cut.shortenedTexts += shortened ? 1 : 0;
    }
    return cut;
}

QString openingNote(int repairedBoxes, const LayoutCut& cut) {
    // A fixed locale keeps the numbers in the style of the English sentences, whatever the
    // system's own setting.
    const QLocale english(QLocale::English);
    const auto count = [&](std::size_t n, const char* one, const char* many) {
        return english.toString(qulonglong(n)) + u' ' + QString::fromLatin1(n == 1 ? one : many);
    };
    const auto leftOut = [&](std::size_t n, const char* one, const char* many) {
        return count(n, one, many) + QStringLiteral(" after the first ") +
               english.toString(qulonglong(kMaxLayoutBoxes)) +
               (n == 1 ? QStringLiteral(" was left out") : QStringLiteral(" were left out"));
    };
    QStringList notes;
    if (cut.any()) {
        QStringList parts;
        if (cut.photoBoxes > 0) parts << leftOut(cut.photoBoxes, "photo box", "photo boxes");
        if (cut.textBoxes > 0) parts << leftOut(cut.textBoxes, "text box", "text boxes");
        if (cut.shortenedTexts > 0)
            parts << QStringLiteral("the text of ") + count(cut.shortenedTexts, "text box", "text boxes") +
                         QStringLiteral(" was cut to ") + english.toString(qlonglong(kMaxTextBoxCharacters)) +
                         QStringLiteral(" characters");
        notes << QStringLiteral("This layout holds more than a wall can: ") + parts.join(QStringLiteral("; ")) + u'.';
    }
    if (repairedBoxes > 0)
        notes << QStringLiteral(
                     "%1 box(es) of this layout had no usable size or lay off the canvas; they were put "
                     "back on it.")
                     .arg(repairedBoxes);
    // An empty result means that opening changed nothing worth telling; the sentence about Save
    // and Cancel appears only together with a note.
    if (notes.isEmpty()) return {};
    return notes.join(u' ') + QStringLiteral(" Save keeps the repair, Cancel leaves the stored layout as it was.");
}

std::pair<CustomLayout, int> sanitizedForEditing(CustomLayout layout) {
    int changed = 0;
    for (LayoutCell& cell : layout.cells) {
        bool fixed = clampSide(cell.x, cell.w, kMinCellFraction);
        // The call stands to the left of the ||, because the other order would skip repairing the
        // height whenever the width had been repaired.
        fixed = clampSide(cell.y, cell.h, kMinCellFraction) || fixed;
        // Written as a negated list of what must hold, so that NaN, which fails each comparison,
        // is caught too. An `aspectH` of 0 is accepted as it is.
        if (!(cell.aspectW > 0 && cell.aspectH >= 0 && std::isfinite(cell.aspectW) && std::isfinite(cell.aspectH))) {
            cell.aspectW = cell.aspectH = 1;
            fixed = true;
        }
        // A box counts once, however many of its values were repaired.
        changed += fixed ? 1 : 0;
    }
    for (LayoutText& text : layout.texts) {
        bool fixed = clampSide(text.x, text.w, kMinTextFraction);
        fixed = clampSide(text.y, text.h, kMinTextFraction) || fixed;
        changed += fixed ? 1 : 0;
    }
    // The move matters: naming the parameter inside the braces would copy the whole layout into
    // the pair.
    return {std::move(layout), changed};
}

}  // namespace corvane::designer
