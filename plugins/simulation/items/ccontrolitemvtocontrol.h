#pragma once
// The choice between the movement panel and the analysis result panel.

#include "cuifxcontrolpanelitem.h"

class QRadioButton;

class CControlitemVTOControl : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemVTOControl(QWidget* parent = nullptr);
    ~CControlitemVTOControl() override;

signals:
    void signalLandmarkMovement();
    void signalAnalysisResult();

public slots:
    void slotLandmarkMovement(bool checked);
    void slotAnalysisResult(bool checked);

private:
    QRadioButton* m_pRdoLandmarkMovement = nullptr;
    QRadioButton* m_pRdoAnalysisResult = nullptr;
};
