/*
 * Prices a custom layout, turns its rectangles, and hashes and stores the layout with its cells
 * and text boxes. The two rotation functions work as a pair: normalizedRotation brings an angle
 * into range, and rotateUnitRect then acts on the exact quarter turns. Hashing and JSON are built
 * from the parts up, with cells and text boxes having their own functions and the layout adding
 * its own fields around them. The functions keep no state between calls.
 */
#include "model/CustomLayout.h"

#include "model/Json.h"
#include "model/Placement.h"

#include <QHashFunctions>

namespace corvane {

// Bands take precedence: once one exists, `price` is not consulted, even if set. Without bands the
// size plays no part, and a price of 0 or less gives an absent result rather than a free layout.
std::optional<double> CustomLayout::priceFor(double width, double height) const {
    if (priceBands.empty()) return price > 0 ? std::optional<double>(price) : std::nullopt;
    // bandMeasure reduces width and height to the one number by which bandPrice picks the band.
    return bandPrice(priceBands, bandMeasure(bandRule, width, height));
}

std::int64_t normalizedRotation(std::int64_t degrees) {
    std::int64_t r = degrees % 360;  // keeps the sign of degrees
    // The remainder lies between -359 and 359, so a single addition is enough: -450 leaves -90,
    // which becomes 270.
    if (r < 0) r += 360;
    return r;
}

QRectF rotateUnitRect(const QRectF& rect, std::int64_t degrees) {
    // The formulas below take x and y as the top left corner, which holds only when width and
    // height are not negative.
    const QRectF r = rect.normalized();
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // A clockwise quarter turn moves a point (x, y) to (1 - y, x), so the old bottom edge y + h
    // becomes the new left edge. The rectangle (0.1, 0.2, 0.3, 0.4) becomes (0.4, 0.1, 0.4, 0.3)
    // at 90, (0.6, 0.4, 0.3, 0.4) at 180 and (0.2, 0.6, 0.4, 0.3) at 270 degrees.
    switch (degrees) {
        case 90:
            return QRectF(1 - y - h, x, h, w);
        case 180:
            return QRectF(1 - x - w, 1 - y - h, w, h);
        case 270:
            return QRectF(y, 1 - x - w, h, w);
        default:
            return r;
    }
}

// Covers every member that operator== compares, the ID included, so two cells of the same shape
// and place but different IDs count as different.
std::size_t qHash(const LayoutCell& value, std::size_t seed) {
    seed = ::qHash(value.id, seed);
    for (double d : {value.x, value.y, value.w, value.h}) seed = ::qHash(d, seed);
    seed = ::qHash(static_cast<int>(value.shape), seed);
    seed = ::qHash(value.aspectW, seed);
    seed = ::qHash(value.aspectH, seed);
    return qHash(value.mountInches, seed);
}

std::size_t qHash(const LayoutText& value, std::size_t seed) {
    seed = ::qHash(value.id, seed);
    for (double d : {value.x, value.y, value.w, value.h}) seed = ::qHash(d, seed);
    seed = ::qHash(value.fontName, seed);
    seed = ::qHash(value.sizeFraction, seed);
    seed = ::qHash(value.sizeFraction2, seed);
    seed = ::qHash(value.colorHex, seed);
    seed = ::qHash(static_cast<int>(value.alignment), seed);
    // Packs both flags into one number from 0 to 3, so bold alone (1) and italic alone (2) stay
    // distinct.
    seed = ::qHash((value.bold ? 1 : 0) + (value.italic ? 2 : 0), seed);
    seed = ::qHash(value.lines, seed);
    return ::qHash(value.placeholder, seed);
}

std::size_t qHash(const CustomLayout& value, std::size_t seed) {
    seed = ::qHash(value.id, seed);
    seed = ::qHash(value.name, seed);
    seed = ::qHash(static_cast<int>(value.kind), seed);
    seed = ::qHash(value.aspectW, seed);
    seed = ::qHash(value.aspectH, seed);
    // The count after each list marks its end, so the values of one list do not run unmarked into
    // the fields that follow. Order matters, as a cell's position decides which placement fills
    // it.
    for (const auto& cell : value.cells) seed = qHash(cell, seed);
    seed = ::qHash(value.cells.size(), seed);
    for (const auto& text : value.texts) seed = qHash(text, seed);
    seed = ::qHash(value.texts.size(), seed);
    seed = ::qHash((value.lockSize ? 1 : 0) + (value.transparentBackground ? 2 : 0), seed);
    seed = ::qHash(value.lockedWidthInches, seed);
    seed = ::qHash(value.lockedHeightInches, seed);
    seed = ::qHash(value.defaultMountInches, seed);
    seed = ::qHash(value.price, seed);
    // The bands are hashed field by field here, so a new band field that counts for equality needs
    // a line in this loop too.
    for (const auto& band : value.priceBands) {
        seed = ::qHash(band.id, seed);
        seed = ::qHash(band.upTo, seed);
        seed = ::qHash(band.price, seed);
    }
    seed = ::qHash(value.priceBands.size(), seed);
    seed = ::qHash(static_cast<int>(value.bandRule), seed);
    return qHash(value.defaultFrameID, seed);
}

// Unlike the design readers, this one and the two below read each key with field and none with
// required.
void readJson(const json::Reader& r, LayoutCell& out) {
    r.field("id", out.id)
        .field("x", out.x)
        .field("y", out.y)
        .field("w", out.w)
        .field("h", out.h)
        .field("shape", out.shape)
        .field("aspectW", out.aspectW)
        .field("aspectH", out.aspectH)
        .field("mountInches", out.mountInches);
}

// mountInches is the only std::optional member of a cell and so the only key written with
// optional.
void writeJson(json::Writer& w, const LayoutCell& value) {
    w.field("id", value.id)
        .field("x", value.x)
        .field("y", value.y)
        .field("w", value.w)
        .field("h", value.h)
        .field("shape", value.shape)
        .field("aspectW", value.aspectW)
        .field("aspectH", value.aspectH)
        .optional("mountInches", value.mountInches);
}

// `id` has to survive saving and loading, because designs keep the customer's wording under it.
void readJson(const json::Reader& r, LayoutText& out) {
    r.field("id", out.id)
        .field("x", out.x)
        .field("y", out.y)
        .field("w", out.w)
        .field("h", out.h)
        .field("fontName", out.fontName)
        .field("sizeFraction", out.sizeFraction)
        .field("sizeFraction2", out.sizeFraction2)
        .field("colorHex", out.colorHex)
        .field("alignment", out.alignment)
        .field("bold", out.bold)
        .field("italic", out.italic)
        .field("lines", out.lines)
        .field("placeholder", out.placeholder);
}

// A text box has no std::optional members, so each key is written with field.
void writeJson(json::Writer& w, const LayoutText& value) {
    w.field("id", value.id)
        .field("x", value.x)
        .field("y", value.y)
        .field("w", value.w)
        .field("h", value.h)
        .field("fontName", value.fontName)
        .field("sizeFraction", value.sizeFraction)
        .field("sizeFraction2", value.sizeFraction2)
        .field("colorHex", value.colorHex)
        .field("alignment", value.alignment)
        .field("bold", value.bold)
        .field("italic", value.italic)
        .field("lines", value.lines)
        .field("placeholder", value.placeholder);
}

// The order of `cells` carries meaning and has to be kept, since a design's placement i fills cell
// i.
void readJson(const json::Reader& r, CustomLayout& out) {
    r.field("id", out.id)
        .field("name", out.name)
        .field("kind", out.kind)
        .field("aspectW", out.aspectW)
        .field("aspectH", out.aspectH)
        .field("cells", out.cells)
        .field("texts", out.texts)
        .field("lockSize", out.lockSize)
        .field("lockedWidthInches", out.lockedWidthInches)
        .field("lockedHeightInches", out.lockedHeightInches)
        .field("transparentBackground", out.transparentBackground)
        .field("defaultMountInches", out.defaultMountInches)
        .field("price", out.price)
        .field("priceBands", out.priceBands)
        .field("bandRule", out.bandRule)
        .field("defaultFrameID", out.defaultFrameID);
}

// Both the locked size and the aspect are written whatever lockSize says, so switching the lock
// later finds the other values still there.
void writeJson(json::Writer& w, const CustomLayout& value) {
    w.field("id", value.id)
        .field("name", value.name)
        .field("kind", value.kind)
        .field("aspectW", value.aspectW)
        .field("aspectH", value.aspectH)
        .field("cells", value.cells)
        .field("texts", value.texts)
        .field("lockSize", value.lockSize)
        .field("lockedWidthInches", value.lockedWidthInches)
        .field("lockedHeightInches", value.lockedHeightInches)
        .field("transparentBackground", value.transparentBackground)
        .field("defaultMountInches", value.defaultMountInches)
        .field("price", value.price)
        .field("priceBands", value.priceBands)
        .field("bandRule", value.bandRule)
        .optional("defaultFrameID", value.defaultFrameID);
}

}  // namespace corvane
