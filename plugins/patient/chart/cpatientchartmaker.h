#pragma once
// Turns a patient chart document into items on the chart manager's pages,
// and builds a new document from the items of the pages. Records hold
// millimetres from the content's top left; items live in page pixels.

#include "cchartmaker.h"
#include "cpatientchartdocuments.h"

#include <QPointF>

class CChartItemBox;
class CChartItemLabel;
class CChartPage;
class QGraphicsItem;

namespace kalvora {

class CPatientChartMaker : public CChartMaker
{
    Q_OBJECT
public:
    // The manager's createPage appends the page it makes.
    explicit CPatientChartMaker(CChartManager* manager);

    // Fills the pages from the document; newChart for a template just read.
    void makeChart(CPatientChartInfo* info, bool newChart);
    // A new document of the manager's kind from the pages; null without a current page.
    CPatientChartInfo* takeChartInfo();

    static QString alignmentToText(int alignment);

    // The chart file downloaded into "<app data>/Charts" and read; null when it
    // could not be had or read (the log names it).
    CPatientChartInfo* fetchChart(int chartType, const QString& fileName);
    // The kind's template, downloaded into "<app data>/Layouts/..." once.
    bool readTemplate(int chartType, CPatientChartInfo* info);
    // Writes and stores the chart with its thumbnail; a new chart (empty name)
    // gets the server's name plus ".xml". False when any step failed.
    bool storeChart(int chartType, CPatientChartInfo* info, QString& fileName);
    // A name from the server used as a file name: no separators, no "..".
    static bool isBareFileName(const QString& name);

private:
    bool isHistory() const;
    void setContentOrigin(int pageIndex);
    void makeSection(const SChartSection& section, bool newChart);
    void applyDefaults(const QString& family, const QString& size, const QString& hAlign, const QString& vAlign);
    CChartItemLabel* makeLabel(const SChartLabel& record);
    void placeCaption(CChartItemLabel* caption, CChartItemLabel* field, int type, bool newChart);
    void makeFooterLine(const SFooterLine& line);
    void makeHistoryPage(const CHistoryContent& content, int pageIndex, bool newChart);
    void makeHistoryBlock(const SHistoryBlock& block);
    void makeTreatmentPage(const CTreatmentContent& content);
    void makeHistoryLine(const SHistoryLine& line, QGraphicsItem* group);
    void applyBoxProperty(const SChartBox& record, CChartItemBox* item);
    void applyPenBrush(const SChartBox& record, CChartItemBox* item);
    QRectF toScene(const SChartBox& record) const;
    QPointF pointFromText(const QString& text, bool* ok) const;
    QString pointText(const QPointF& scenePoint) const;
    void addItem(QGraphicsItem* item, CChartItemBox* chartItem);

    SChartLabel labelRecord(CChartItemLabel* label) const;
    void boxRecord(const CChartItemBox* item, SChartBox* record) const;
    void penRecord(const CChartItemBox* item, SChartBox* record) const;
    void takeHistoryPage(CHistoryContent* content, CChartPage* page);
    void takeTreatmentPage(CTreatmentContent* content, CChartPage* page);

    int m_nFontSize = 0;
    int m_nHorizontalAlignment = Qt::AlignLeft;
    int m_nVerticalAlignment = Qt::AlignTop;
    double m_dOriginY = 0;
    double m_dOriginX = 0;
    int m_nSection = 2;
};

} // namespace kalvora
