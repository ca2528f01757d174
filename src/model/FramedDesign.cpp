/*
 * Computes the sizes of a framed print from the inside out, and hashes, reads and writes framed
 * and flat designs. The photo size comes from the aspect and long edge, the mount is added around
 * it, and the moulding around that. The moulding's width is passed in, since the design holds only
 * the frame's id.
 */
#include "model/FramedDesign.h"

#include "model/Json.h"

#include <QHashFunctions>

namespace corvane {

// For a long side of 10, portrait45 gives 8 by 10 and landscape54 gives 10 by 8.
QSizeF aspectSize(FrameAspect aspect, double longSide) {
    const double l = longSide;
    switch (aspect) {
        case FrameAspect::square:
            return {l, l};
        case FrameAspect::portrait45:
            return {l * 4 / 5, l};
        case FrameAspect::landscape54:
            return {l, l * 4 / 5};
        case FrameAspect::portrait23:
            return {l * 2 / 3, l};
        case FrameAspect::landscape32:
            return {l, l * 2 / 3};
    }
    // Only a value outside the enumerators gets here, and it is sized as a square.
    return {l, l};
}

QSizeF FramedDesign::photoSize() const { return aspectSize(aspect, imageInches); }

// An 8 by 10 photo with a 2 inch mount becomes 12 by 14, as the border lies on both sides of each
// axis.
QSizeF FramedDesign::mountedSize() const {
    const QSizeF photo = photoSize();
    return {photo.width() + 2 * mountInches, photo.height() + 2 * mountInches};
}

// With a frame width of 1, a mounted 12 by 14 becomes 14 by 16.
QSizeF FramedDesign::outerSize(double frameWidth) const {
    const QSizeF mounted = mountedSize();
    return {mounted.width() + 2 * frameWidth, mounted.height() + 2 * frameWidth};
}

// Inside this namespace its own qHash overloads hide Qt's global ones, so plain numbers need the
// :: prefix. The optional ids and the placement use the unqualified name.
std::size_t qHash(const FramedDesign& value, std::size_t seed) {
    seed = ::qHash(static_cast<int>(value.aspect), seed);
    seed = ::qHash(value.imageInches, seed);
    seed = ::qHash(value.mountInches, seed);
    seed = qHash(value.mountColourID, seed);
    seed = ::qHash(value.doubleMount ? 1 : 0, seed);
    seed = qHash(value.frameID, seed);
    return qHash(value.placement, seed);
}

std::size_t qHash(const FlatDesign& value, std::size_t seed) {
    seed = qHash(value.placement, seed);
    seed = ::qHash(value.widthInches, seed);
    return ::qHash(value.heightInches, seed);
}

// The two ids may be missing, which means no mount colour or no frame chosen; the other keys are
// required.
void readJson(const json::Reader& r, FramedDesign& out) {
    r.required("aspect", out.aspect)
        .required("imageInches", out.imageInches)
        .required("mountInches", out.mountInches)
        .field("mountColourID", out.mountColourID)
        .required("doubleMount", out.doubleMount)
        .field("frameID", out.frameID)
        .required("placement", out.placement);
}

void writeJson(json::Writer& w, const FramedDesign& value) {
    w.field("aspect", value.aspect)
        .field("imageInches", value.imageInches)
        .field("mountInches", value.mountInches)
        .optional("mountColourID", value.mountColourID)
        .field("doubleMount", value.doubleMount)
        .optional("frameID", value.frameID)
        .field("placement", value.placement);
}

// All three keys are required, so the 10 by 8 member defaults never stand in for a missing size.
void readJson(const json::Reader& r, FlatDesign& out) {
    r.required("placement", out.placement)
        .required("widthInches", out.widthInches)
        .required("heightInches", out.heightInches);
}

void writeJson(json::Writer& w, const FlatDesign& value) {
    w.field("placement", value.placement)
        .field("widthInches", value.widthInches)
        .field("heightInches", value.heightInches);
}

}  // namespace corvane
