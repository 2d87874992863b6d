import QtQuick 2.9
import QtQuick.Scene3D 2.0

// A 3D viewport on one textured mesh with mouse control and camera buttons.
Item {
    id: view

    property bool freeze: false
    property bool camButtonsVisible: true
    property bool camButtonsEnabled: true
    property bool playBarVisible: true
    property color backgroundColor: "#33333f"
    property url meshSource: ""
    property url textureSource: ""
    property real rotateX: 0.0
    property real rotateY: 90.0
    property real rotateZ: 0.0
    property real rotateSpeed: 0.5
    property real zoomSpeed: 0.2
    property real animDuration: 1000.0
    property alias camControllerFov: simpleScene.camControllerFov
    property bool panningEnabled: false
    property bool zoomingEnabled: false
    property bool shortcutZoomEnabled: false
    property bool shortcutRotateEnabled: false
    property bool shortcutPanEnabled: false
    property alias scene: simpleScene
    property alias mouseController: mouse
    property alias camToolbar: toolbar

    signal rightMouseBtnClicked(real posX, real posY)
    signal leftMouseBtnDoubleClicked(real posX, real posY)

    // A hidden view's buttons disappear with it.
    function placeBars() {
        if (!view.parent)
            return
        toolbar.parent = view.visible ? view.parent : view
    }
    Component.onCompleted: placeBars()
    onVisibleChanged: placeBars()

    Scene3D {
        id: scene3d
        objectName: "meshScene3D"
        anchors.fill: parent
        aspects: ["input", "logic"]
        cameraAspectRatioMode: Scene3D.AutomaticAspectRatio

        SimpleScene {
            id: simpleScene
            rotateSpeed: view.rotateSpeed
            zoomSpeed: view.zoomSpeed
            backgroundColor: view.backgroundColor
            meshSource: view.meshSource
            textureSource: view.textureSource
            rotateX: view.rotateX
            rotateY: view.rotateY
            rotateZ: view.rotateZ
        }
    }

    CameraMouseController {
        id: mouse
        objectName: "cameraMouseController"
        anchors.fill: parent
        scene: simpleScene
        freeze: view.freeze
        panning: view.panningEnabled
        zooming: view.zoomingEnabled
        shortcutZoomEnabled: view.shortcutZoomEnabled
        shortcutRotateEnabled: view.shortcutRotateEnabled
        shortcutPanEnabled: view.shortcutPanEnabled
        onRightMouseBtnClicked: view.rightMouseBtnClicked(posX, posY)
        onLeftMouseBtnDoubleClicked: view.leftMouseBtnDoubleClicked(posX, posY)
    }

    CameraControlToolbar {
        id: toolbar
        objectName: "cameraControlToolbar"
        z: 15
        scene: simpleScene
        anchors.horizontalCenter: view.horizontalCenter
        anchors.bottom: view.bottom
        anchors.bottomMargin: 20
        visible: view.camButtonsVisible && view.visible
        enabled: view.camButtonsEnabled
    }
}
