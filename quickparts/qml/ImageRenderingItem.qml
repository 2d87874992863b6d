import QtQuick 2.9
import Quickparts 1.0 as Vo

// Repeats an image delegate over an images model and hands itself to the
// model, which registers its image provider with this item's engine.
Item {
    id: renderingItem

    property Vo.ImagesModel model: null
    default property Component delegate

    onModelChanged: if (model) model.setItem(renderingItem)

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: {
            var images = renderingItem.model
            if (!images || !images.selectedImage)
                return
            var selected = images.selectedImage
            if (wheel.modifiers & Qt.ControlModifier) {
                var sign = wheel.angleDelta.y > 0 ? 1 : (wheel.angleDelta.y < 0 ? -1 : 0)
                selected.scale = selected.scale * (1 + 0.01 * sign)
            } else if (wheel.angleDelta.y < 0) {
                images.selectedImage = images.nextVisibleImage(selected)
            } else {
                images.selectedImage = images.previousVisibleImage(selected)
            }
        }
    }

    Repeater {
        model: renderingItem.model
        delegate: renderingItem.delegate
    }
}
