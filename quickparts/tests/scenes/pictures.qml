import QtQuick 2.9
import Quickparts 1.0 as Vo

// The pictures of the controller's images model through the module's delegate.
Vo.View {
    id: view
    objectName: "picturesView"
    Rectangle { anchors.fill: parent; color: "black" }
    Vo.ImageRenderingItem {
        id: rendering
        objectName: "rendering"
        anchors.fill: parent
        model: view.viewController ? view.viewController.images : null
        Vo.SimpleImageDelegate {
            objectName: "delegate"
            dragEnabled: view.viewController ? view.viewController.dragEnabled : false
        }
    }
}
