import QtQuick 2.9
import Quickparts 1.0 as Vo

// The scene of a 3D view: frame and the client frame.
Vo.View {
    id: view3d
    objectName: "view3d"

    readonly property bool highlighted: uiStatus === Vo.ViewController.Hover || uiStatus === Vo.ViewController.Selected

    Rectangle {
        id: viewBorder
        objectName: "viewBorder"
        property real borderWidth: view3d.viewController ? view3d.viewController.borderThickness : 2
        anchors.fill: parent
        color: view3d.highlighted ? "#1f663e" : "#333333"
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        color: "#a5a8aa"
    }

    View3DClientFrame {
        id: clientFrame
        anchors.fill: parent
        anchors.margins: viewBorder.borderWidth
        viewController: view3d.viewController
        highlighted: view3d.highlighted
    }
}
