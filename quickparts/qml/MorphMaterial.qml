import Qt3D.Core 2.0
import Qt3D.Render 2.0

// Unlit textured material; the vertex program blends each base position
// with its "morphPosition" by `morph`.
Material {
    id: material

    property Texture diffuseTexture
    property real morph: 0.0

    parameters: [
        Parameter { name: "diffuseTexture"; value: material.diffuseTexture },
        Parameter { name: "morph"; value: material.morph }
    ]

    effect: Effect {
        techniques: [
            Technique {
                filterKeys: [ FilterKey { name: "renderingStyle"; value: "forward" } ]
                graphicsApiFilter {
                    api: GraphicsApiFilter.OpenGL
                    profile: GraphicsApiFilter.CoreProfile
                    majorVersion: 3
                    minorVersion: 2
                }
                renderPasses: [
                    RenderPass {
                        shaderProgram: ShaderProgram {
                            vertexShaderCode: loadSource("qrc:/shaders/morph.vert")
                            fragmentShaderCode: loadSource("qrc:/shaders/morph.frag")
                        }
                    }
                ]
            }
        ]
    }
}
