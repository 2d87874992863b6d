// Planted cases of cmake/picturedecodes.py in QML: the texture loader of Qt3D
// reads a file in the program; TextureLoader { } in a comment is none.
import Qt3D.Render 2.9
Entity {
    material: DiffuseMapMaterial {
        diffuseTexture: TextureLoader { source: scene.textureSource } // decodes
    }
}
