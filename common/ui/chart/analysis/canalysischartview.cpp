/*
 * Connects an analysis chart's view to its manager, so that the view's mode reset signal calls
 * resetMode, and defines the page class, which only forwards to its base.
 */
#include "canalysischartpage.h"
#include "canalysischartview.h"

#include "cchartmanager.h"

CAnalysisChartView::CAnalysisChartView(CChartManager* manager, QWidget* parent)
    : CChartView(parent)
{
    setObjectName(QStringLiteral("analysisChartView"));
    if (manager)
        connect(this, &CChartView::signalModeResetRequested, manager, &CChartManager::resetMode, Qt::UniqueConnection);
}

CAnalysisChartView::~CAnalysisChartView() = default;

CAnalysisChartPage::CAnalysisChartPage(IChartContext* context, QObject* parent)
    : CChartPage(context, parent)
{
}

CAnalysisChartPage::~CAnalysisChartPage() = default;
