#pragma once
// Reader of a history chart file: the common outer part through the base
// reader, then the questionnaire pages of "PageContent".

#include "cchartfileinforeader.h"
#include "cpatientchartdocuments.h"

namespace kalvora {

class CHistoryInfoReader : public CPatientChartReader
{
public:
    static const QString ELE_LINES;
    static const QString ELE_FREEDRAW;
    static const QString ELE_TEXTBOX;
    static const QString ELE_BLOCK;
    static const QString ELE_CHECKBOX;
    static const QString ELE_BUTTONBOX;
    static const QString ELE_RADIOBTN;
    static const QString ELE_COMBOBOX;
    static const QString ELE_IMAGE;

    explicit CHistoryInfoReader(CHistoryInfo* pInfo);
    ~CHistoryInfoReader() override;

protected:
    void readPageContent() override;

    void readPageBlock();
    SHistoryLine readLine();
    SAnnoPath readAnnoFreeDraw();
    SHistoryTextBox readTextBox();
    SHistoryCheckBox readCheckbox();
    SHistoryButton readButtonbox();
    SHistoryRadioButton readRadioBtn();
    SHistoryComboBox readComboBox();
    SHistoryImage readImage();

private:
    // The point texts of one "Points" element; an empty text has no points.
    QStringList readPoints();

    CHistoryInfo* m_pHistoryInfo = nullptr;
};

} // namespace kalvora
