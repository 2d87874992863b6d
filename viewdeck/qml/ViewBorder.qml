import QtQuick 2.9

// A view's border over the whole view: a ring of at most 2 pixels in the
// frame colour, and light grey between it and the client frame when the
// border is wider. Only what shows is drawn: a fill hidden under the client
// frame would still cost a pass over the multisampled view every frame.
Item {
    id: viewBorder

    property real borderWidth: 2
    property bool highlighted: false

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: Math.min(viewBorder.borderWidth, 2)
        border.color: viewBorder.highlighted ? "#1f663e" : "#333333"
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        color: "#a5a8aa"
        visible: viewBorder.borderWidth > 2
    }
}
