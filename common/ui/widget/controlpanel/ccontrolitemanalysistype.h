#pragma once
// The kinds of analysis chart: "Lateral Analysis" (0), "PA Analysis" (1) and
// "Model Analysis" (3); nothing is current at first.

#include "cuifxcontrolpanelitem.h"

class QComboBox;

class CControlitemAnalysisType : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemAnalysisType(QWidget* parent = nullptr);
    ~CControlitemAnalysisType() override;

    // No change for a type the combo does not offer.
    void selectAnalysisType(int nType);

signals:
    void signalAnalysisTypeChanged(int nAnalysisType);

protected slots:
    void slotIndexChanged(int nIndex);

private:
    QComboBox* m_pCmbType = nullptr;
};
