import QtQuick
import QtQuick3D

// The customer display's copy of the live 3D model. Each live view is made from `liveView` with the source's
// stage as its imported scene and the source's camera as its camera (Mirror3DView sets both at creation, as a
// view imports its scene only once).
Item {
    property Component liveView: View3D {
        anchors.fill: parent
        environment: SceneEnvironment {
            backgroundMode: SceneEnvironment.Transparent
            clearColor: "transparent"
            antialiasingMode: SceneEnvironment.MSAA
            antialiasingQuality: SceneEnvironment.High
        }
    }
}
