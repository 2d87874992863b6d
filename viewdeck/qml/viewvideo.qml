import QtQuick 2.9
import Quickparts 1.0 as Vo

// The scene of a video view: frame and the client frame.
Vo.View {
    id: viewVideo
    objectName: "viewVideo"

    readonly property bool highlighted: uiStatus === Vo.ViewController.Hover || uiStatus === Vo.ViewController.Selected

    ViewBorder {
        id: viewBorder
        objectName: "viewBorder"
        borderWidth: viewVideo.viewController ? viewVideo.viewController.borderThickness : 2
        highlighted: viewVideo.highlighted
    }

    ViewVideoClientFrame {
        id: clientFrame
        anchors.fill: parent
        anchors.margins: viewBorder.borderWidth
        viewController: viewVideo.viewController
        highlighted: viewVideo.highlighted
    }
}
