import QtQuick 2.9
import Quickparts 1.0 as Vo

// What a 3D view shows inside its frame: the face (alone or morphing), the
// grid, the pointer layer, the title, the information boxes and the toast.
Item {
    id: frame
    objectName: "view3dClientFrame"

    property var viewController: null
    property bool highlighted: false
    readonly property bool panning: viewController ? viewController.panningEnabled : false
    readonly property bool zooming: viewController ? viewController.zoomingEnabled : false
    property alias meshView: meshView
    property alias morphView: morphView

    clip: true

    function cursorForDrawMode(mode) {
        return mode === 0 ? Vo.OverrideCursor.PointerCursor
                          : (mode === 1 ? Vo.OverrideCursor.EraserCursor : Vo.OverrideCursor.ArrowCursor)
    }

    onPanningChanged: if (!panning) cursor.restoreOverrideCursor(Vo.OverrideCursor.PanningCursor)
    onZoomingChanged: if (!zooming) cursor.restoreOverrideCursor(Vo.OverrideCursor.ZoomToolCursor)

    Vo.MeshView {
        id: meshView
        objectName: "meshView"
        z: 5
        anchors.fill: parent
        visible: true
        freeze: frame.viewController ? frame.viewController.freeze : false
        backgroundColor: frame.viewController ? frame.viewController.backgroundColor : "#a5a8aa"
        meshSource: frame.viewController ? frame.viewController.meshUrl : ""
        textureSource: frame.viewController ? frame.viewController.textureUrl : ""
        rotateX: 0
        rotateY: 90
        rotateZ: 0
        animDuration: 4000
        camButtonsEnabled: frame.viewController ? frame.viewController.camButtonsEnabled : true
        camButtonsVisible: frame.viewController ? frame.viewController.camButtonsVisible : true
        panningEnabled: frame.panning
        zoomingEnabled: frame.zooming
        shortcutZoomEnabled: frame.viewController ? frame.viewController.shortcutZoomEnabled : false
        shortcutRotateEnabled: frame.viewController ? frame.viewController.shortcutRotateEnabled : false
        shortcutPanEnabled: frame.viewController ? frame.viewController.shortcutPanEnabled : false
        onRightMouseBtnClicked: if (frame.viewController) frame.viewController.rightMouseBtnClicked(posX, posY)
        onLeftMouseBtnDoubleClicked: if (frame.viewController) frame.viewController.leftMouseBtnDoubleClicked(posX, posY)
    }

    Vo.MorphMeshView {
        id: morphView
        objectName: "morphMeshView"
        z: 5
        anchors.fill: parent
        visible: false
        viewController: frame.viewController
        freeze: meshView.freeze
        backgroundColor: meshView.backgroundColor
        meshSource: meshView.meshSource
        morphSource: frame.viewController ? frame.viewController.targetMeshUrl : ""
        textureSource: meshView.textureSource
        morph: frame.viewController ? frame.viewController.morphValue : 0
        rotateX: 0
        rotateY: 90
        rotateZ: 0
        animDuration: 4000
        camButtonsEnabled: meshView.camButtonsEnabled
        camButtonsVisible: meshView.camButtonsVisible
        panningEnabled: frame.panning
        zoomingEnabled: frame.zooming
        shortcutZoomEnabled: meshView.shortcutZoomEnabled
        shortcutRotateEnabled: meshView.shortcutRotateEnabled
        shortcutPanEnabled: meshView.shortcutPanEnabled
        onRightMouseBtnClicked: if (frame.viewController) frame.viewController.rightMouseBtnClicked(posX, posY)
        onCameraViewUpdated: if (frame.viewController) frame.viewController.cameraViewUpdated(phiTar, thetaTar, fov)
        onCameraPosUpdated: if (frame.viewController) frame.viewController.cameraPosUpdated(pos, viewCenter)
        onObjectViewRotated: if (frame.viewController) frame.viewController.objectViewUpdated(rotateX, rotateY, rotateZ)
        // Without a target the plain mesh view shows the face.
        onMorphSourceChanged: {
            var alone = morphSource.toString() === meshSource.toString()
            meshView.visible = alone
            morphView.visible = !alone
        }
    }

    Connections {
        target: frame.viewController
        ignoreUnknownSignals: true
        function onReset() { meshView.scene.resetView(); morphView.morphScene.resetView() }
        function onUpdateCameraView(phiTarget, thetaTarget, fov) {
            morphView.phiTarget = phiTarget
            morphView.thetaTarget = thetaTarget
            morphView.camControllerFov = fov
        }
        function onUpdateCameraPos(pos, viewCenter) {
            morphView.camPosition = pos
            morphView.camViewCenter = viewCenter
        }
        function onUpdateObjectView(fX, fY, fZ) {
            morphView.morphScene.rotateX = fX
            morphView.morphScene.rotateY = fY
            morphView.morphScene.rotateZ = fZ
        }
    }

    Vo.OverrideCursor { id: cursor }

    MouseArea {
        objectName: "cursorTracker"
        z: 10
        anchors.fill: meshView
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        propagateComposedEvents: true
        onPressed: mouse.accepted = false
        onEntered: {
            if (frame.panning)
                cursor.setOverrideCursor(Vo.OverrideCursor.PanningCursor)
            if (frame.zooming)
                cursor.setOverrideCursor(Vo.OverrideCursor.ZoomToolCursor)
            if (frame.viewController && frame.viewController.pointerEnabled)
                cursor.changeOverrideCursor(frame.cursorForDrawMode(frame.viewController.pointerDrawMode))
        }
        onExited: {
            if (frame.panning)
                cursor.restoreOverrideCursor(Vo.OverrideCursor.PanningCursor)
            if (frame.zooming)
                cursor.restoreOverrideCursor(Vo.OverrideCursor.ZoomToolCursor)
            if (frame.viewController && frame.viewController.pointerEnabled)
                cursor.changeOverrideCursor(Vo.OverrideCursor.ArrowCursor)
        }
    }

    Vo.GridLinesItem {
        id: grid
        objectName: "gridLinesItem"
        z: 20
        anchors.fill: meshView
        enabled: frame.viewController ? frame.viewController.gridLineEnabled : false
        opacity: enabled ? 1 : 0
        lineWidth: frame.viewController ? frame.viewController.gridLineThickness : 1
        lineColor: frame.viewController ? frame.viewController.gridLineColor : "white"
        gridSize: frame.viewController ? frame.viewController.defaultGridSize : 50
        fov: morphView.visible ? morphView.camControllerFov : meshView.camControllerFov
    }

    Vo.PaintView {
        id: paintView
        objectName: "paintView"
        z: 30
        enabled: frame.viewController ? frame.viewController.pointerEnabled : false
        model: frame.viewController ? frame.viewController.paintModel : null
        drawMode: frame.viewController ? frame.viewController.pointerDrawMode : 0
        brushSize: frame.viewController ? frame.viewController.pointerBrushSize : 2
        brushColor: frame.viewController ? frame.viewController.pointerBrushColor : "ffc000"
        onEnabledChanged: {
            if (enabled) {
                cursor.setOverrideCursor(Vo.OverrideCursor.PointerCursor)
                cursor.setOverrideCursor(Vo.OverrideCursor.EraserCursor)
                cursor.setOverrideCursor(Vo.OverrideCursor.ArrowCursor)
            } else {
                cursor.restoreOverrideCursor()
                cursor.restoreOverrideCursor()
                cursor.restoreOverrideCursor()
            }
        }
        onDrawModeChanged: if (enabled) cursor.changeOverrideCursor(frame.cursorForDrawMode(drawMode))
    }

    Vo.ViewTitle {
        id: viewTitle
        objectName: "viewTitle"
        z: 40
        anchors.left: parent.left
        anchors.top: parent.top
        color: frame.highlighted ? "#1f663e" : "#333333"
        border.width: 0
        text.text: frame.viewController ? frame.viewController.title : ""
        text.font.family: "Monospace"
        text.font.pointSize: 10
        text.color: frame.highlighted ? "#ffffff" : "#92c7a9"
        MouseArea {
            anchors.fill: parent
            onDoubleClicked: {
                if (mouse.button !== Qt.LeftButton || !frame.viewController)
                    return
                var g = mapToGlobal(mouse.x, mouse.y)
                frame.viewController.titleLeftMouseBtnDoubleClicked(g.x, g.y)
            }
        }
    }

    Item {
        z: 50
        anchors.fill: parent
        Information {
            id: topLeftInfo
            objectName: "topLeftInfo"
            model: frame.viewController ? frame.viewController.topLeftInfo : null
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.topMargin: viewTitle.height + 10
            anchors.leftMargin: 10
        }
        Information {
            objectName: "bottomLeftInfo"
            model: frame.viewController ? frame.viewController.bottomLeftInfo : null
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.margins: 10
        }
        Information {
            objectName: "bottomRightInfo"
            model: frame.viewController ? frame.viewController.bottomRightInfo : null
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            anchors.margins: 10
        }
        Information {
            id: topRightInfo
            objectName: "topRightInfo"
            model: frame.viewController ? frame.viewController.topRightInfo : null
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 10
        }
        Information {
            objectName: "topCenterInfo"
            model: frame.viewController ? frame.viewController.topCenterInfo : null
            y: topBelow([viewTitle, topLeftInfo, topRightInfo])
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Information {
            objectName: "bottomCenterInfo"
            model: frame.viewController ? frame.viewController.bottomCenterInfo : null
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.margins: 10
        }
    }

    ToastPopup {
        objectName: "toastPopup"
        z: 65535
        model: frame.viewController ? frame.viewController.toastPopup : null
    }
}
