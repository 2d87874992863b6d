import QtQuick 2.9
import Quickparts 1.0 as Vo

// The scene of a 2D view: frame, placeholder and the client frame.
Vo.View {
    id: view2d
    objectName: "view2d"

    readonly property bool highlighted: uiStatus === Vo.ViewController.Hover || uiStatus === Vo.ViewController.Selected

    ViewBorder {
        id: viewBorder
        objectName: "viewBorder"
        borderWidth: view2d.viewController ? view2d.viewController.borderThickness : 2
        highlighted: view2d.highlighted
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
