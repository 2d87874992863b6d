#pragma once
// An analysis chart template: the shared chart description plus the modality
// it is made for and the page content with its labels and canvases.

#include "cpatientchartinfo.h"

namespace kalvora {

class CAnalysisChartInfo : public CPatientChartInfo
{
public:
    QString getModality() const { return m_modality; }
    void setModality(const QString& value) { m_modality = value; }
    SChartPageContent* getPageContent() { return &m_pageContent; }
    const SChartPageContent* getPageContent() const { return &m_pageContent; }

private:
    QString m_modality;
    SChartPageContent m_pageContent;
};

} // namespace kalvora
