import QtQuick 2.9

// A rectangle dragged over a picture, reported in the picture's pixels.
MouseArea {
    id: band

    property var rect: null
    property point start: Qt.point(0, 0)

    signal regionSelected(real x, real y, real width, real height)

    function dropRect() {
        if (rect) {
            rect.destroy()
            rect = null
        }
    }

    onEnabledChanged: if (!enabled) dropRect()
    onPressed: {
        dropRect()
        start = Qt.point(mouse.x, mouse.y)
        rect = rectComponent.createObject(band, { x: mouse.x, y: mouse.y, width: 0, height: 0 })
    }
    onPositionChanged: {
        if (!rect)
            return
        rect.x = Math.min(start.x, mouse.x)
        rect.y = Math.min(start.y, mouse.y)
        rect.width = Math.abs(mouse.x - start.x)
        rect.height = Math.abs(mouse.y - start.y)
    }
    onReleased: {
        if (!rect)
            return
        rect.visible = false
        regionSelected(rect.x, rect.y, rect.width, rect.height)
    }

    Component {
        id: rectComponent
        Rectangle {
            objectName: "rubberbandRect"
            color: "#3360BF87"
            border.width: 1
            border.color: "#99FFFFFF"
        }
    }
}
