import QtQuick 2.10
import QtQuick.Layouts 1.3
import Quickparts 1.0 as Vo

// The host widget's scene: the current layout's tiles, the reference lines
// drawn across them and the widget-wide toast. The grey between the tiles is
// the widget's clear colour: a fill under the tiles would cost a hidden pass
// over the multisampled scene every frame.
Item {
    id: root
    objectName: "viewHostRoot"

    Vo.Layout {
        id: layoutItem
        objectName: "layoutItem"
        layout: _currentLayout
    }

    // While reference lines are edited no press reaches the views.
    MouseArea {
        objectName: "refLinesMouseArea"
        z: refLines.z - 1
        anchors.fill: refLines
        acceptedButtons: Qt.AllButtons
        enabled: refLines.enabled
    }

    Vo.RefLineItem {
        id: refLines
        objectName: "refLinesItem"
        z: 10
        anchors.fill: layoutItem
        visible: false
        enabled: false
        gridLinesModel: Vo.GridLinesModel {}
        interactionMode: Vo.GridLinesItem.InteractionNone
        fov: 120
    }

    ToastPopup {
        id: toastPopup
        objectName: "toastPopup"
        z: 65553
        visible: false
    }
}
