import QtQuick 2.9
import Quickparts 1.0 as Vo

// The tiles of a layout model, each placed by its normalised edges.
Item {
    id: layoutItem

    property Vo.LayoutModel layout: null

    anchors.fill: parent

    Repeater {
        model: layoutItem.layout
        delegate: Vo.LayoutTile {
            tile: model.layout
            x: tile ? tile.leftNorm * layoutItem.width : 0
            y: tile ? tile.topNorm * layoutItem.height : 0
            width: tile ? tile.rightNorm * layoutItem.width - x : 0
            height: tile ? tile.bottomNorm * layoutItem.height - y : 0
        }
    }
}
