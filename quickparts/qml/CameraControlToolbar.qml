import QtQuick 2.9

// Five buttons that turn the face to fixed angles.
Row {
    id: toolbar

    property var scene: null

    padding: 10
    spacing: 0

    Repeater {
        model: [
            { word: "left", angle: 0 },
            { word: "left45", angle: 60 },
            { word: "front", angle: 90 },
            { word: "right45", angle: 120 },
            { word: "right", angle: 180 }
        ]
        delegate: ImageButton {
            objectName: "camButton_" + modelData.word
            width: 32
            height: 32
            enabled: toolbar.enabled
            base: "qrc:/assets/3dview_" + modelData.word + "_"
            onClicked: if (toolbar.scene) toolbar.scene.viewFrontObject(modelData.angle)
        }
    }
}
