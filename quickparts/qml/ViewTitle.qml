import QtQuick 2.9

// The title bar of a view: 120 pixels wide, 200 for a long title.
Rectangle {
    id: titleBar

    property alias text: label

    height: 20
    width: label.contentWidth + label.anchors.leftMargin + label.anchors.rightMargin > 120 ? 200 : 120
    color: "yellow"
    border.color: "black"
    border.width: 1

    Text {
        id: label
        objectName: "titleText"
        anchors.fill: parent
        anchors.leftMargin: 5
        anchors.rightMargin: 5
        text: "Title"
        font.bold: true
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        elide: Text.ElideNone
    }
}
