#pragma once
// The fixed stage of a 3D product view, built once per view: a key light that casts the soft shadow, a fill
// light, an even ambient light, an invisible floor that shows only shadows, the point the camera looks at and
// the camera itself, with the limits of the user's orbit. The framed and album scenes differ only in these
// numbers. Light intensities are given as studio lighting tables give them (1000 is a brightness of 1).
// Plain values; any thread.

#include <QQuaternion>
#include <QVector3D>

namespace corvane {

/// The brightness of a light of `intensity` (1000 gives 1).
inline constexpr double lightBrightness(double intensity) { return intensity / 1000; }

struct StageLight {
    QQuaternion rotation;  ///< a directional light shines along its turned −z
    double brightness = 1;
    bool castsShadow = false;

    bool operator==(const StageLight&) const = default;
};

struct ProductStage {
    StageLight key;
    StageLight fill;
    double ambient = 0;  ///< brightness of the even light from every side

    /// The key light's shadow: black at this opacity where no key light reaches, blurred, from a square
    /// shadow map of this many pixels.
    double shadowOpacity = 0.22;
    double shadowBlur = 0;
    int shadowMapSize = 2048;

    /// The floor: a square of this side on y = 0.
    double floorSide = 400;

    QVector3D target;
    QVector3D cameraPosition;
    double verticalFieldOfView = 32;  ///< degrees, top to bottom
    double minElevation = 2;          ///< degrees above the horizontal
    double maxElevation = 88;

    static ProductStage framed();
    static ProductStage album();

    bool operator==(const ProductStage&) const = default;
};

}  // namespace corvane
