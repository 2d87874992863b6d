#pragma once
// The presentation view's tool bar: Pin, Common and Pointer bars stacked,
// made by the subclass; the presentation view handles their items.

#include "cuifxtoolbarex.h"

#include <QWidget>

class CUIFXToolBar;

class CPresentationToolBar : public QWidget
{
    Q_OBJECT
public:
    CPresentationToolBar(CUIFXToolBarEx::IEventHandler* pHandler, QWidget* parent);

    virtual bool isAnyToolActive() { return false; }
    virtual bool isPinned() { return false; }
    virtual void setLengthEnabled(bool bEnabled) { Q_UNUSED(bEnabled) }
    virtual void createControls();

    // Unchecks the checked items of the Pin and Common bars (each change reported), Length enabled.
    void resetTools();
    void resetCommonTools();
    bool isLengthChecked() const;
    void cancelLength();

    CUIFXToolBar* pinToolBar() const { return m_pPinToolBar; }
    CUIFXToolBar* commonToolBar() const { return m_pCommonToolBar; }
    CUIFXToolBar* pointerToolBar() const { return m_pPointerToolBar; }

protected:
    virtual void createCommonToolBar() {}
    virtual void createPinToolBar() {}
    virtual void createPointerToolBar() {}

    CUIFXToolBar* m_pPinToolBar = nullptr;
    CUIFXToolBar* m_pCommonToolBar = nullptr;
    CUIFXToolBar* m_pPointerToolBar = nullptr;
    CUIFXToolBarEx::IEventHandler* m_pHandler = nullptr;
};
