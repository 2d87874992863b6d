#pragma once
// Writer of a history chart file: the common outer part with the root
// "HistoryChart", and the pages of the questionnaire as one "PageContent"
// whose pages are separated by "PageBreak".

#include "cchartfileinfowriter.h"
#include "cpatientchartdocuments.h"

namespace kalvora {

class CHistoryInfoWriter : public CPatientChartWriter
{
public:
    explicit CHistoryInfoWriter(CHistoryInfo* pInfo);
    ~CHistoryInfoWriter() override;

protected:
    void writePageContent() override;

    void writePage(const SHistoryPage* pCPage);
    void writeBlock(const SHistoryBlock* pCBlock);
    void writeLine(const SHistoryLine* pCLine);
    void writeAnnoFreeDraw(const SAnnoPath* pCFreeDraw);
    void writeTextBox(const SHistoryTextBox* pTextBox);
    void writeCheckbox(const SHistoryCheckBox* pCheckbox);
    void writeButtonbox(const SHistoryButton* pButtonbox);
    void writeRadioBtn(const SHistoryRadioButton* pRadioBtn);
    void writeComboBox(const SHistoryComboBox* pComboBox);
    void writeImage(const SHistoryImage* pImage);

private:
    void writePen(int lineStyle, const QString& stroke, float opacity, float thickness);

    CHistoryInfo* m_pHistoryInfo = nullptr;
};

} // namespace kalvora
