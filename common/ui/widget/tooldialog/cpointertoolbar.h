#pragma once
// The tool bars of the pointer and reference-line tool dialogs.

#include "cuifxtoolbarcontainer.h"
#include "uifxtypes.h"

#include <QPointer>

class CColorButton;
class QComboBox;

// Pointer, Eraser, the thickness combo, the colour button, Capture View Frame,
// Reset Pointer and Exit; thickness and colour start from the shared pointer
// settings.
class CPointerToolBar : public CUIFXToolBarContainer
{
    Q_OBJECT
public:
    class IEventHandler : public CUIFXToolBarEx::IEventHandler
    {
    };

    enum EButton { ePointer = 0, eEraser = 1, eCaptureViewFrame = 2, eResetPointer = 3, eExit = 4 };

    CPointerToolBar(CUIFXToolBarEx::IEventHandler* pHandler, QWidget* parent, int nToolBarIds);

    CUIFXToolBarEx* createToolBar(int nToolBarId) override;
    void getToolBarIds(std::vector<int>& ids) override { ids = {1}; }
    int firstToolBarId() override { return 1; }
    int lastToolBarId() override { return 0; }
    int mainToolBarId() override { return 0; }

    void loadPointerSettings();
    // "#rrggbb".
    QString getPointerColor() const;
    // Pixels; 0 when the current entry carries no number.
    int getPointerThickness() const;

    QComboBox* thicknessCombo() const;
    CColorButton* colorButton() const;

signals:
    void signalPointerThicknessChanged(VINT nThicknessInPixel);
    void signalPointerColorChanged(QString strColor);

public slots:
    void slotCmbPointerThicknessIndexChanged(int nIndex);
    void slotPointerColorChanged();

private:
    QPointer<QComboBox> m_pCmbThickness;
    QPointer<CColorButton> m_pBtnColor;
};

// Horizontal Line, Vertical Line, Line Hide, Eraser and Delete All.
class CReferenceLineToolBar : public CUIFXToolBarContainer
{
    Q_OBJECT
public:
    class IEventHandler : public CUIFXToolBarEx::IEventHandler
    {
    };

    enum EButton { eHorizontalLine = 0, eVerticalLine = 1, eLineHide = 2, eEraser = 3, eDeleteAll = 4 };

    CReferenceLineToolBar(CUIFXToolBarEx::IEventHandler* pHandler, QWidget* parent, int nToolBarIds);

    CUIFXToolBarEx* createToolBar(int nToolBarId) override;
    void getToolBarIds(std::vector<int>& ids) override { ids = {1}; }
    int firstToolBarId() override { return 1; }
    int lastToolBarId() override { return 0; }
    int mainToolBarId() override { return 0; }
};
