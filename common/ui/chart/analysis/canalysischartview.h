#pragma once
// The view of an analysis chart.

#include "cchartview.h"

class CAnalysisChartView : public CChartView
{
    Q_OBJECT
public:
    CAnalysisChartView(CChartManager* manager, QWidget* parent = nullptr);
    ~CAnalysisChartView() override;
};
