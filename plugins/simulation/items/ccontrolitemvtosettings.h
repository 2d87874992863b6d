#pragma once
// The button that opens the soft-tissue settings dialog.

#include "cuifxcontrolpanelitem.h"

class CControlitemVTOSettings : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemVTOSettings(QWidget* parent = nullptr);

signals:
    void signalVTOSettings();
};
