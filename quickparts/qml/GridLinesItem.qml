import QtQuick 2.0
import Quickparts 1.0

// Grid item with lines every gridSize pixels outward from the centre; no
// lines while gridSize is 0 or less.
GridLinesItemImpl {
    id: root

    FixedWidthLinesModel {
        id: fixedWidthModel
        side: root.gridSize
        size: Qt.size(root.width, root.height)
    }

    gridLinesModel: root.gridSize > 0 ? fixedWidthModel : null
}
