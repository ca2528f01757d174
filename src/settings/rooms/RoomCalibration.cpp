/*
 * Turns a dragged line and a typed length into a room's scale. Pointer events build the line in
 * area coordinates through press(), move() and release(); saveScale() undoes the fitting of the
 * photo to get image pixels, divides them by the inches and returns a changed copy of the scene.
 * The area size must be set before saving, since without it there is no fit to undo.
 */
#include "settings/rooms/RoomCalibration.h"

#include "platform/Format.h"
#include "settings/fields/NumberText.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace corvane::settings {

namespace {

/// The scale the photo is fitted into `area` at; 0 when either is empty.
double fitScale(QSize photo, QSizeF area) {
    if (photo.isEmpty() || !(area.width() > 0 || area.height() > 0)) return 0;
    // The smaller ratio keeps the whole photo visible: 4000×3000 pixels in a 1000×600 area give
    // min(0.25, 0.2) = 0.2.
    const double scale = std::min(area.width() / photo.width(), area.height() / photo.height());
    return std::isfinite(scale) && scale > 0 ? scale : 0;
}

/// Where `point` (on one axis) falls on the fitted photo, as a fraction held to 0…1; none when the photo is
/// shown with no extent on that axis.
std::optional<double> fractionOnPhoto(double mid, double area, double shown) {
    if (!(shown > 0)) return std::nullopt;
    // Half the spare space lies before the photo: area 1000, shown 800 and mid 300 give (300 −
    // 100) / 800 = 0.25. The clamp covers a midpoint that falls in the margin.
    return std::clamp((mid - (area - shown) / 2) / shown, 0.0, 1.0);
}

}  // namespace

RoomCalibration::RoomCalibration(RoomScene scene, QSize photoPixels)
    : m_scene(std::move(scene)), m_photo(photoPixels) {}

void RoomCalibration::press(QPointF at) {
    m_pressAt = at;
    m_dragging = false;
}

void RoomCalibration::move(QPointF to) {
    if (!m_pressAt) return;
    if (!m_dragging) {
        // Checked only until the drag begins, so the end may later come back close to the press.
        if (QLineF(*m_pressAt, to).length() < kDragThreshold) return;
        m_dragging = true;
    }
    if (!m_start) m_start = *m_pressAt;
    m_end = to;
}

void RoomCalibration::release(QPointF at) {
    // Lets a drag count even when its only movement arrives with the release.
    move(at);
    if (m_dragging) m_end = at;
    m_pressAt.reset();
    m_dragging = false;
}

std::optional<double> RoomCalibration::lengthInches() const {
    const auto inches = readPlainNumber(m_lengthText);
    if (!inches || !(*inches > 0)) return std::nullopt;
    return inches;
}

double RoomCalibration::lineLengthInImagePixels(QSizeF viewSize) const {
    if (!hasLine()) return 0;
    const double scale = fitScale(m_photo, viewSize);
    if (!(scale > 0)) return 0;
    return QLineF(*m_start, *m_end).length() / scale;
}

bool RoomCalibration::canSave() const { return hasLine() && lengthInches().has_value(); }

std::optional<RoomScene> RoomCalibration::saveScale() const {
    const auto inches = lengthInches();
    if (!hasLine() || !inches) return std::nullopt;
    const double scale = fitScale(m_photo, m_area);
    if (!(scale > 0)) return std::nullopt;
    const double pixels = lineLengthInImagePixels(m_area);
    // At scale 0.2 a line of 200 points is 1000 image pixels; typed as 50 inches it gives 20
    // pixels per inch.
    const double perInch = pixels / *inches;
    if (!(perInch > 0) || !std::isfinite(perInch)) return std::nullopt;

    RoomScene room = m_scene;
    room.pixelsPerInch = perInch;
    const double shownWidth = m_photo.width() * scale;
    const double shownHeight = m_photo.height() * scale;
    if (const auto x = fractionOnPhoto((m_start->x() + m_end->x()) / 2, m_area.width(), shownWidth)) room.lineMidX = x;
    if (const auto y = fractionOnPhoto((m_start->y() + m_end->y()) / 2, m_area.height(), shownHeight))
        room.lineMidY = y;
    return room;
}

// Names the first unmet condition and ends with saveScale() itself, so the text is empty exactly
// when saving would succeed.
QString RoomCalibration::saveProblem() const {
    if (!hasLine()) return QStringLiteral("Drag a line over something whose length you know.");
    if (!lengthInches()) return QStringLiteral("Type the real length in inches, a number above 0.");
    if (m_photo.isEmpty()) return QStringLiteral("The room photo could not be read, so it cannot be measured.");
    if (!saveScale()) return QStringLiteral("The line has no length: drag it over a known distance.");
    return {};
}

QString linePixelsLabel(double pixels) { return platform::format::fixed(pixels, 0) + QStringLiteral(" px"); }

}  // namespace corvane::settings
