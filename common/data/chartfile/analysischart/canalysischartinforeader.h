#pragma once
// Reader of analysis chart templates: the shared chart file plus the modality
// and the page content's labels and named canvases.

#include "canalysischartinfo.h"
#include "cchartfileinforeader.h"

namespace kalvora {

class CAnalysisChartReader : public CPatientChartReader
{
public:
    explicit CAnalysisChartReader(CAnalysisChartInfo* pInfo);

protected:
    void readPageContent() override;
    void readChartAttributes() override;
    SChartCanvasRecord readCanvas();

    CAnalysisChartInfo* m_pAnalysisChartInfo = nullptr;
};

} // namespace kalvora
