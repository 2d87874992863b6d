#pragma once
// One button, "Analysis Chart": the tab opens the analysis chart window.

#include "cuifxcontrolpanelitem.h"

class CControlitemAnalysisChart : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemAnalysisChart(QWidget* parent = nullptr);
    ~CControlitemAnalysisChart() override;

signals:
    void signalAnalysisChart();
};
