import QtQuick 2.9
import Quickparts 1.0 as Vo

// The presentation pointer's drawing layer: left drags paint into the model.
Item {
    id: paintView

    property alias model: overlay.model
    property int drawMode: Vo.PaintOverlay.Draw
    property real brushSize: 3.0
    property color brushColor: "red"

    function clear() { overlay.clear() }

    anchors.fill: parent

    Vo.PaintOverlay {
        id: overlay
        objectName: "paintOverlay"
        anchors.fill: parent
        drawMode: paintView.drawMode
        brushSize: paintView.brushSize
        brushColor: paintView.brushColor
        // A transparent raster is not drawn (it would cost a blended quad over the view every frame).
        visible: model !== null && model.hasStrokes
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: {
            if (paintView.drawMode >= 0 && mouse.buttons === Qt.LeftButton)
                overlay.brushDown(Math.floor(mouse.x), Math.floor(mouse.y))
        }
        onPositionChanged: {
            if (paintView.drawMode >= 0 && mouse.buttons === Qt.LeftButton)
                overlay.brushMove(Math.floor(mouse.x), Math.floor(mouse.y))
        }
        onReleased: {
            if (paintView.drawMode >= 0 && mouse.button === Qt.LeftButton)
                overlay.brushUp()
        }
    }
}
