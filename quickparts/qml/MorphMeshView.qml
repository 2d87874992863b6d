import QtQuick 2.12
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import QtQuick.Layouts 1.3
import QtQuick.Scene3D 2.0
import Qt3D.Core 2.0

// A 3D viewport on a face that blends into its morph target, with a play
// bar, camera buttons and reports of the camera and object angles.
Item {
    id: view

    property var viewController: null
    property bool freeze: false
    property bool camButtonsVisible: true
    property bool camButtonsEnabled: true
    property bool playBarVisible: true
    property color backgroundColor: "#33333f"
    property url meshSource: ""
    property url morphSource: ""
    property url textureSource: ""
    property alias morph: slider.value
    property real rotateX: 0.0
    property real rotateY: 90.0
    property real rotateZ: 0.0
    property real rotateSpeed: 0.5
    property real zoomSpeed: 0.2
    property real animDuration: 1000.0
    property alias camControllerFov: morphScene.camControllerFov
    property alias phiTarget: morphScene.phiTarget
    property alias thetaTarget: morphScene.thetaTarget
    property alias camPosition: morphScene.camPosition
    property alias camViewCenter: morphScene.camViewCenter
    property bool panningEnabled: false
    property bool zoomingEnabled: false
    property bool shortcutZoomEnabled: false
    property bool shortcutRotateEnabled: false
    property bool shortcutPanEnabled: false
    property alias morphScene: morphScene
    property alias mouseController: mouse
    property alias camToolbar: toolbar
    property alias playBar: playBar
    property alias animation: animation
    property bool running: false

    signal rightMouseBtnClicked(real posX, real posY)
    signal cameraViewUpdated(real phiTar, real thetaTar, real fov)
    signal cameraPosUpdated(vector3d pos, vector3d viewCenter)
    signal objectViewRotated(real rotateX, real rotateY, real rotateZ)

    function setRunning(value) {
        running = value
        playButton.pressedDown = false
        if (viewController)
            viewController.startMorphing(value)
    }

    function play() {
        if (running) {
            animation.pause()
            setRunning(false)
        } else {
            if (animation.paused)
                animation.resume()
            else
                animation.start()
            setRunning(true)
        }
    }

    function stop() {
        animation.restart()
        animation.stop()
        slider.value = 0
        setRunning(false)
    }

    function placeBars() {
        if (!view.parent)
            return
        var target = view.visible ? view.parent : view
        playBar.parent = target
        toolbar.parent = target
    }
    Component.onCompleted: placeBars()
    onVisibleChanged: placeBars()

    onPhiTargetChanged: cameraViewUpdated(phiTarget, thetaTarget, camControllerFov)
    onThetaTargetChanged: cameraViewUpdated(phiTarget, thetaTarget, camControllerFov)
    onCamControllerFovChanged: cameraViewUpdated(phiTarget, thetaTarget, camControllerFov)

    Scene3D {
        id: scene3d
        objectName: "morphScene3D"
        anchors.fill: parent
        aspects: ["input", "logic"]
        cameraAspectRatioMode: Scene3D.AutomaticAspectRatio

        Entity {
            MorphScene {
                id: morphScene
                rotateSpeed: view.rotateSpeed
                zoomSpeed: view.zoomSpeed
                backgroundColor: view.backgroundColor
                meshSource: view.meshSource
                morphSource: view.morphSource
                textureSource: view.textureSource
                morph: slider.value
                rotateX: view.rotateX
                rotateY: view.rotateY
                rotateZ: view.rotateZ
                onRotateXChanged: view.objectViewRotated(rotateX, rotateY, rotateZ)
                onRotateYChanged: view.objectViewRotated(rotateX, rotateY, rotateZ)
                onRotateZChanged: view.objectViewRotated(rotateX, rotateY, rotateZ)
                onCameraTranslated: view.cameraPosUpdated(camPosition, camViewCenter)
            }
        }
    }

    CameraMouseController {
        id: mouse
        objectName: "cameraMouseController"
        anchors.fill: parent
        scene: morphScene
        freeze: view.freeze
        panning: view.panningEnabled
        zooming: view.zoomingEnabled
        shortcutZoomEnabled: view.shortcutZoomEnabled
        shortcutRotateEnabled: view.shortcutRotateEnabled
        shortcutPanEnabled: view.shortcutPanEnabled
        onRightMouseBtnClicked: view.rightMouseBtnClicked(posX, posY)
    }

    CameraControlToolbar {
        id: toolbar
        objectName: "cameraControlToolbar"
        z: 15
        scene: morphScene
        anchors.horizontalCenter: view.horizontalCenter
        anchors.bottom: playBar.top
        visible: view.camButtonsVisible && view.visible
        enabled: view.camButtonsEnabled
    }

    RowLayout {
        id: playBar
        objectName: "morphPlayBar"
        z: 15
        width: view.width * 0.6
        spacing: 16
        anchors.bottom: view.bottom
        anchors.horizontalCenter: view.horizontalCenter
        visible: view.playBarVisible && view.visible

        Image {
            id: playButton
            objectName: "morphPlayButton"
            property bool pressedDown: false
            Layout.preferredWidth: 40
            Layout.preferredHeight: 26
            source: "qrc:/assets/btn_" + (view.running ? "pause" : "play") + "_"
                    + (pressedDown ? "pressed" : (playArea.containsMouse ? "over" : "normal")) + ".png"
            MouseArea {
                id: playArea
                anchors.fill: parent
                hoverEnabled: true
                onPressed: playButton.pressedDown = true
                onReleased: playButton.pressedDown = false
                onExited: playButton.pressedDown = false
                onClicked: view.play()
            }
        }

        ImageButton {
            id: stopButton
            objectName: "morphStopButton"
            Layout.preferredWidth: 40
            Layout.preferredHeight: 26
            base: "qrc:/assets/btn_stop_"
            onClicked: view.stop()
        }

        Slider {
            id: slider
            objectName: "morphSlider"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: 0
            minimumValue: 0.0
            maximumValue: 1.0
            style: SliderStyle {
                groove: Rectangle {
                    implicitWidth: 1000
                    implicitHeight: 4
                    color: "#999999"
                }
                handle: Rectangle {
                    width: 10
                    height: 20
                    radius: 3
                    color: control.pressed ? "#197651" : "#249668"
                }
            }
        }
    }

    NumberAnimation {
        id: animation
        target: slider
        property: "value"
        from: 0
        to: 1
        duration: view.animDuration
        running: false
        onFinished: view.setRunning(false)
    }
}
