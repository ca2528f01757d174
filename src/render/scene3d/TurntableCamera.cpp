#include "render/scene3d/TurntableCamera.h"

#include <algorithm>
#include <cmath>

namespace corvane {
namespace {

constexpr double degrees = M_PI / 180;
// Inertia: the speed falls by e every `decay` seconds and the motion stops below `restingSpeed`.
constexpr double decay = 0.35;
constexpr double restingSpeed = 0.02;
constexpr double restAfter = 0.1;

}  // namespace

TurntableCamera::TurntableCamera(const QVector3D& target, const QVector3D& position, double minElevationDegrees,
                                 double maxElevationDegrees)
    : m_target(target), m_minElevation(minElevationDegrees * degrees), m_maxElevation(maxElevationDegrees * degrees) {
    const QVector3D offset = position - target;
    m_distance = std::max(double(offset.length()), 1e-3);
    m_azimuth = std::atan2(offset.x(), offset.z());
    const double horizontal = std::hypot(offset.x(), offset.z());
    m_elevation = std::clamp(std::atan2(double(offset.y()), horizontal), m_minElevation, m_maxElevation);
}

QVector3D TurntableCamera::position() const {
    const double horizontal = m_distance * std::cos(m_elevation);
    return m_target + QVector3D(float(horizontal * std::sin(m_azimuth)), float(m_distance * std::sin(m_elevation)),
                                float(horizontal * std::cos(m_azimuth)));
}

QQuaternion TurntableCamera::rotation() const {
    return QQuaternion::fromDirection(position() - m_target, QVector3D(0, 1, 0));
}

double TurntableCamera::elevationDegrees() const { return m_elevation / degrees; }

void TurntableCamera::orbit(double azimuthDelta, double elevationDelta) {
    if (std::isfinite(azimuthDelta)) m_azimuth = std::remainder(m_azimuth + azimuthDelta, 2 * M_PI);
    if (std::isfinite(elevationDelta))
        m_elevation = std::clamp(m_elevation + elevationDelta, m_minElevation, m_maxElevation);
}

void TurntableCamera::press() {
    m_coasting = false;
    m_velocity = {};
}

void TurntableCamera::drag(const QPointF& delta, double seconds) {
    const QPointF turn(-delta.x() * radiansPerPixel, delta.y() * radiansPerPixel);
    orbit(turn.x(), turn.y());
    if (seconds > 0) m_velocity = 0.6 * (turn / seconds) + 0.4 * m_velocity;
}

void TurntableCamera::release(double secondsSinceLastMove) {
    m_coasting = secondsSinceLastMove < restAfter && std::hypot(m_velocity.x(), m_velocity.y()) > restingSpeed;
    if (!m_coasting) m_velocity = {};
}

bool TurntableCamera::coast(double seconds) {
    if (!m_coasting || !(seconds > 0)) return m_coasting;
    const double before = m_elevation;
    orbit(m_velocity.x() * seconds, m_velocity.y() * seconds);
    // Against an elevation limit the vertical motion ends; the turn about the vertical runs on.
    if (m_elevation == before) m_velocity.setY(0);
    m_velocity *= std::exp(-seconds / decay);
    m_coasting = std::hypot(m_velocity.x(), m_velocity.y()) > restingSpeed;
    if (!m_coasting) m_velocity = {};
    return m_coasting;
}

}  // namespace corvane
