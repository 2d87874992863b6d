import QtQuick 2.9
import Quickparts 1.0 as Vo

// The scene of a video view: frame and the client frame.
Vo.View {
    id: viewVideo
    objectName: "viewVideo"

    readonly property bool highlighted: uiStatus === Vo.ViewController.Hover || uiStatus === Vo.ViewController.Selected

    Rectangle {
        id: viewBorder
        objectName: "viewBorder"
        property real borderWidth: viewVideo.viewController ? viewVideo.viewController.borderThickness : 2
        anchors.fill: parent
        color: viewVideo.highlighted ? "#1f663e" : "#333333"
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        color: "#a5a8aa"
    }

    ViewVideoClientFrame {
        id: clientFrame
        anchors.fill: parent
        anchors.margins: viewBorder.borderWidth
        viewController: viewVideo.viewController
        highlighted: viewVideo.highlighted
    }
}
