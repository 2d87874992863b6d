import QtQuick 2.9

// One information box over a view; rich text, so legends may be coloured.
Rectangle {
    id: box

    property var model: null
    readonly property bool blank: !model || model.text.trim() === ""

    // Colours arrive as the plug-ins wrote them, also without the number sign.
    function colorOf(text, fallback) {
        if (!text)
            return fallback
        if (/^[0-9a-fA-F]{6}([0-9a-fA-F]{2})?$/.test(text))
            return "#" + text
        return text
    }
    // A top edge below those of others (the title tab, corner boxes) that
    // reach under this box, so that it is not over their text.
    function topBelow(others) {
        var top = 10
        for (var i = 0; i < others.length; ++i) {
            var other = others[i]
            if (other.visible && !other.blank && other.x < x + width && other.x + other.width > x)
                top = Math.max(top, other.y + other.height + 4)
        }
        return top
    }

    // A text wider than the view wraps inside it rather than run off both ends.
    readonly property real widest: parent ? Math.max(40, parent.width - 20) : 100000

    visible: model ? model.visible : false
    width: Math.min(natural.implicitWidth + 20, widest)
    height: label.contentHeight + 20
    color: blank ? "transparent" : colorOf(model.backgroundColor, "transparent")
    border.color: blank ? "transparent" : colorOf(model.borderColor, "transparent")
    border.width: model ? model.borderWidth : 0

    // The text unwrapped, for the width it asks for.
    Text {
        id: natural
        visible: false
        text: label.text
        font: label.font
        textFormat: label.textFormat
    }

    Text {
        id: label
        objectName: "informationText"
        anchors.fill: parent
        anchors.leftMargin: 10
        wrapMode: Text.Wrap
        // Patient and image texts from outside: shown as text, never as markup.
        textFormat: Text.PlainText
        text: box.model ? box.model.text : ""
        color: box.model ? box.colorOf(box.model.color, "#ffff00") : "#ffff00"
        horizontalAlignment: box.model ? box.model.horizontalAlignment : Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        font.family: box.model ? box.model.fontFamily : "Monospace"
        font.pixelSize: box.model ? box.model.fontSize : 14
        font.bold: box.model ? box.model.textBold : false
        style: box.model ? box.model.textStyle : Text.Outline
        styleColor: box.model ? box.colorOf(box.model.textStyleColor, "black") : "black"
    }
}
