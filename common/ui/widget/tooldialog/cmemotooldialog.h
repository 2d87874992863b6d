#pragma once
// "Memo Property": font size, text colour, background colour and opacity of a
// memo overlay; the edited style is handed back when OK is clicked.

#include "cuifxdialogbase.h"
#include "records/soverlaystyleinfo.h"

class CColorButton;
class QAbstractButton;
class QComboBox;
class QDialogButtonBox;

class CMemoToolDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    CMemoToolDialog(const viewdeck::SOverlayStyleInfo& overlayStyleInfo, QWidget* parent = nullptr);

    QComboBox* fontSizeCombo() const { return m_pCmbFontSize; }
    QComboBox* opacityCombo() const { return m_pCmbBackOpacity; }
    CColorButton* textColorButton() const { return m_pBtnTextColor; }
    CColorButton* backColorButton() const { return m_pBtnBackColor; }
    QDialogButtonBox* buttonBox() const { return m_pButtonBox; }

signals:
    void signalEditMemoPropertyDone(viewdeck::SOverlayStyleInfo overlayStyleInfo);

public slots:
    void slotClickedButtonBox(QAbstractButton* button);

private:
    viewdeck::SOverlayStyleInfo m_style;
    QComboBox* m_pCmbFontSize = nullptr;
    QComboBox* m_pCmbBackOpacity = nullptr;
    CColorButton* m_pBtnTextColor = nullptr;
    CColorButton* m_pBtnBackColor = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
