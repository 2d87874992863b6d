#pragma once
// One page of an analysis chart.

#include "cchartpage.h"

class CAnalysisChartPage : public CChartPage
{
    Q_OBJECT
public:
    CAnalysisChartPage(IChartContext* context, QObject* parent);
    ~CAnalysisChartPage() override;
};
