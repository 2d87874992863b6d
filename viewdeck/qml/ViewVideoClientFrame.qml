import QtQuick 2.9
import Quickparts 1.0 as Vo

// What a video view shows inside its frame: the video with its control bar,
// the grid, the pointer layer, the title, the information boxes and the toast.
Rectangle {
    id: frame
    objectName: "viewVideoClientFrame"

    property var viewController: null
    property bool highlighted: false
    property alias videoItem: video

    color: "black"
    clip: true

    function cursorForDrawMode(mode) {
        return mode === 0 ? Vo.OverrideCursor.PointerCursor
                          : (mode === 1 ? Vo.OverrideCursor.EraserCursor : Vo.OverrideCursor.ArrowCursor)
    }

    Vo.VideoRenderingItem {
        id: video
        objectName: "videoRenderingItem"
        anchors.fill: parent
        viewController: frame.viewController
        source: frame.viewController ? frame.viewController.videoUrl : ""
        autoPlay: true
    }

    Vo.OverrideCursor { id: cursor }

    MouseArea {
        objectName: "videoMouseArea"
        anchors.fill: video
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        // A press on the control bar goes to the bar.
        onPressed: {
            if (mouse.button !== Qt.LeftButton)
                return
            var bar = mapFromItem(video, video.toolbarX, video.toolbarY)
            if (mouse.x > bar.x && mouse.x < bar.x + video.toolbarWidth
                    && mouse.y > bar.y && mouse.y < bar.y + video.toolbarHeight)
                mouse.accepted = false
        }
        onClicked: {
            if (!frame.viewController)
                return
            var g = mapToGlobal(mouse.x, mouse.y)
            if (mouse.button === Qt.LeftButton)
                frame.viewController.leftMouseBtnClicked(g.x, g.y)
            else if (mouse.button === Qt.RightButton)
                frame.viewController.rightMouseBtnClicked(g.x, g.y)
        }
        onDoubleClicked: {
            if (mouse.button !== Qt.LeftButton || !frame.viewController)
                return
            var g = mapToGlobal(mouse.x, mouse.y)
            frame.viewController.leftMouseBtnDoubleClicked(g.x, g.y)
        }
        onEntered: {
            if (frame.viewController && frame.viewController.pointerEnabled)
                cursor.changeOverrideCursor(frame.cursorForDrawMode(frame.viewController.pointerDrawMode))
        }
        onExited: {
            if (frame.viewController && frame.viewController.pointerEnabled)
                cursor.changeOverrideCursor(Vo.OverrideCursor.ArrowCursor)
        }
    }

    Vo.GridLinesItem {
        objectName: "gridLinesItem"
        anchors.fill: video
        visible: frame.viewController ? frame.viewController.gridLineEnabled : false
        enabled: false
        lineWidth: 1
        lineColor: "white"
        gridSize: frame.viewController ? frame.viewController.defaultGridSize : 50
    }

    Vo.PaintView {
        objectName: "paintView"
        enabled: frame.viewController ? frame.viewController.pointerEnabled : false
        model: frame.viewController ? frame.viewController.paintModel : null
        drawMode: frame.viewController ? frame.viewController.pointerDrawMode : 0
        brushSize: frame.viewController ? frame.viewController.pointerBrushSize : 2
        brushColor: frame.viewController ? frame.viewController.pointerBrushColor : "red"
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
        // A view without a title shows no empty tab, nor does its print; the
        // boxes below keep their place.
        visible: text.text.trim() !== ""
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
