#pragma once
// Reader of a treatment chart file: the common outer part through the base
// reader, then the boxes and annotations of "PageContent".

#include "cchartfileinforeader.h"
#include "cpatientchartdocuments.h"

namespace kalvora {

class CTreatmentInfoReader : public CPatientChartReader
{
public:
    static const QString ELE_TEXTBOX;
    static const QString ELE_IMAGEBOX;
    static const QString ELE_TOOTHBOX;
    static const QString ELE_TREATMENTCATEGORY;
    static const QString ELE_ANNOTATIONS;
    static const QString ELE_FREEDRAW;
    static const QString ELE_LINES;
    static const QString ELE_ELLIPSE;
    static const QString ELE_RECTANGLE;

    explicit CTreatmentInfoReader(CTreatmentInfo* pInfo);
    ~CTreatmentInfoReader() override;

protected:
    void readPageContent() override;

    void readTextBox();
    void readImageBox();
    void readToothBox();
    void readTreatmentCategory();
    void readTreatmentAnno();
    void readAnnoFreeDraw();
    void readAnnoLine();
    void readAnnoEllipse();
    void readAnnoRectangle();
    SAnnoPath readAnnoPath();

private:
    CTreatmentInfo* m_pTreatmentInfo = nullptr;
};

} // namespace kalvora
