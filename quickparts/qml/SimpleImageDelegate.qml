import QtQuick 2.9
import Quickparts 1.0 as Vo

// One picture of an images model through the filters, with optional drag and zoom.
Vo.ImageFilters {
    id: delegateItem

    property bool selected: parent && parent.model ? parent.model.selectedImage === model.image : false
    property bool dragEnabled: false
    property bool zoomEnabled: false
    property bool autoFit: true
    property bool mappingEnabled: false
    property vector2d dragDist: Qt.vector2d(0, 0)
    property real zoomDelta: 0

    readonly property var picture: model.image

    source: sourceImage
    imageSize: Qt.vector2d(sourceImage.sourceSize.width, sourceImage.sourceSize.height)
    visible: picture ? picture.visible : false
    opacity: picture ? picture.opacity : 1
    x: picture ? picture.position.x : 0
    y: picture ? picture.position.y : 0
    z: selected ? 3 : 1
    brightness: picture ? picture.brightness : 0
    contrast: picture ? picture.contrast : 1
    sharpening: picture ? picture.sharpening : 0
    sharpenKind: picture ? picture.sharpenKind : 0
    inverse: picture ? picture.inverse : false
    sepia: picture ? picture.sepia : false

    // Mirrored first, then scaled and turned about the centre (an item's own scale and
    // rotation would act before its transform list).
    transform: [
        Scale {
            origin.x: sourceImage.sourceSize.width / 2
            origin.y: sourceImage.sourceSize.height / 2
            xScale: delegateItem.picture && delegateItem.picture.mirroredHorizontally ? -1 : 1
            yScale: delegateItem.picture && delegateItem.picture.mirroredVertically ? -1 : 1
        },
        Scale {
            origin.x: sourceImage.sourceSize.width / 2
            origin.y: sourceImage.sourceSize.height / 2
            xScale: delegateItem.picture ? delegateItem.picture.scale : 1
            yScale: delegateItem.picture ? delegateItem.picture.scale : 1
        },
        Rotation {
            origin.x: sourceImage.sourceSize.width / 2
            origin.y: sourceImage.sourceSize.height / 2
            angle: delegateItem.picture ? delegateItem.picture.rotation : 0
        }
    ]

    Image {
        id: sourceImage
        visible: false
        cache: false
        asynchronous: false
        source: delegateItem.picture ? delegateItem.picture.source : ""
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: "gray"
        border.width: 1
        visible: delegateItem.selected
    }

    MouseArea {
        id: dragArea
        anchors.fill: parent
        enabled: delegateItem.selected && delegateItem.dragEnabled
        drag.target: delegateItem
        property point last
        onPressed: last = Qt.point(delegateItem.x, delegateItem.y)
        onPositionChanged: {
            if (!drag.active || !delegateItem.picture)
                return
            delegateItem.picture.position = Qt.vector2d(delegateItem.x, delegateItem.y)
            delegateItem.dragDist = Qt.vector2d(delegateItem.x - last.x, delegateItem.y - last.y)
            last = Qt.point(delegateItem.x, delegateItem.y)
            delegateItem.autoFit = false
        }
    }

    MouseArea {
        id: zoomArea
        anchors.fill: parent
        enabled: delegateItem.selected && delegateItem.zoomEnabled
        acceptedButtons: Qt.LeftButton
        property point last
        onPressed: last = mapToGlobal(mouse.x, mouse.y)
        onPositionChanged: {
            if (!delegateItem.picture)
                return
            var now = mapToGlobal(mouse.x, mouse.y)
            var dx = now.x - last.x
            var dy = now.y - last.y
            var step = Math.abs(dy) > Math.abs(dx) ? dy : dx
            last = now
            var newScale = delegateItem.picture.scale + step / 1000
            if (newScale >= 0.01 && newScale <= 30) {
                delegateItem.picture.scale = newScale
                delegateItem.zoomDelta = step / 1000
            }
        }
        onReleased: delegateItem.autoFit = false
    }
}
