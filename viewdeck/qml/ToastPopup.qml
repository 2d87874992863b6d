import QtQuick 2.9

// A toast: shown when its model turns visible (or, without a model, when the
// host widget shows it), hidden after its time-out. Plain text: markup in a
// message is shown as written. Without a model the "...Prop" properties apply.
Rectangle {
    id: toast

    property var model: null
    property int positionProp: 0
    property string textProp: ""
    property int timeoutProp: 2000
    property string textFamilyProp: "Monospace"
    property int textPixelSizeProp: 14
    property bool textBoldProp: false
    property string textColorProp: "#ffffff"
    property int horizontalAlignProp: Text.AlignLeft
    property int textStyleProp: Text.Outline
    property string textStyleColorProp: "black"
    property string bgColor: "#66000000"
    property string borderColor: "#000000"
    property int borderWidthPop: 1

    readonly property string shownText: model ? model.text : textProp
    readonly property bool blank: shownText.trim() === ""
    readonly property int position: model ? model.toastPos : positionProp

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
    color: blank ? "transparent" : colorOf(model ? model.backgroundColor : bgColor, "#66000000")
    border.color: blank ? "transparent" : colorOf(model ? model.borderColor : borderColor, "#000000")
    border.width: model ? model.borderWidth : borderWidthPop

    onVisibleChanged: if (visible) hideTimer.restart()

    Connections {
        target: toast.model
        function onVisibleChanged(visible) { if (visible) toast.visible = true }
    }

    Timer {
        id: hideTimer
        interval: toast.model ? toast.model.toastTimeout : toast.timeoutProp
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
        text: toast.shownText
        color: toast.colorOf(toast.model ? toast.model.color : toast.textColorProp, "#ffffff")
        horizontalAlignment: toast.model ? toast.model.horizontalAlignment : toast.horizontalAlignProp
        font.family: toast.model ? toast.model.fontFamily : toast.textFamilyProp
        font.pixelSize: toast.model ? toast.model.fontSize : toast.textPixelSizeProp
        font.bold: toast.model ? toast.model.textBold : toast.textBoldProp
        style: toast.model ? toast.model.textStyle : toast.textStyleProp
        styleColor: toast.colorOf(toast.model ? toast.model.textStyleColor : toast.textStyleColorProp, "black")
    }
}
