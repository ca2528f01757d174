#pragma once
// The user's orbit of a 3D product view: the camera circles its target at a fixed distance, turning about
// the vertical (azimuth) and up and down (elevation, held within limits), always looking at the target with
// the world's up kept up. Dragging turns it; a released drag keeps turning and slows down (inertia). The
// view that owns it feeds it pointer moves and timer steps and copies position() and rotation() to its
// camera. A plain object of the owning view's thread (the main thread).

#include <QPointF>
#include <QQuaternion>
#include <QVector3D>

namespace corvane {

class TurntableCamera {
public:
    /// Radians turned per pixel dragged.
    static constexpr double radiansPerPixel = 0.006;

    /// A camera at `position` looking at `target`; the elevation is brought within the limits (degrees
    /// above the horizontal).
    TurntableCamera(const QVector3D& target, const QVector3D& position, double minElevationDegrees,
                    double maxElevationDegrees);

    QVector3D target() const { return m_target; }
    QVector3D position() const;
    /// Turns the camera's −z axis towards the target with +y up.
    QQuaternion rotation() const;
    double distance() const { return m_distance; }
    /// Radians about +y; 0 looks along −z.
    double azimuth() const { return m_azimuth; }
    double elevationDegrees() const;

    /// Turns by the given angles (radians), the elevation held within the limits.
    void orbit(double azimuthDelta, double elevationDelta);

    /// A drag starts: any coasting stops.
    void press();
    /// The pointer moved by `delta` pixels (y downwards) in `seconds` since the last move: dragging right
    /// turns the model right, dragging down tips its top towards the viewer.
    void drag(const QPointF& delta, double seconds);
    /// The drag ends `secondsSinceLastMove` after the pointer last moved; a pointer that rested first
    /// (0.1 s or more) leaves no motion.
    void release(double secondsSinceLastMove);
    /// Advances the motion left by a released drag by `seconds`; returns whether it still moves.
    bool coast(double seconds);
    bool isCoasting() const { return m_coasting; }

private:
    QVector3D m_target;
    double m_distance = 1;
    double m_azimuth = 0;
    double m_elevation = 0;
    double m_minElevation = 0;
    double m_maxElevation = 0;
    QPointF m_velocity;  // radians per second: azimuth, elevation
    bool m_coasting = false;
};

}  // namespace corvane
