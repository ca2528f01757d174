import QtQuick
import QtQuick3D

// The stage of a 3D product view: lights, the shadow-catching floor, the point the camera looks at and the
// camera, all under one node, which the product is built under. The numbers, the floor's geometry and the
// product are set from C++ (the scene3d module's stage surface); this file only says what the stage is made of.
View3D {
    id: view
    // Picking and mapping need the camera named; rendering alone would find it by itself.
    camera: stageCamera

    environment: SceneEnvironment {
        backgroundMode: SceneEnvironment.Transparent
        clearColor: "transparent"
        antialiasingMode: SceneEnvironment.MSAA
        antialiasingQuality: SceneEnvironment.High
    }

    Node {
        objectName: "stage"

        DirectionalLight {
            objectName: "keyLight"
            castsShadow: true
            shadowMapQuality: Light.ShadowMapQualityVeryHigh
        }
        DirectionalLight {
            objectName: "fillLight"
        }
        Model {
            objectName: "floor"
            castsShadows: false
            pickable: false
            materials: ShadowCatcher {}
        }
        Node {
            objectName: "target"
        }
        PerspectiveCamera {
            id: stageCamera
            objectName: "camera"
            fieldOfViewOrientation: PerspectiveCamera.Vertical
            clipNear: 1
            clipFar: 100
        }
    }

    // Every model under the point, nearest first: the model, its distance and the hit in its own space.
    function partsAt(x, y) {
        return view.pickAll(x, y).map(r => ({ model: r.objectHit, distance: r.distance, position: r.position }))
    }
}
