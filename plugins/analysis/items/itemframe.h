#pragma once
// The frame of the analysis tab's control items.

class QGridLayout;
class QWidget;

namespace analysisitems {

// The item `width` pixels wide (at first `height` high; with fixedWidth
// false only at first) holding the "wdgControlPanelitem" panel; the panel's
// grid ("gridLayout_2", 8 apart, margins 10 and 8) takes the item's widgets,
// the panel is its parent widget.
QGridLayout* buildItemFrame(QWidget* item, const char* objectName, int width, int height,
                            bool fixedWidth = true);

} // namespace analysisitems
