import QtQuick 2.9
import Quickparts 1.0

// A glass that follows the pointer and shows the zoom target under it three
// times enlarged; hidden while the pointer is outside.
MagnifierBaseItem {
    id: root

    property Item zoomTarget: null
    property real radius: 150.0

    clip: true

    ShaderEffectSource {
        id: zoomSource
        // Rendered only while the glass shows.
        sourceItem: root.visible && root.containsMouse ? root.zoomTarget : null
        visible: false
    }

    ShaderEffect {
        id: glass
        objectName: "magnifierGlass"
        width: 2 * root.radius
        height: 2 * root.radius
        x: root.center.x - width / 2
        y: root.center.y - height / 2
        visible: root.containsMouse

        property var source: zoomSource
        property point center: Qt.point(x + width / 2, y + height / 2)
        property size itemSize: Qt.size(width, height)
        property size texSize: Qt.size(root.width, root.height)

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
        fragmentShader: "qrc:/shaders/magnifier.frag"
    }
}
