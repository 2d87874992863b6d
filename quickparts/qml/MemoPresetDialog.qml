import QtQuick 2.9
import QtQuick.Controls 2.2

// The preset wordings of a memo, one item each; choosing one hands its text on.
Menu {
    id: menu
    modal: true
    property var defaultEntries: []
    signal memoTextChosen(string text)

    Instantiator {
        model: menu.defaultEntries
        delegate: MenuItem {
            objectName: "memoPresetItem"
            text: modelData
            Rectangle {
                anchors.top: parent.top
                width: parent.width
                height: 1
                color: "black"
            }
            onTriggered: menu.memoTextChosen(text)
        }
        onObjectAdded: menu.insertItem(index, object)
        onObjectRemoved: menu.removeItem(object)
    }
}
