import QtQuick 2.9
import Quickparts 1.0 as Vo

// A view filled with its controller's colour.
Vo.View {
    id: view
    objectName: "solidView"
    Rectangle {
        anchors.fill: parent
        color: view.viewController ? view.viewController.color : "black"
    }
}
