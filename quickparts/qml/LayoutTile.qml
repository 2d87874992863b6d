import QtQuick 2.9
import QtGraphicalEffects 1.0
import Quickparts 1.0 as Vo

// One tile: the scene of its controller, hover, focus and a drop area.
Rectangle {
    id: tileItem

    property Vo.Tile tile: null

    // A loaded view covers the whole tile: its fill would only cost a hidden
    // pass over the multisampled scene every frame.
    color: loader.item ? "transparent" : "gray"
    clip: true
    border.width: 1
    border.color: tile && tile.selected ? "teal" : Qt.rgba(0.4, 0.4, 0.4, 1)
    focus: true

    Binding { target: tileItem.tile; property: "selected"; value: tileItem.focus || tileItem.activeFocus; when: tileItem.tile !== null }
    Binding { target: tileItem.tile; property: "width"; value: tileItem.width; when: tileItem.tile !== null }
    Binding { target: tileItem.tile; property: "height"; value: tileItem.height; when: tileItem.tile !== null }

    Text {
        anchors.centerIn: parent
        visible: !loader.item
        text: "None"
        color: "darkGray"
        font.pointSize: 30
        font.bold: true
    }

    Keys.forwardTo: loader.item ? [loader.item] : []

    MouseArea {
        id: hoverArea
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton

        Binding { target: tileItem.tile; property: "hovered"; value: hoverArea.containsMouse; when: tileItem.tile !== null }

        FocusScope {
            anchors.fill: parent
            Loader {
                id: loader
                anchors.fill: parent
                focus: true
                source: tileItem.tile ? tileItem.tile.qmlFile : ""
                Binding {
                    target: loader.item
                    property: "viewController"
                    value: tileItem.tile ? tileItem.tile.controller : null
                    when: loader.item !== null
                }
            }
        }

        Desaturate {
            anchors.fill: parent
            source: loader
            desaturation: 1.0
            visible: loader.item !== null && !loader.item.enabled
        }
    }

    Vo.ObjectDropArea {
        id: dropArea
        anchors.fill: parent
        onContainsDragChanged: {
            if (containsDrag)
                acceptDragEvent = tileItem.tile ? tileItem.tile.acceptsViewController(draggingObj()) : false
            else
                acceptDragEvent = true
        }
        onObjectDropped: {
            if (hasDroppedObject && tileItem.tile && tileItem.tile.acceptsViewController(droppedObject)) {
                tileItem.tile.objectDropped(takeDroppedObject())
                tileItem.forceActiveFocus()
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onPressed: {
            tileItem.focus = true
            mouse.accepted = false
        }
    }
}
