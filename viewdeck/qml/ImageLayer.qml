import QtQuick 2.9
import Quickparts 1.0 as Vo

// One picture of a 2D view: the filtered picture, mirrored, then scaled and
// turned about its centre at its position, with its frame, overlays and rubber band.
Item {
    id: layer

    readonly property var picture: model.image
    readonly property var renderer: parent
    readonly property var viewController: renderer ? renderer.viewController : null
    readonly property var frame: renderer ? renderer.frame : null
    readonly property bool selected: renderer && renderer.model ? renderer.model.selectedImage === picture : false

    width: imageItem.width
    height: imageItem.height
    // The selected picture rises above the others of its stack level only.
    z: (picture ? picture.stackLevel * 4 : 0) + imageItem.z

    function publishSelection() { if (selected && frame) frame.selectedImage = imageItem }
    onSelectedChanged: publishSelection()
    Component.onCompleted: publishSelection()

    // Where this picture lies in the selected picture's pixel frame.
    function mappedRegion() {
        var s = frame ? frame.selectedImage : null
        if (!s || !viewController)
            return
        function corners(item) {
            var cx = item.x + item.width / 2
            var cy = item.y + item.height / 2
            var w = item.width * item.scale
            var h = item.height * item.scale
            var a = item.rotation * Math.PI / 180
            var raw = [[cx - w / 2, cy - h / 2], [cx + w / 2, cy - h / 2], [cx + w / 2, cy + h / 2], [cx - w / 2, cy + h / 2]]
            return raw.map(function (p) {
                return [Math.cos(a) * (p[0] - cx) - Math.sin(a) * (p[1] - cy) + cx,
                        Math.sin(a) * (p[0] - cx) + Math.cos(a) * (p[1] - cy) + cy]
            })
        }
        function distance(p, a, b) {
            var dx = b[0] - a[0]
            var dy = b[1] - a[1]
            return Math.abs(dx * (p[1] - a[1]) - dy * (p[0] - a[0])) / Math.sqrt(dx * dx + dy * dy)
        }
        var b = corners(imageItem)
        var sc = corners(s)
        var bw = imageItem.width * imageItem.scale
        var bh = imageItem.height * imageItem.scale
        var minX = Infinity
        var minY = Infinity
        for (var i = 0; i < 4; ++i) {
            var p = sc[i]
            var top = distance(p, b[0], b[1])
            var bottom = distance(p, b[3], b[2])
            var y = Math.abs(bottom - top - bh) < 5 ? -top : top
            var left = distance(p, b[0], b[3])
            var right = distance(p, b[1], b[2])
            var x = Math.abs(right - left - bw) < 5 ? -left : left
            minX = Math.min(minX, x)
            minY = Math.min(minY, y)
        }
        viewController.setImageMappedRegion(-minX / s.scale, -minY / s.scale, bw / s.scale, bh / s.scale)
    }

    Connections {
        target: layer.viewController
        function onMappingFromImageChanged(image) { if (image === layer.picture) layer.frame.mappingFromImage = warp }
        function onMappingToImageChanged(image) { if (image === layer.picture) layer.frame.mappingToImage = warp }
        function onMappedImageChanged(image) { if (image === layer.picture) layer.mappedRegion() }
    }

    // The filtered picture, drawn only through the warp above it.
    Vo.ImageFilters {
        id: filters
        objectName: "imageFilters"
        visible: false
        source: sourceImage
        imageSize: Qt.vector2d(sourceImage.sourceSize.width, sourceImage.sourceSize.height)
        brightness: layer.picture ? layer.picture.brightness : 0
        contrast: layer.picture ? layer.picture.contrast : 1
        sharpening: layer.picture ? layer.picture.sharpening : 0
        sharpenKind: layer.picture ? layer.picture.sharpenKind : 0
        inverse: layer.picture ? layer.picture.inverse : false
        sepia: layer.picture ? layer.picture.sepia : false

        Image {
            id: sourceImage
            visible: false
            cache: false
            asynchronous: false
            source: layer.picture ? layer.picture.source : ""
        }
    }

    // Scaled and turned about its centre at its position; the warp inside it
    // mirrors first (Qt Quick applies an item's transform list after its own
    // scale and rotation).
    Item {
        id: imageItem
        objectName: "imageItem"
        x: layer.picture ? layer.picture.position.x : 0
        y: layer.picture ? layer.picture.position.y : 0
        width: sourceImage.sourceSize.width
        height: sourceImage.sourceSize.height
        visible: layer.picture ? layer.picture.visible : false
        opacity: layer.picture ? layer.picture.opacity : 1
        scale: layer.picture ? layer.picture.scale : 1
        rotation: layer.picture ? layer.picture.rotation + layer.picture.cropRotation : 0
        z: layer.selected ? 3 : 1

        Vo.FaceWarp {
            id: warp
            objectName: "faceWarp"
            anchors.fill: parent
            source: filters
            originalKeypoints: layer.picture ? layer.picture.originalKeypoints : []
            keypoints: layer.picture ? layer.picture.keypoints : []
            warpFactor: 1.0
            transform: Scale {
                origin.x: warp.width / 2
                origin.y: warp.height / 2
                xScale: layer.picture && layer.picture.mirroredHorizontally ? -1 : 1
                yScale: layer.picture && layer.picture.mirroredVertically ? -1 : 1
            }
        }

        Rectangle {
            objectName: "highlightFrame"
            anchors.fill: parent
            color: "transparent"
            visible: layer.picture !== null && (layer.picture.highlight || layer.selected)
            border.width: layer.picture && layer.picture.highlight ? 5 : 1
            border.color: layer.picture && layer.picture.highlight ? "#ffffff00" : "gray"
        }
    }

    Vo.OverlayItem {
        id: overlayItem
        objectName: "overlayItem"
        x: imageItem.x
        y: imageItem.y
        width: imageItem.width
        height: imageItem.height
        scale: imageItem.scale
        rotation: imageItem.rotation
        visible: imageItem.visible
        z: 5
        transform: Scale {
            origin.x: overlayItem.width / 2
            origin.y: overlayItem.height / 2
            xScale: layer.picture && layer.picture.mirroredHorizontally ? -1 : 1
            yScale: layer.picture && layer.picture.mirroredVertically ? -1 : 1
        }
        Component.onCompleted: {
            if (layer.viewController && layer.picture)
                layer.viewController.loadOverlays(layer.picture, overlayItem)
            itemComponentCompleted()
        }
        onOverlaysChanged: if (layer.viewController && layer.picture) layer.viewController.updateOverlays(layer.picture, overlayItem)
    }

    Rubberband {
        objectName: "rubberband"
        x: imageItem.x
        y: imageItem.y
        width: imageItem.width
        height: imageItem.height
        scale: imageItem.scale
        z: 6
        enabled: layer.viewController ? layer.viewController.rubberbandEnabled : false
        onRegionSelected: layer.viewController.setRubberbandRegion(x, y, width, height)
    }
}
