import QtQuick 2.9
import Quickparts 1.0 as Vo

// The pictures of a 2D view and the mouse on them: clicks, the right-button
// shortcuts, the wheel and the pan and zoom tools.
Item {
    id: renderer

    property var model: null
    default property Component delegate
    property alias modelCount: repeater.count
    property bool autoFit: true
    property var viewController: null
    property var frame: null
    property bool dragEnabled: viewController ? viewController.panningEnabled : false
    property bool zoomEnabled: viewController ? viewController.zoomingEnabled : false
    property real zoomDelta: 0
    property vector2d dragDist: Qt.vector2d(0, 0)

    readonly property var selectedPicture: model ? model.selectedImage : null

    onModelChanged: if (model) model.setItem(renderer)
    onAutoFitChanged: if (viewController && viewController.autoFit !== autoFit) viewController.autoFit = autoFit

    Connections {
        target: renderer.viewController
        function onAutoFitChanged(autoFit) { renderer.autoFit = autoFit }
    }

    function globalOf(area, mouse) { return area.mapToGlobal(mouse.x, mouse.y) }

    // One step of a drag of the selected picture, through the controller.
    function panBy(dx, dy) {
        var picture = selectedPicture
        picture.position = Qt.vector2d(picture.position.x + dx, picture.position.y + dy)
        dragDist = Qt.vector2d(dx, dy)
        viewController.setPanningDist(dx, dy)
        autoFit = false
    }

    // Zoom tool: the larger displacement / 1000, kept within 0.01 .. 30.
    function zoomBy(dx, dy) {
        var picture = selectedPicture
        var delta = (Math.abs(dy) > Math.abs(dx) ? dy : dx) / 1000
        var next = picture.scale + delta
        if (next < 0.01 || next > 30)
            return
        picture.scale = next
        zoomDelta = delta
        viewController.setZoomingDelta(delta)
    }

    Repeater {
        id: repeater
        model: renderer.model
        delegate: renderer.delegate
    }

    Vo.OverrideCursor { id: cursor }

    MouseArea {
        id: clickArea
        objectName: "clickArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            if (mouse.button === Qt.RightButton && renderer.viewController) {
                var g = renderer.globalOf(clickArea, mouse)
                renderer.viewController.rightMouseBtnClicked(g.x, g.y, mouse.modifiers)
            }
        }
        onDoubleClicked: {
            if (mouse.button === Qt.LeftButton && renderer.viewController) {
                var g = renderer.globalOf(clickArea, mouse)
                renderer.viewController.leftMouseBtnDoubleClicked(g.x, g.y, mouse.modifiers)
            }
        }
    }

    MouseArea {
        id: shortcutArea
        objectName: "shortcutArea"
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        enabled: renderer.viewController !== null
                 && (renderer.viewController.shortcutRotateEnabled || renderer.viewController.shortcutPanEnabled
                     || renderer.viewController.shortcutBrightnessEnabled || renderer.viewController.shortcutContrastEnabled)
        property point last: Qt.point(0, 0)
        property bool armed: false
        onPressed: {
            last = Qt.point(mouse.x, mouse.y)
            armed = true
        }
        onPositionChanged: {
            var vc = renderer.viewController
            var picture = renderer.selectedPicture
            if (mouse.buttons !== Qt.RightButton || !picture)
                return
            var dx = mouse.x - last.x
            var dy = mouse.y - last.y
            if ((mouse.modifiers & Qt.ShiftModifier) && vc.shortcutPanEnabled) {
                picture.position = Qt.vector2d(picture.position.x + dx, picture.position.y + dy)
                vc.setPanningDist(dx, dy)
                renderer.autoFit = false
                armed = false
            } else if ((mouse.modifiers & Qt.ControlModifier) && vc.shortcutRotateEnabled) {
                var cx = width / 2
                var cy = height / 2
                var turn = Math.atan2(mouse.y - cy, mouse.x - cx) - Math.atan2(last.y - cy, last.x - cx)
                picture.rotation = picture.rotation + turn * 180 / Math.PI
                armed = false
            } else if (mouse.modifiers === Qt.NoModifier) {
                if (vc.shortcutBrightnessEnabled && dx !== 0) {
                    vc.updateBrightness(picture, dx / width)
                    armed = false
                }
                if (vc.shortcutContrastEnabled && dy !== 0) {
                    vc.updateContrast(picture, dy / height)
                    armed = false
                }
            }
            last = Qt.point(mouse.x, mouse.y)
        }
        onClicked: {
            if (armed) {
                var g = renderer.globalOf(shortcutArea, mouse)
                renderer.viewController.rightMouseBtnClicked(g.x, g.y, mouse.modifiers)
            }
        }
    }

    MouseArea {
        id: wheelArea
        objectName: "wheelArea"
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: {
            var vc = renderer.viewController
            if (!vc)
                return
            vc.wheelRotated(wheel.angleDelta.x, wheel.angleDelta.y, wheel.modifiers)
            var picture = renderer.selectedPicture
            if (vc.shortcutZoomEnabled && picture && wheel.modifiers === Qt.ControlModifier) {
                var sign = wheel.angleDelta.y > 0 ? 1 : (wheel.angleDelta.y < 0 ? -1 : 0)
                var old = picture.scale
                picture.scale = old * (1 + 0.01 * sign)
                vc.setZoomingDelta(picture.scale - old)
                renderer.autoFit = false
            }
        }
    }

    // Hands the presses no overlay takes on to the overlay hosts of the pictures.
    Vo.OverlayBackgroundItem {
        objectName: "overlayBackgroundItem"
        anchors.fill: parent
    }

    MouseArea {
        id: panToolArea
        objectName: "panToolArea"
        z: 6
        anchors.fill: parent
        visible: renderer.dragEnabled && renderer.selectedPicture !== null
        enabled: visible
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        property point last: Qt.point(0, 0)
        onPressed: last = Qt.point(mouse.x, mouse.y)
        onPositionChanged: {
            if (!(mouse.buttons & Qt.LeftButton) || !renderer.selectedPicture)
                return
            renderer.panBy(mouse.x - last.x, mouse.y - last.y)
            last = Qt.point(mouse.x, mouse.y)
        }
        onEntered: cursor.setOverrideCursorCheckCurrent(Vo.OverrideCursor.PanToolCursor)
        onExited: cursor.restoreOverrideCursor(Vo.OverrideCursor.PanToolCursor)
    }

    MouseArea {
        id: zoomToolArea
        objectName: "zoomToolArea"
        z: 6
        anchors.fill: parent
        visible: renderer.zoomEnabled && renderer.selectedPicture !== null
        enabled: visible
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        property point last: Qt.point(0, 0)
        onPressed: last = Qt.point(mouse.x, mouse.y)
        onPositionChanged: {
            if (!(mouse.buttons & Qt.LeftButton) || !renderer.selectedPicture)
                return
            renderer.zoomBy(mouse.x - last.x, mouse.y - last.y)
            last = Qt.point(mouse.x, mouse.y)
        }
        onReleased: renderer.autoFit = false
        onEntered: cursor.setOverrideCursorCheckCurrent(Vo.OverrideCursor.ZoomToolCursor)
        onExited: cursor.restoreOverrideCursor(Vo.OverrideCursor.ZoomToolCursor)
    }
}
