import QtQuick 2.9

// A view's toast: shown when its model turns visible, hidden after its time-out.
// Plain text: markup in a message is shown as written.
Rectangle {
    id: toast

    property var model: null
    readonly property bool blank: !model || model.text.trim() === ""
    readonly property int position: model ? model.toastPos : 0

    function colorOf(text, fallback) {
        if (!text)
            return fallback
        if (/^[0-9a-fA-F]{6}([0-9a-fA-F]{2})?$/.test(text))
            return "#" + text
        return text
    }

    visible: false
    x: border.width
    width: parent ? parent.width - 2 * border.width : 0
    height: Math.max(40, label.contentHeight + 20)
    y: !parent ? 0 : (position === 1 ? 0 : (position === 2 ? (parent.height - height) / 2 : parent.height - height))
    color: blank ? "transparent" : (model ? colorOf(model.backgroundColor, "#66000000") : "#66000000")
    border.color: blank ? "transparent" : (model ? colorOf(model.borderColor, "#000000") : "#000000")
    border.width: model ? model.borderWidth : 1

    onVisibleChanged: if (visible) hideTimer.restart()

    Connections {
        target: toast.model
        function onVisibleChanged(visible) { if (visible) toast.visible = true }
    }

    Timer {
        id: hideTimer
        interval: toast.model ? toast.model.toastTimeout : 2000
        onTriggered: toast.visible = false
    }

    Text {
        id: label
        objectName: "toastText"
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
        text: toast.model ? toast.model.text : ""
        color: toast.model ? toast.colorOf(toast.model.color, "#ffffff") : "#ffffff"
        horizontalAlignment: toast.model ? toast.model.horizontalAlignment : Text.AlignLeft
        font.family: toast.model ? toast.model.fontFamily : "Monospace"
        font.pixelSize: toast.model ? toast.model.fontSize : 14
        font.bold: toast.model ? toast.model.textBold : false
        style: toast.model ? toast.model.textStyle : Text.Outline
        styleColor: toast.model ? toast.colorOf(toast.model.textStyleColor, "black") : "black"
    }
}
