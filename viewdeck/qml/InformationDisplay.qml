import QtQuick 2.9

// The strings of {"infoList": [...]} spread in one row across the view; when
// they do not fit in one row, they go on below one another.
Rectangle {
    id: display

    property var model: null
    property var strings: []

    function colorOf(text, fallback) {
        if (!text)
            return fallback
        if (/^[0-9a-fA-F]{6}([0-9a-fA-F]{2})?$/.test(text))
            return "#" + text
        return text
    }

    function readStrings() {
        var list = []
        if (model && model.text !== "") {
            try {
                var document = JSON.parse(model.text)
                if (document && Array.isArray(document.infoList))
                    list = document.infoList
            } catch (e) {
                // Not a list of lines: nothing is shown.
            }
        }
        strings = list
    }

    function spread() {
        var total = 0
        for (var i = 0; i < repeater.count; ++i) {
            var item = repeater.itemAt(i)
            if (item)
                total += item.width
        }
        // A hair short of the full spread, so that rounding never wraps the last one.
        var spread = (row.width - total) / Math.max(1, repeater.count - 1) - 0.01
        row.spacing = Math.max(minimumSpacing, spread)
    }

    readonly property int minimumSpacing: 20

    // Where the first drawn line of the strings that reach into the columns
    // from left to right begins, in this item; -1 when none does. Leading
    // blank lines leave room for what lies above them.
    function textTopWithin(left, right) {
        var top = -1
        for (var i = 0; i < repeater.count; ++i) {
            var item = repeater.itemAt(i)
            if (!item || item.lineCount === 0 || row.x + item.x >= right || row.x + item.x + item.width <= left)
                continue
            var lines = item.text.split("\n")
            var blank = 0
            while (blank < lines.length && lines[blank].trim() === "")
                ++blank
            if (blank === lines.length)
                continue
            var lineTop = row.y + item.y + blank * item.contentHeight / item.lineCount
            top = top < 0 ? lineTop : Math.min(top, lineTop)
        }
        return top
    }

    onModelChanged: readStrings()
    Component.onCompleted: readStrings()
    Connections {
        target: display.model
        function onTextChanged() { display.readStrings() }
    }

    visible: model ? model.visible : false
    height: row.height + 20
    color: strings.length === 0 ? "transparent" : colorOf(model.backgroundColor, "transparent")
    border.color: strings.length === 0 ? "transparent" : colorOf(model.borderColor, "transparent")
    border.width: model ? model.borderWidth : 0

    Flow {
        id: row
        x: 10
        y: 10
        width: display.width - 20
        onWidthChanged: display.spread()
        Repeater {
            id: repeater
            model: display.strings
            onItemAdded: display.spread()
            onItemRemoved: display.spread()
            Text {
                objectName: "informationListText"
                textFormat: Text.PlainText
                text: modelData
                onWidthChanged: display.spread()
                color: display.model ? display.colorOf(display.model.color, "#ffff00") : "#ffff00"
                font.family: display.model ? display.model.fontFamily : "Monospace"
                font.pixelSize: display.model ? display.model.fontSize : 16
                font.bold: display.model ? display.model.textBold : false
                style: display.model ? display.model.textStyle : Text.Outline
                styleColor: display.model ? display.colorOf(display.model.textStyleColor, "black") : "black"
            }
        }
    }
}
