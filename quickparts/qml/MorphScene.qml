import Qt3D.Core 2.0
import Qt3D.Render 2.0
import Quickparts 1.0

// A textured mesh blended into its morph target, centred on the origin,
// one unit high, turned by the object rotation.
Base3DScene {
    id: scene

    property url morphSource: ""
    property real morph: 0.0
    property alias mesh: mesh

    MorphMesh {
        id: mesh
        source: scene.meshSource
        morphSource: scene.morphSource
    }

    MorphMaterial {
        id: material
        morph: scene.morph
        diffuseTexture: WalledTexture { source: scene.textureSource }
    }

    Transform {
        id: centring
        translation: mesh.center.times(-1)
    }

    Entity {
        components: [
            Transform {
                rotationX: scene.rotateX
                rotationY: scene.rotateY
                rotationZ: scene.rotateZ
                scale: mesh.scale
            }
        ]
        Entity {
            components: [centring, mesh, material]
        }
    }
}
