/*
 * Turns a tree of SceneNode into live Qt Quick 3D objects. The constructor compiles one QML
 * component per kind of object, and build() then walks the tree depth first, creating a node or
 * model for each source node. Materials and picture data are shared within one build through the
 * Build struct and belong to its root object. An object that cannot be made is logged and left
 * out.
 */
#include "modules/scene3d/QuickSceneBuilder.h"

#include "modules/scene3d/QuickMesh.h"

#include <QMetaProperty>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQmlProperty>
#include <QQuick3DObject>
#include <QQuick3DTextureData>
#include <QtDebug>

#include <cmath>

namespace corvane::display {
namespace {

// The QML text has no file behind it, hence the empty URL.
QQmlComponent& compile(QQmlComponent& component, const char* type) {
    component.setData("import QtQuick3D\n" + QByteArray(type) + " {}\n", QUrl());
    return component;
}

/// Writes an enumeration property by the name of its value, so no enum numbers are copied here.
void setEnum(QObject* object, const char* property, const char* key) {
    // The property has to exist on the object. An unknown value name is logged and leaves the
    // property as it was.
    const QMetaObject* meta = object->metaObject();
    const QMetaProperty p = meta->property(meta->indexOfProperty(property));
    bool ok = false;
    const int value = p.enumerator().keyToValue(key, &ok);
    if (!ok || !p.write(object, value)) qWarning("Corvane: 3D property %s = %s failed", property, key);
}

// A refused write, such as an object of the wrong type, is logged and the build goes on.
void setObject(QObject* object, const char* property, QObject* value) {
    if (!QQmlProperty(object, QString::fromLatin1(property)).write(QVariant::fromValue(value)))
        qWarning("Corvane: 3D property %s failed", property);
}

/// A highlight as sharp as a Blinn exponent: roughness √(2 ÷ (n + 2)).
double roughnessOf(double shininess) { return std::sqrt(2 / (std::max(shininess, 0.0) + 2)); }

}  // namespace

// Lives for one build() call. Materials are found again by address and pictures by QImage's cache
// key, so models that share them do not get copies.
struct QuickSceneBuilder::Build {
    QQuick3DObject* root = nullptr;
    QHash<const Material3D*, QObject*> materials;
    QHash<qint64, QQuick3DTextureData*> pictures;
    ModelPaths* paths = nullptr;
};

QuickSceneBuilder::QuickSceneBuilder(QQmlEngine& engine)
    : m_node(&engine), m_model(&engine), m_material(&engine), m_shadowCatcher(&engine), m_texture(&engine) {
    compile(m_node, "Node");
    compile(m_model, "Model");
    compile(m_material, "DefaultMaterial");
    compile(m_texture, "Texture");
    m_shadowCatcher.loadUrl(QUrl(QStringLiteral("qrc:/qml/ShadowCatcher.qml")));
}

QuickSceneBuilder::~QuickSceneBuilder() = default;

// Sets two parents with different jobs: `owner` decides when the object is deleted, `parentItem`
// where it sits in the scene. If creation fails or gives another type, the result is null and
// nothing is left behind.
QQuick3DObject* QuickSceneBuilder::make(QQmlComponent& component, QQuick3DObject* parentItem, QObject* owner) {
    QObject* made = component.create();
    auto* object = qobject_cast<QQuick3DObject*>(made);
    if (!object) {
        qWarning().noquote() << "Corvane: 3D object failed:" << component.errorString();
        delete made;
        return nullptr;
    }
    object->setParent(owner);
    object->setParentItem(parentItem);
    return object;
}

QQuick3DObject* QuickSceneBuilder::build(const SceneNode& root, QQuick3DObject* parent, ModelPaths& paths) {
    Build build;
    build.paths = &paths;
    std::vector<const SceneNode*> path;
    return node(root, parent, build, path);
}

// Returns null if the object cannot be made, which also drops everything below it. The recursion
// ignores that result, so siblings are still built.
QQuick3DObject* QuickSceneBuilder::node(const SceneNode& source, QQuick3DObject* parent, Build& build,
                                        std::vector<const SceneNode*>& path) {
    QQuick3DObject* object = make(source.mesh ? m_model : m_node, parent, parent);
    if (!object) return nullptr;
    // The first object made becomes the root. It has to be known before any material is built,
    // since materials are attached to it.
    if (!build.root) build.root = object;
    // `path` runs from the root to this node. The pop at the end has to match, or siblings would
    // get a wrong path.
    path.push_back(&source);

    object->setObjectName(source.name);
    object->setProperty("position", source.position);
    object->setProperty("rotation", source.rotation);
    object->setProperty("scale", source.scale);
    if (source.mesh) {
        // The model owns the geometry and deletes it; the parent item brings it into the scene.
        auto* mesh = new QuickMesh(*source.mesh, object);
        mesh->setParentItem(object);
        // The property holds a QQuick3DGeometry pointer, so the variant has to carry exactly that
        // type.
        object->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(mesh)));
        object->setProperty("castsShadows", source.castsShadow);
        object->setProperty("pickable", true);
        QQmlListReference materials(object, "materials");
        for (const MaterialRef& m : source.materials)
            if (QObject* made = material(m, build)) materials.append(made);
        build.paths->insert(object, path);
    }
    for (const SceneNode& child : source.children) node(child, object, build, path);
    path.pop_back();
    return object;
}

QObject* QuickSceneBuilder::material(const MaterialRef& source, Build& build) {
    if (!source) return nullptr;
    if (QObject* made = build.materials.value(source.get())) return made;
    const Material3D& m = *source;
    // Owned by the root and not by the model that asks first, because other models may use it too.
    QQuick3DObject* object = make(m.writesColour ? m_material : m_shadowCatcher, build.root, build.root);
    if (!object) return nullptr;
    build.materials.insert(source.get(), object);
    // A shadow catcher takes its looks from its own QML file, so none of the settings below apply.
    if (!m.writesColour) return object;

    setEnum(object, "lighting", m.lighting == Material3D::Lighting::constant ? "NoLighting" : "FragmentLighting");
    if (m.diffuseImage.isNull()) {
        object->setProperty("diffuseColor", m.diffuse);
    } else {
        // The diffuse colour multiplies the picture, so white leaves it unchanged.
        object->setProperty("diffuseColor", QColor(Qt::white));
        QObject* map = texture(m.diffuseImage, build);
        setEnum(map, "tilingModeHorizontal", m.repeat ? "Repeat" : "ClampToEdge");
        setEnum(map, "tilingModeVertical", m.repeat ? "Repeat" : "ClampToEdge");
        map->setProperty("scaleU", m.uvScale.x());
        map->setProperty("scaleV", m.uvScale.y());
        setObject(object, "diffuseMap", map);
    }
    object->setProperty("opacity", m.opacity);
    if (m.lighting == Material3D::Lighting::blinn) {
        object->setProperty("specularTint", m.specular);
        // A shininess of 0 gives roughness 1, the widest highlight; 30 gives 0.25.
        object->setProperty("specularRoughness", roughnessOf(m.shininess));
        object->setProperty("fresnelPower", m.fresnelExponent);
        object->setProperty("specularAmount", m.reflection.isNull() ? 1.0 : m.reflectionIntensity);
        if (!m.reflection.isNull()) {
            QObject* reflection = texture(m.reflection, build);
            setEnum(reflection, "mappingMode", "Environment");
            setObject(object, "specularReflectionMap", reflection);
        }
    } else {
        object->setProperty("specularAmount", 0.0);
    }
    if (m.blend == Material3D::Blend::screen) setEnum(object, "blendMode", "Screen");
    if (!m.writesDepth) setEnum(object, "depthDrawMode", "NeverDepthDraw");
    if (m.doubleSided) setEnum(object, "cullMode", "NoCulling");
    return object;
}

// Makes a new Texture for each use, since tiling, scale and mapping differ between materials,
// while the pixel data beneath is shared.
QObject* QuickSceneBuilder::texture(const QImage& image, Build& build) {
    QQuick3DObject* object = make(m_texture, build.root, build.root);
    if (!object) return nullptr;
    // A reference into the hash: assigning to `data` below also stores it for the next texture
    // with this picture.
    QQuick3DTextureData*& data = build.pictures[image.cacheKey()];
    if (!data) {
        data = textureData(image, build.root);
        data->setParentItem(build.root);
    }
    object->setProperty("textureData", QVariant::fromValue(data));
    object->setProperty("generateMipmaps", true);
    setEnum(object, "mipFilter", "Linear");
    return object;
}

QQuick3DTextureData* QuickSceneBuilder::textureData(const QImage& image, QObject* parent) {
    // Qt Quick 3D reads the first row as the bottom of the picture.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888).mirrored();
    bool transparent = false;
    // Stops at the first pixel that is not fully opaque; an opaque picture is read to the end.
    for (int y = 0; y < rgba.height() && !transparent; ++y) {
        const uchar* line = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            // RGBA8888 keeps alpha in the fourth byte of a pixel.
            if (line[4 * x + 3] != 255) {
                transparent = true;
                break;
            }
        }
    }
    auto* data = new QQuick3DTextureData;
    data->setParent(parent);
    data->setSize(rgba.size());
    data->setFormat(QQuick3DTextureData::RGBA8);
    data->setHasTransparency(transparent);
    // The bytes are copied, as `rgba` ends with this function. Four bytes a pixel leave no padding
    // between rows, so the block can be taken whole.
    data->setTextureData(QByteArray(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes()));
    return data;
}

}  // namespace corvane::display
