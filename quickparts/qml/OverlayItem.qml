import QtQuick 2.9
import Quickparts 1.0

// The overlay host with its labels: each label is drawn upright, unmirrored
// and at screen size, centred on its position, and writes back its box.
OverlayBaseItem {
    id: root
    focus: true
    property real scaleVal: scale
    pixelScale: 1.0 / scaleVal
    Keys.onDeletePressed: removeSelectedOverlay()

    ScaleRotationTracker { id: tracker }

    // The labels' plates, under all the labels.
    Item { id: plates }

    Repeater {
        model: root.labels
        // A label taken away leaves the scene at once, its delegate later
        // (not before a dialog open meanwhile has closed): so does its plate.
        onItemRemoved: item.plateHolder.visible = false
        delegate: Item {
            id: box
            objectName: "overlayLabel"
            property var lbl: model.label
            property Item content: loader.item
            property real firstWidth: content ? content.firstWidth : 0
            property real firstHeight: content ? content.firstHeight : 0
            // Keeps the first line centred when the second shows.
            property real shiftX: content && content.secondShown ? (content.width - firstWidth) / 2 / root.scaleVal : 0
            property real shiftY: content && content.secondShown ? (content.height - firstHeight) / 2 / root.scaleVal : 0
            visible: lbl.visible
            width: ((content ? content.width : 0) + lbl.borderWidth) / root.scaleVal
            height: ((content ? content.height : 0) + lbl.borderWidth) / root.scaleVal
            x: lbl.positionX - width / 2 + shiftX
            y: lbl.positionY - height / 2 + shiftY
            rotation: -tracker.globalRotation

            // The label takes the box's rectangle and turn whenever it moves
            // or changes size.
            Component.onCompleted: lbl.followBox(box)

            // A text field pins its box while it grows, which ends the box's
            // binding to the position: moves of the label still reach it.
            Connections {
                target: box.lbl
                enabled: box.lbl.editable
                function onPositionChanged() {
                    box.x = box.lbl.positionX - box.width / 2 + box.shiftX
                    box.y = box.lbl.positionY - box.height / 2 + box.shiftY
                }
            }

            // 1 when the box runs left to right (top to bottom) on screen.
            function direction(horizontal) {
                var a = box.mapToGlobal(0, 0)
                var b = box.mapToGlobal(1, 1)
                return horizontal ? (b.x > a.x ? 1 : -1) : (b.y > a.y ? 1 : -1)
            }

            Rectangle {
                anchors.fill: parent
                visible: lbl.fillColor.a > 0 || lbl.borderColor.a > 0
                color: lbl.fillColor
                border.color: lbl.borderColor
                border.width: lbl.borderWidth / root.scaleVal
            }

            // The text at screen size, upright and unmirrored.
            component Upright: Item {
                width: loader.width
                height: loader.height
                scale: 1.0 / root.scaleVal
                transformOrigin: Item.TopLeft
                transform: Scale {
                    origin.x: loader.width / 2
                    origin.y: loader.height / 2
                    xScale: { tracker.globalRotation; tracker.globalScale; return box.direction(true) }
                    yScale: { tracker.globalRotation; tracker.globalScale; return box.direction(false) }
                }
            }

            // A value text's plate: its glyphs and a little room, inside the
            // paddings, so that the box the layout keeps apart is not changed.
            // It hides the figures under the text; the landmark marks are
            // drawn above it. It lies with the other plates, under every
            // label: the scene then draws all plates in one go and the texts
            // in another, not a plate and a text by turns.
            property Item plateHolder: Item {
                parent: plates
                x: box.x
                y: box.y
                width: box.width
                height: box.height
                rotation: box.rotation
                visible: box.visible
                Upright {
                    Rectangle {
                        objectName: "labelPlate"
                        property var lbl: box.lbl
                        visible: lbl.backed && !lbl.editable && loader.item !== null && lbl.text !== ""
                        x: 4
                        y: 5
                        width: Math.max(0, loader.width - 8)
                        height: Math.max(0, loader.height - (box.content && box.content.secondShown ? 5 : 10))
                        antialiasing: false
                        color: lbl.backingColor
                    }
                }
            }

            Upright {
                Loader {
                    id: loader
                    Component.onCompleted: sourceComponent = lbl.editable ? editComponent : textComponent
                }
            }

            Component {
                id: textComponent
                // Laid out by bindings rather than a Column: its size is
                // known as soon as a text changes, whereas a positioner sizes
                // itself only when the frame is polished, and the layout that
                // follows from the new size then asks for a second frame.
                // The texts stand at screen size, so native glyphs draw them
                // sharp, and all the labels' texts of a colour in one draw. A
                // print's scene is scaled up as a whole: there the glyphs are
                // drawn at its resolution, not as screen glyphs enlarged.
                Item {
                    property real firstWidth: first.width
                    property real firstHeight: first.height
                    property bool secondShown: second.visible
                    width: secondShown ? Math.max(first.width, second.width) : first.width
                    height: secondShown ? first.height - 3 + second.height : first.height
                    Text {
                        id: first
                        objectName: "labelText"
                        textFormat: Text.PlainText
                        renderType: typeof printedScene !== "undefined" ? Text.QtRendering : Text.NativeRendering
                        leftPadding: 8; rightPadding: 8; topPadding: 7
                        bottomPadding: second.visible ? 0 : 7
                        text: lbl.text
                        color: lbl.color
                        font.pixelSize: lbl.fontSize
                        font.bold: lbl.bold
                        enabled: !lbl.readOnly
                        focus: !lbl.readOnly
                        style: lbl.textStyle
                        styleColor: lbl.textStyleColor
                    }
                    Text {
                        id: second
                        objectName: "labelName"
                        y: first.height - 3
                        textFormat: Text.PlainText
                        renderType: typeof printedScene !== "undefined" ? Text.QtRendering : Text.NativeRendering
                        leftPadding: 8; rightPadding: 8; topPadding: 0; bottomPadding: 0
                        text: lbl.name
                        visible: lbl.nameEnable && lbl.name !== "" && lbl.text !== "" && lbl.name !== "PatientInfoOverlay"
                        color: lbl.color
                        font.pixelSize: lbl.fontSize
                        font.bold: lbl.bold
                        style: lbl.textStyle
                        styleColor: lbl.textStyleColor
                    }
                }
            }

            Component {
                id: editComponent
                TextEdit {
                    property real firstWidth: width
                    property real firstHeight: height
                    property bool secondShown: false
                    textFormat: TextEdit.PlainText
                    leftPadding: 8; rightPadding: 8; topPadding: 7; bottomPadding: 7
                    text: lbl.text
                    color: lbl.color
                    font.pixelSize: lbl.fontSize
                    readOnly: lbl.readOnly
                    enabled: !lbl.readOnly
                    focus: !lbl.readOnly
                    onActiveFocusChanged: if (activeFocus) moveCursorSelection(0, TextEdit.SelectWords)
                    onFocusChanged: if (focus) forceActiveFocus()
                    onWidthChanged: if (enabled) { box.x = lbl.screenRect.x; box.y = lbl.screenRect.y }
                    onHeightChanged: if (enabled) { box.x = lbl.screenRect.x; box.y = lbl.screenRect.y }
                    onTextChanged: if (text !== lbl.text) lbl.setText(text)
                    MouseArea {
                        anchors.fill: parent
                        enabled: parent.enabled
                        acceptedButtons: Qt.RightButton
                        onClicked: root.requestShowMemoPreset(box.x + mouse.x / root.scaleVal, box.y + mouse.y / root.scaleVal)
                    }
                }
            }
        }
    }
}
