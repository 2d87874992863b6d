import QtQuick 2.9

// Turns drags and the wheel into rotations, pans and zooms of a scene.
MouseArea {
    id: area

    property var scene: null
    property bool freeze: false
    property bool panning: false
    property bool zooming: false
    property bool shortcutZoomEnabled: false
    property bool shortcutRotateEnabled: false
    property bool shortcutPanEnabled: false

    property real lastX: 0
    property real lastY: 0
    property bool clickGesture: false

    signal rightMouseBtnClicked(real posX, real posY)
    signal leftMouseBtnDoubleClicked(real posX, real posY)

    anchors.fill: parent
    acceptedButtons: Qt.LeftButton | Qt.RightButton

    onPressed: {
        lastX = mouse.x
        lastY = mouse.y
        clickGesture = true
    }

    onPositionChanged: {
        if (freeze || !scene)
            return
        clickGesture = false
        var dx = mouse.x - lastX
        var dy = mouse.y - lastY
        lastX = mouse.x
        lastY = mouse.y
        var onlyLeft = mouse.buttons === Qt.LeftButton
        var onlyRight = mouse.buttons === Qt.RightButton
        var mods = mouse.modifiers
        if ((panning && onlyLeft)
                || (shortcutPanEnabled && ((onlyRight && mods === Qt.NoModifier)
                                           || (!panning && onlyRight && mods === Qt.ShiftModifier)))) {
            scene.translateView(dx, dy)
        } else if (zooming) {
            var step = Math.abs(dx) < Math.abs(dy) ? dy : dx
            scene.zoomView(step > 0 ? -0.1 : 0.1)
        } else if (shortcutRotateEnabled && ((onlyLeft && mods === Qt.NoModifier)
                                             || (onlyRight && mods === Qt.ControlModifier))) {
            scene.rotateView(dx, dy)
        }
    }

    onWheel: {
        if (freeze || zooming || !shortcutZoomEnabled || !scene)
            return
        if (wheel.angleDelta.y < 0)
            scene.zoomView(1.0)
        else if (wheel.angleDelta.y > 0)
            scene.zoomView(-1.0)
    }

    onClicked: {
        if (mouse.button === Qt.RightButton && clickGesture) {
            var g = mapToGlobal(mouse.x, mouse.y)
            rightMouseBtnClicked(g.x, g.y)
        }
    }

    onDoubleClicked: {
        if (mouse.button === Qt.LeftButton) {
            var g = mapToGlobal(mouse.x, mouse.y)
            leftMouseBtnDoubleClicked(g.x, g.y)
        }
    }
}
