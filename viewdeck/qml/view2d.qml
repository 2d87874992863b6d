import QtQuick 2.9
import Quickparts 1.0 as Vo

// The scene of a 2D view: frame, placeholder and the client frame.
Vo.View {
    id: view2d
    objectName: "view2d"

    readonly property bool highlighted: uiStatus === Vo.ViewController.Hover || uiStatus === Vo.ViewController.Selected

    Rectangle {
        id: viewBorder
        objectName: "viewBorder"
        property real borderWidth: view2d.viewController ? view2d.viewController.borderThickness : 2
        anchors.fill: parent
        color: view2d.highlighted ? "#1f663e" : "#333333"
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        color: "#a5a8aa"
    }

    View2DClientFrame {
        id: clientFrame
        anchors.fill: parent
        anchors.margins: viewBorder.borderWidth
        viewController: view2d.viewController
        highlighted: view2d.highlighted
        focus: true
    }

    Keys.forwardTo: [clientFrame]
}
