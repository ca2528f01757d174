#pragma once
// The state of the room calibration sheet, apart from its window: the measuring line the photographer drags
// over something of known length in the room photo, the real length typed for it, the size of the area the
// photo is fitted into, and the arithmetic that turns them into the room's scale (image pixels per inch of
// wall) and the line's midpoint as fractions of the photo. Nothing reaches the room until `saveScale()`
// gives the updated copy. Plain value; main thread.

#include "model/RoomScene.h"

#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

namespace corvane::settings {

class RoomCalibration {
public:
    /// Pointer travel, in points, before a press becomes a drag: a plain click draws nothing.
    static constexpr double kDragThreshold = 4;

    /// Calibrating `scene`, whose photo is `photoPixels` image pixels (upright; empty when it cannot be
    /// read). The sheet starts without a line and with the length "1", whatever scale the room has.
    RoomCalibration(RoomScene scene, QSize photoPixels);

    const RoomScene& scene() const { return m_scene; }
    QSize photoPixels() const { return m_photo; }

    // The drag, in the photo area's own coordinates.
    void press(QPointF at);
    void move(QPointF to);
    void release(QPointF at);
    /// Only the first drag sets the start: every later drag keeps it and moves the end.
    const std::optional<QPointF>& dragStart() const { return m_start; }
    const std::optional<QPointF>& dragEnd() const { return m_end; }
    bool hasLine() const { return m_start && m_end; }

    void setAreaSize(QSizeF size) { m_area = size; }
    QSizeF areaSize() const { return m_area; }

    const QString& lengthText() const { return m_lengthText; }
    void setLengthText(const QString& text) { m_lengthText = text; }
    /// The typed length in inches: the whole text one finite number above 0; none otherwise.
    std::optional<double> lengthInches() const;

    /// How long the line is in image pixels for a photo area of `viewSize`: its length in points divided by
    /// the scale the photo is fitted at. 0 without a line, without a readable photo or for an empty area.
    double lineLengthInImagePixels(QSizeF viewSize) const;
    /// "Save scale" is enabled: a line, and a length above 0.
    bool canSave() const;
    /// The room with its new scale and midpoint, or none (the sheet stays open, the room unchanged) when a
    /// check fails: no line, no length above 0, no photo, an empty area, or a line of no length (which
    /// would store a scale of 0).
    std::optional<RoomScene> saveScale() const;
    /// Why "Save scale" would do nothing now, in the photographer's words; empty when it would save.
    QString saveProblem() const;

private:
    RoomScene m_scene;
    QSize m_photo;
    QSizeF m_area;
    QString m_lengthText = QStringLiteral("1");
    std::optional<QPointF> m_start;
    std::optional<QPointF> m_end;
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
};

/// "%.0f px" of a line length (C locale).
QString linePixelsLabel(double pixels);

}  // namespace corvane::settings
