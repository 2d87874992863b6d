#pragma once
// The "2D"/"3D" choice at the right of the morphing and comparing dialogs'
// tool-bar row: "wdgDialogToolbar", 44 pixels high, at most 300 wide, with
// "rdo<dialog>2D" (checked) and "rdo<dialog>3D".

class CUIFXDialogBase;
class QDialogButtonBox;
class QGridLayout;
class QRadioButton;
class QString;
class QWidget;

namespace kalvora {

struct SDimensionChoice
{
    QWidget* widget = nullptr;
    QRadioButton* radio2D = nullptr;
    QRadioButton* radio3D = nullptr;
};

// dialogName: "Morphing" or "Comparing".
SDimensionChoice makeDimensionChoice(QWidget* parent, const QString& dialogName);

// An area of the dialogs: "wdg<dialog><part>" holding the grid "grl<dialog><part>",
// without margins or spacing.
struct SGridArea
{
    QWidget* widget = nullptr;
    QGridLayout* grid = nullptr;
};
// The tool bar's area ("Toolbar"), 44 pixels high.
SGridArea makeToolBarArea(QWidget* parent, const QString& dialogName);
// The view's area ("View").
SGridArea makeViewArea(QWidget* parent, const QString& dialogName);

// The dialogs' "buttonBox": one centred Close button, 46 pixels high, that
// ends the dialog.
QDialogButtonBox* makeCloseButtonBox(CUIFXDialogBase* dialog);

} // namespace kalvora
