#pragma once
// The "SIMULATION" buttons: 3D photo, morphing and comparing.

#include "cuifxcontrolpanelitem.h"

class CControlitemSimulationFunction : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemSimulationFunction(QWidget* parent = nullptr);

signals:
    void signalCreate3DPhoto();
    void signalMorphing();
    void signalComparing();
};
