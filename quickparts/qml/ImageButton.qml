import QtQuick 2.9

// A picture button of the module: normal, over and pressed pictures.
Image {
    id: button

    property string base: ""
    property string pressedSuffix: "pressed"
    property bool hovered: area.containsMouse
    signal clicked()

    source: base + (area.pressed ? pressedSuffix : (area.containsMouse ? "over" : "normal")) + ".png"

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: button.enabled
        onClicked: button.clicked()
    }
}
