import QtQuick 2.9
import Quickparts 1.0 as Vo

// What a 2D view shows inside its frame: the pictures, the grid, the
// manipulator, the pointer layer, the title, the information boxes and the toast.
Rectangle {
    id: frame
    objectName: "view2dClientFrame"

    property var viewController: null
    property bool highlighted: false
    property var selectedImage: null
    property var mappingFromImage: null
    property var mappingToImage: null
    property var mappingPoints: viewController ? viewController.mappingPoints : []
    property alias gridSize: grid.gridSize

    clip: true
    color: viewController ? viewController.backgroundColor : "#a5a8aa"

    function cursorForDrawMode(mode) {
        return mode === 0 ? Vo.OverrideCursor.PointerCursor
                          : (mode === 1 ? Vo.OverrideCursor.EraserCursor : Vo.OverrideCursor.ArrowCursor)
    }

    // Mapped points answer within the controller's setter.
    onMappingPointsChanged: {
        if (!viewController || !mappingFromImage || !mappingToImage || !mappingPoints || mappingPoints.length === 0)
            return
        var mapped = []
        for (var i = 0; i < mappingPoints.length; ++i) {
            var p = mappingToImage.mapFromItem(mappingFromImage, mappingPoints[i].x, mappingPoints[i].y)
            mapped.push(Qt.vector2d(p.x, p.y))
        }
        mappingFromImage = null
        mappingToImage = null
        viewController.setMappedPoints(mapped)
    }

    // Grid spacing in scene pixels: the calibrated millimetres of the selected
    // picture at its scale, else the controller's default; truncated.
    function calcGridSize() {
        if (!viewController)
            return
        var size = viewController.defaultGridSize
        var image = viewController.images ? viewController.images.selectedImage : null
        var millimeters = image ? viewController.millimetersToPixels(image) : -1
        if (millimeters > 0 && viewController.gridSizeInMillimeters > 0)
            size = viewController.gridSizeInMillimeters / millimeters * (selectedImage ? selectedImage.scale : 1)
        // The calibration is single precision (0.1 is 0.100000001): a relative
        // margin keeps 10 mm at 0.1 mm per pixel at 100 pixels, not 99.
        grid.gridSize = Math.trunc(size * (1 + 1e-6))
    }
    onSelectedImageChanged: calcGridSize()
    onViewControllerChanged: calcGridSize()
    Component.onCompleted: calcGridSize()
    Connections {
        target: frame.selectedImage
        function onScaleChanged() { frame.calcGridSize() }
    }
    Connections {
        target: frame.viewController
        function onMillimetersToPixelsChanged(value) { frame.calcGridSize() }
        function onGridSizeInMillimetersChanged(size) { frame.calcGridSize() }
    }

    Connections {
        target: frame.viewController ? frame.viewController.images : null
        function onSelectedImageChanged(image) { if (!image) frame.selectedImage = null }
    }

    Text {
        id: emptyText
        objectName: "emptyViewText"
        anchors.centerIn: parent
        visible: false
        color: "#cccccc"
        font.pointSize: 30
        font.bold: true
        text: frame.viewController ? (frame.viewController.title.trim() !== "" ? frame.viewController.translateStringNoImage
                                                                                : frame.viewController.translateStringNone) : ""
    }

    Timer {
        id: emptyTimer
        interval: 200
        onTriggered: emptyText.visible = renderer.modelCount === 0
    }

    Vo.OverrideCursor { id: cursor }

    ImageRenderingItem {
        id: renderer
        objectName: "imageRenderingItem"
        anchors.fill: parent
        model: frame.viewController ? frame.viewController.images : null
        viewController: frame.viewController
        frame: frame
        // The repeater also reports its count when the model is first set.
        property int lastCount: 0
        onModelCountChanged: {
            if (modelCount === lastCount)
                return
            lastCount = modelCount
            if (modelCount === 0) {
                emptyTimer.restart()
            } else {
                emptyTimer.stop()
                emptyText.visible = false
            }
        }

        ImageLayer {}
    }

    Vo.GridLinesItem {
        id: grid
        objectName: "gridLinesItem"
        anchors.fill: renderer
        z: 10
        visible: frame.viewController ? frame.viewController.gridLineEnabled : false
        enabled: false
        fov: 120
        lineWidth: frame.viewController ? frame.viewController.gridLineThickness : 1
        lineColor: frame.viewController ? frame.viewController.gridLineColor : "white"
    }

    MouseArea {
        objectName: "pointerCursorArea"
        anchors.fill: renderer
        visible: frame.viewController ? frame.viewController.pointerEnabled : false
        enabled: visible
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onEntered: cursor.changeOverrideCursor(frame.cursorForDrawMode(frame.viewController.pointerDrawMode))
        onExited: cursor.changeOverrideCursor(Vo.OverrideCursor.ArrowCursor)
    }

    MouseArea {
        objectName: "captureCursorArea"
        anchors.fill: renderer
        visible: frame.viewController ? frame.viewController.captureEnabled : false
        enabled: visible
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onEntered: cursor.setOverrideCursor(Vo.OverrideCursor.CaptureCursor)
        onExited: cursor.restoreOverrideCursor()
    }

    Vo.ImageManipulator {
        id: manipulator
        objectName: "imageManipulator"
        imagesModelReference: renderer.model
        handleSize: frame.viewController ? frame.viewController.manipulatorSize : 300
        currentImageItem: frame.selectedImage
        visible: frame.viewController !== null && frame.viewController.manipulatorEnabled && frame.selectedImage !== null
        enabled: visible
        onSelectedImageMoved: frame.viewController.setPanningDist(dx, dy)
        onSelectedImageRotated: frame.viewController.setRotateDelta(dAngle)
    }

    Keys.forwardTo: [manipulator]

    Vo.MagnifierItem {
        id: magnifier
        objectName: "magnifierItem"
        anchors.fill: parent
        zoomTarget: renderer
        visible: frame.viewController ? frame.viewController.magnifierEnabled : false
        enabled: visible
        radius: frame.viewController ? frame.viewController.magnifierRadius : 150
    }

    Vo.MagnifierViewerItem {
        id: magnifierViewer
        objectName: "magnifierViewerItem"
        zoomTarget: renderer
        visible: frame.viewController ? frame.viewController.magnifierViewerEnabled : false
        enabled: visible
        // First in the top left corner below the title, off the traced middle
        // of the picture; the user drags it from there.
        x: 10
        y: 30
        dragMaxX: frame.width - width
        dragMaxY: frame.height - height
        width: frame.viewController ? frame.viewController.magnifierRadius : 300
        zoomRatio: frame.viewController ? frame.viewController.magnifierZoomRatio : 1.1
        enhancement: frame.viewController ? frame.viewController.magnifierZoomEnhan : false
        function report() {
            if (frame.viewController)
                frame.viewController.setMagnifierViewerMoved(x, y, width, height)
        }
        onVisibleChanged: if (visible) report()
        onItemMoved: report()
    }

    Vo.PaintView {
        id: paintView
        objectName: "paintView"
        enabled: frame.viewController ? frame.viewController.pointerEnabled : false
        model: frame.viewController ? frame.viewController.paintModel : null
        drawMode: frame.viewController ? frame.viewController.pointerDrawMode : 0
        brushSize: frame.viewController ? frame.viewController.pointerBrushSize : 2
        brushColor: frame.viewController ? frame.viewController.pointerBrushColor : "red"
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

    Information {
        id: topLeftInfo
        objectName: "topLeftInfo"
        model: frame.viewController ? frame.viewController.topLeftInfo : null
        anchors.top: viewTitle.bottom
        anchors.left: parent.left
        anchors.margins: 10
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
        id: topCenterInfo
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
    InformationDisplay {
        objectName: "topInfoList"
        model: frame.viewController ? frame.viewController.topInfoList : null
        // Down below a top corner box that a string's text would run into.
        function clearOf(box) {
            if (!box.visible || box.blank)
                return 0
            var top = textTopWithin(box.x, box.x + box.width)
            return top < 0 ? 0 : Math.max(0, box.y + box.height + 4 - top)
        }
        y: Math.max(0, clearOf(topLeftInfo), clearOf(topRightInfo))
        anchors.left: parent.left
        anchors.right: parent.right
    }

    ToastPopup {
        objectName: "toastPopup"
        z: 65535
        model: frame.viewController ? frame.viewController.toastPopup : null
    }
}
