import QtQuick 2.10
import QtQuick.Layouts 1.3
import Quickparts 1.0 as Vo

// The host widget's scene: the current layout's tiles and the widget-wide toast.
Rectangle {
    id: root
    objectName: "viewHostRoot"
    color: Qt.rgba(0.3, 0.3, 0.3, 1)

    Vo.Layout {
        id: layoutItem
        objectName: "layoutItem"
        layout: _currentLayout
    }

    ToastPopup {
        id: toastPopup
        objectName: "toastPopup"
        z: 65553
        visible: false
    }
}
