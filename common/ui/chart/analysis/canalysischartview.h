#pragma once
// The view of an analysis chart: a double click returns its manager to normal mode.

#include "cchartview.h"

class CChartManager;

class CAnalysisChartView : public CChartView
{
    Q_OBJECT
public:
    CAnalysisChartView(CChartManager* manager, QWidget* parent = nullptr);
    ~CAnalysisChartView() override;
};
