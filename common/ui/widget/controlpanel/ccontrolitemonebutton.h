#pragma once
// The frame of the one-button control items: an outer grid holding
// "wdgControlPanelitem" with the button.

#include "cuifxcontrolpanelitem.h"

class QPushButton;

class CControlitemOneButton : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    QPushButton* button() const { return m_pButton; }

protected:
    CControlitemOneButton(QWidget* parent, const char* objectName, int width, int height, const char* buttonName,
                          int buttonHeight, const char* text);

    QPushButton* m_pButton = nullptr;
};
