#include "canalysischartpage.h"
#include "canalysischartview.h"

CAnalysisChartView::CAnalysisChartView(CChartManager* manager, QWidget* parent)
    : CChartView(manager, parent)
{
    setObjectName(QStringLiteral("analysisChartView"));
}

CAnalysisChartView::~CAnalysisChartView() = default;

CAnalysisChartPage::CAnalysisChartPage(CChartManager* manager, QObject* parent)
    : CChartPage(manager, parent)
{
}

CAnalysisChartPage::~CAnalysisChartPage() = default;
