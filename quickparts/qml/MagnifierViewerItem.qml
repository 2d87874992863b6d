import QtQuick 2.9

// A square the user drags over the picture; it shows the zoom target under
// its centre enlarged by zoomRatio, with an optional contrast stretch.
ShaderEffect {
    id: viewer

    property Item zoomTarget: null
    property real zoomRatio: 1.1
    property bool enhancement: false
    property vector3d minrgb: Qt.vector3d(0.1, 0.1, 0.1)
    property vector3d maxrgb: Qt.vector3d(0.9, 0.9, 0.9)
    property real dragMaxX
    property real dragMaxY

    signal itemMoved()

    width: 300
    height: width
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0

    property var source: ShaderEffectSource {
        sourceItem: viewer.visible ? viewer.zoomTarget : null
        visible: false
    }
    property point center: Qt.point(x + width / 2, y + height / 2)
    property size itemSize: Qt.size(width, height)
    property size texSize: parent ? Qt.size(parent.width, parent.height) : Qt.size(width, height)

    onXChanged: if (dragArea.pressed) itemMoved()
    onYChanged: if (dragArea.pressed) itemMoved()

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
    fragmentShader: "qrc:/shaders/magnifierviewer.frag"

    MouseArea {
        id: dragArea
        objectName: "magnifierViewerDragArea"
        anchors.fill: parent
        drag.target: viewer
        drag.minimumX: 0
        drag.maximumX: viewer.dragMaxX
        drag.minimumY: 0
        drag.maximumY: viewer.dragMaxY
        drag.threshold: 0
    }

    // The frame reaches 30 pixels below the square, with the white bar there.
    Rectangle {
        id: frameRect
        objectName: "magnifierViewerFrame"
        x: -border.width
        y: -border.width
        width: viewer.width + 2 * border.width
        height: viewer.height + 30 + 2 * border.width
        color: "transparent"
        border.color: "#FFFFFF"
        border.width: 3
        radius: 3

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 2
            height: 30
            color: "#FFFFFF"
        }
    }
}
