import QtQuick 2.9
import Quickparts 1.0 as Vo

// A round handle over the selected picture: the inner disc pans it, the ring
// turns it, the two axes pan along one direction only.
Item {
    id: manipulator

    property Vo.ImagesModel imagesModelReference: null
    property var currentImageItem: null
    property real handleSize: 300.0
    property color handleColorOpaque: "#ff0dffc8"
    property color handleColorOpaqueHover: "#ffffff00"
    property color handleColorOpaqueActive: "#ffffff00"
    property color handleColorTransparent: "#00000000"
    property color handleColorTransparentSelected: "#00000000"
    property real lineWidth: 1.0
    property real innerCircleSize: 0.76 * handleSize
    property real outerCircleSize: 1.00 * handleSize
    property real arrowSize: 0.052 * handleSize
    property real panSelectionArea: Math.max(6.0, 0.5 * lineWidth)
    property bool relativeManipulation: true
    readonly property real axisSize: 0.43 * handleSize

    property bool hoverRotate: false
    property bool hoverPanX: false
    property bool hoverPanY: false
    property bool activeRotate: false
    property bool activePanX: false
    property bool activePanY: false
    property point origin: Qt.point(0, 0)

    signal selectedImageMoved(real dx, real dy)
    signal selectedImageRotated(real dAngle)

    width: handleSize
    height: handleSize

    function selectedPicture() {
        return imagesModelReference ? imagesModelReference.selectedImage : null
    }

    function pan(dx, dy) {
        var picture = selectedPicture()
        if (!picture)
            return
        picture.position = Qt.vector2d(picture.position.x + dx, picture.position.y + dy)
        selectedImageMoved(dx, dy)
    }

    function rotate(dAngle) {
        var picture = selectedPicture()
        if (!picture)
            return
        picture.rotation = picture.rotation + dAngle
        selectedImageRotated(dAngle)
    }

    // The parts under a point of the handle: {rotate, panX, panY}.
    function zoneAt(px, py) {
        var dx = width / 2 - px
        var dy = height / 2 - py
        var d = Math.sqrt(dx * dx + dy * dy)
        var zone = { rotate: false, panX: false, panY: false }
        if (d < innerCircleSize / 2) {
            zone.panX = true
            zone.panY = true
        } else if (d < outerCircleSize / 2) {
            zone.rotate = true
        }
        if (Math.abs(dy) < panSelectionArea)
            zone = { rotate: false, panX: true, panY: false }
        if (Math.abs(dx) < panSelectionArea)
            zone = { rotate: false, panX: false, panY: true }
        return zone
    }

    function recenter() {
        if (!currentImageItem)
            return
        x = currentImageItem.x + currentImageItem.width / 2 - handleSize / 2
        y = currentImageItem.y + currentImageItem.height / 2 - handleSize / 2
    }

    // One step of a drag, from the origin to a point in the parent's coordinates.
    function manipulateTo(point) {
        if (activePanX || activePanY) {
            var dx = activePanX ? point.x - origin.x : 0
            var dy = activePanY ? point.y - origin.y : 0
            x += dx
            y += dy
            pan(dx, dy)
        } else if (activeRotate) {
            var cx = x + width / 2
            var cy = y + height / 2
            var a1x = origin.x - cx, a1y = origin.y - cy
            var a2x = point.x - cx, a2y = point.y - cy
            var angle = Math.acos((a1x * a2x + a1y * a2y) / (Math.sqrt(a1x * a1x + a1y * a1y) * Math.sqrt(a2x * a2x + a2y * a2y)))
            if (a2x * -a1y + a2y * a1x < 0)
                angle = -angle
            if (!isNaN(angle))
                rotate(angle * 180 / Math.PI)
        }
        if (relativeManipulation)
            origin = point
    }

    Component.onCompleted: recenter()
    onHandleSizeChanged: recenter()
    onCurrentImageItemChanged: recenter()
    Connections {
        target: manipulator.currentImageItem
        ignoreUnknownSignals: true
        function onXChanged() { if (!mouseArea.pressed) manipulator.recenter() }
        function onYChanged() { if (!mouseArea.pressed) manipulator.recenter() }
    }

    Keys.onPressed: {
        if (activeRotate) {
            rotate(event.key === Qt.Key_Left ? -0.1 : (event.key === Qt.Key_Right ? 0.1 : 0))
            event.accepted = true
        } else if (activePanX && !activePanY) {
            pan(event.key === Qt.Key_Left ? -1 : (event.key === Qt.Key_Right ? 1 : 0), 0)
            event.accepted = true
        } else if (activePanY && !activePanX) {
            pan(0, event.key === Qt.Key_Up ? -1 : (event.key === Qt.Key_Down ? 1 : 0))
            event.accepted = true
        }
    }

    Vo.OverrideCursor { id: cursor }

    Canvas {
        id: canvas
        anchors.fill: parent
        property var state: [manipulator.hoverRotate, manipulator.hoverPanX, manipulator.hoverPanY,
                             manipulator.activeRotate, manipulator.activePanX, manipulator.activePanY]
        onStateChanged: requestPaint()

        function partColor(active, hovered) {
            return active ? manipulator.handleColorOpaqueActive
                          : (hovered ? manipulator.handleColorOpaqueHover : manipulator.handleColorOpaque)
        }
        function arrowHead(ctx, tipX, tipY, dirX, dirY) {
            var s = manipulator.arrowSize
            ctx.beginPath()
            ctx.moveTo(tipX, tipY)
            ctx.lineTo(tipX - dirX * s - dirY * s / 2, tipY - dirY * s + dirX * s / 2)
            ctx.lineTo(tipX - dirX * s + dirY * s / 2, tipY - dirY * s - dirX * s / 2)
            ctx.closePath()
            ctx.fill()
        }
        onPaint: {
            var m = manipulator
            var ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = m.lineWidth
            var c = width / 2
            var both = m.activePanX && m.activePanY
            ctx.strokeStyle = partColor(m.activeRotate || both, m.hoverRotate || (m.hoverPanX && m.hoverPanY))
            ctx.beginPath()
            ctx.arc(c, c, m.innerCircleSize / 2, 0, 2 * Math.PI)
            ctx.stroke()
            var ringColor = partColor(m.activeRotate, m.hoverRotate)
            ctx.strokeStyle = ringColor
            ctx.beginPath()
            ctx.arc(c, c, m.outerCircleSize / 2 - m.lineWidth / 2, 0, 2 * Math.PI)
            ctx.stroke()
            ctx.fillStyle = ringColor
            var ringX = 0.25 * (m.outerCircleSize - m.innerCircleSize)
            arrowHead(ctx, ringX, c - 5 - m.arrowSize, 0, -1)
            arrowHead(ctx, ringX, c + 5 + m.arrowSize, 0, 1)
            arrowHead(ctx, width - ringX, c - 5 - m.arrowSize, 0, -1)
            arrowHead(ctx, width - ringX, c + 5 + m.arrowSize, 0, 1)
            var inset = (m.innerCircleSize - m.axisSize) / 2
            var from = c - m.innerCircleSize / 2 + inset
            var to = c + m.innerCircleSize / 2 - inset
            var axes = [[partColor(m.activePanY && !m.activePanX, m.hoverPanY && !m.hoverPanX), false],
                        [partColor(m.activePanX && !m.activePanY, m.hoverPanX && !m.hoverPanY), true]]
            for (var i = 0; i < axes.length; ++i) {
                var color = axes[i][0]
                var swap = axes[i][1]
                ctx.strokeStyle = color
                ctx.fillStyle = color
                ctx.beginPath()
                if (swap) { ctx.moveTo(from, c); ctx.lineTo(to, c) } else { ctx.moveTo(c, from); ctx.lineTo(c, to) }
                ctx.stroke()
                if (swap) {
                    arrowHead(ctx, from, c, -1, 0)
                    arrowHead(ctx, to, c, 1, 0)
                } else {
                    arrowHead(ctx, c, from, 0, -1)
                    arrowHead(ctx, c, to, 0, 1)
                }
            }
        }
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true

        onEntered: {
            cursor.setOverrideCursor(Vo.OverrideCursor.ArrowCursor)
            cursor.setOverrideCursor(Vo.OverrideCursor.PanningCursor)
            cursor.setOverrideCursor(Vo.OverrideCursor.RotatingCursor)
        }
        onExited: {
            cursor.restoreOverrideCursor()
            cursor.restoreOverrideCursor()
            cursor.restoreOverrideCursor()
            manipulator.hoverRotate = false
            manipulator.hoverPanX = false
            manipulator.hoverPanY = false
        }
        onPositionChanged: {
            if (pressed) {
                manipulator.manipulateTo(mapToItem(manipulator.parent, mouse.x, mouse.y))
                return
            }
            var zone = manipulator.zoneAt(mouse.x, mouse.y)
            manipulator.hoverRotate = zone.rotate
            manipulator.hoverPanX = zone.panX
            manipulator.hoverPanY = zone.panY
            if (zone.rotate)
                cursor.changeOverrideCursor(Vo.OverrideCursor.RotatingCursor)
            else if (zone.panX || zone.panY)
                cursor.changeOverrideCursor(Vo.OverrideCursor.PanningCursor)
            else
                cursor.changeOverrideCursor(Vo.OverrideCursor.ArrowCursor)
        }
        onPressed: {
            manipulator.activeRotate = false
            manipulator.activePanX = false
            manipulator.activePanY = false
            var zone = manipulator.zoneAt(mouse.x, mouse.y)
            if (!zone.rotate && !zone.panX && !zone.panY) {
                mouse.accepted = false
                return
            }
            manipulator.activeRotate = zone.rotate
            manipulator.activePanX = zone.panX
            manipulator.activePanY = zone.panY
            manipulator.origin = mapToItem(manipulator.parent, mouse.x, mouse.y)
            manipulator.forceActiveFocus()
        }
        onReleased: manipulator.recenter()
    }
}
