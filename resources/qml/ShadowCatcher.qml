import QtQuick
import QtQuick3D

// The material of the floor and of the backdrop behind a wall arrangement: invisible, but dark where the key
// light's shadow falls. It writes depth, so what lies behind it stays hidden as behind a real floor or wall.
CustomMaterial {
    shadingMode: CustomMaterial.Shaded
    fragmentShader: "ShadowCatcher.frag"
    depthDrawMode: Material.AlwaysDepthDraw
}
