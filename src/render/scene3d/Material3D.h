#pragma once
// How one surface of a 3D model looks, as the product builders describe it: a lighting model, a colour or a
// picture, and the few extras that glass, sheen and shadow-catching surfaces need. The scene views turn it
// into the renderer's material. Built fresh for every product build and shared between the faces that use
// it. A plain value; any thread.

#include <QColor>
#include <QImage>
#include <QVector2D>

#include <memory>

namespace corvane {

struct Material3D {
    enum class Lighting {
        lambert,   ///< diffuse only
        blinn,     ///< diffuse with a specular highlight and reflections (glass)
        constant,  ///< unlit: shows its colour or picture as it is
    };
    enum class Blend { normal, screen };

    Lighting lighting = Lighting::lambert;
    /// The colour, alpha included; used when there is no picture.
    QColor diffuse = Qt::white;
    /// The picture; null: the colour.
    QImage diffuseImage;
    /// The picture repeats beyond texture coordinates 0…1 instead of stretching its edge pixels.
    bool repeat = false;
    /// Texture coordinates are multiplied by this (4, 4: the picture repeats four times across each face).
    QVector2D uvScale{1, 1};

    /// Whole-surface opacity (1 opaque), on top of the colour's alpha.
    double opacity = 1;
    /// Blinn: the highlight's colour and sharpness, the fresnel falloff, and the reflected picture.
    QColor specular = Qt::black;
    double shininess = 0;
    double fresnelExponent = 0;
    QImage reflection;
    double reflectionIntensity = 0;

    Blend blend = Blend::normal;
    bool writesDepth = true;
    bool doubleSided = false;
    /// False: the surface draws no colour and shows only the shadows that fall on it (the floor, backdrops).
    bool writesColour = true;

    /// An opaque lambert material of `colour`.
    static std::shared_ptr<const Material3D> lambert(const QColor& colour);
    /// An opaque lambert material of `picture`, or of `fallback` when the picture is null.
    static std::shared_ptr<const Material3D> lambertPicture(const QImage& picture, const QColor& fallback);
    /// The invisible surface that only takes shadows.
    static std::shared_ptr<const Material3D> shadowCatcher();
    /// The glass's sheen, screened over what lies beneath it without hiding it (framed glass and album lids).
    static std::shared_ptr<const Material3D> glassSheen();
};

using MaterialRef = std::shared_ptr<const Material3D>;

/// An opaque grey of white level `level` (0 black, 1 white).
QColor whiteLevel(double level);

}  // namespace corvane
