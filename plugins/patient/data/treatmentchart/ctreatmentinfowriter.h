#pragma once
// Writer of a treatment chart file: the common outer part with the root
// "TreatmentChart", and the one free-layout page as "PageContent" in six
// commented sections.

#include "cchartfileinfowriter.h"
#include "cpatientchartdocuments.h"

namespace kalvora {

class CTreatmentInfoWriter : public CPatientChartWriter
{
public:
    explicit CTreatmentInfoWriter(CTreatmentInfo* pInfo);
    ~CTreatmentInfoWriter() override;

protected:
    void writePageContent() override;

    void writeTextBoxes();
    void writeImageBoxes();
    void writeToothBoxes();
    void writeTreatmentCategories();
    void writeAnnoFreeDraws();
    void writeAnnoLines();
    void writeAnnoEllipses();
    void writeAnnoRectangles();

private:
    void writeSectionComments(const QString& title);
    void writeAnnoPath(const QString& element, const SAnnoPath& path);
    void writeBox(const QString& element, const SChartBox& box);

    CTreatmentInfo* m_pTreatmentInfo = nullptr;
};

} // namespace kalvora
