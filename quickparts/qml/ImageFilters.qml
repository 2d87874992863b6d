import QtQuick 2.9

// Shows an image with brightness, contrast, inversion, sharpening and sepia
// applied on the GPU, into a mipmapped layer.
ShaderEffect {
    id: filters

    property real brightness: 0.0
    property real contrast: 1.0
    property real sharpening: 0.0
    property real sharpenKind: 0
    property bool inverse: false
    property bool sepia: false
    property vector2d imageSize: Qt.vector2d(1, 1)
    property var source: null

    width: source ? source.sourceSize.width : 0
    height: source ? source.sourceSize.height : 0
    blending: true
    layer.enabled: true
    layer.smooth: true
    layer.mipmap: true

    vertexShader: "
        #version 150
        in vec4 qt_Vertex;
        in vec2 qt_MultiTexCoord0;
        out vec2 qt_TexCoord0;
        uniform mat4 qt_Matrix;
        void main() {
            qt_TexCoord0 = qt_MultiTexCoord0;
            gl_Position = qt_Matrix * qt_Vertex;
        }"
    fragmentShader: "qrc:/shaders/imagefilters.frag"
}
