import Qt3D.Core 2.0
import Qt3D.Render 2.0
import Quickparts 1.0

// One textured mesh, centred on the origin, one unit high, turned by the
// object rotation.
Base3DScene {
    id: scene

    property alias mesh: mesh

    SimpleMesh {
        id: mesh
        source: scene.meshSource
    }

    MorphMaterial {
        id: material
        morph: 0.0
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
