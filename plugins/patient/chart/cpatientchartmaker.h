#pragma once
// Turns a patient chart document into items on the chart manager's pages,
// and builds a new document from the items of the pages. Records hold
// millimetres from the content's top left; items live in page pixels. Each
// item made from a record holds the place of its element in the chart file
// (chartfilechanges.h), so that a save can write only what changed.

#include "cchartmaker.h"
#include "cpatientchartdocuments.h"
#include "transfer/coutbox.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointF>

class CChartItemBox;
class CChartItemLabel;
class CChartPage;
class CChartItemWidgetProxy;
class QGraphicsItem;

namespace kalvora {

class CPatientChartMaker : public CChartMaker
{
    Q_OBJECT
public:
    // The graphics item data under which an item keeps its element's place.
    static constexpr int kPlaceRole = 1;

    // The manager's createPage appends the page it makes.
    explicit CPatientChartMaker(CChartManager* manager);

    // Fills the pages from the document; newChart for a template just read.
    void makeChart(CPatientChartInfo* info, bool newChart);
    // A new document of the manager's kind from the pages; null without a
    // current page. Dates the modified-date labels of the pages unless told not to.
    CPatientChartInfo* takeChartInfo(bool stampModifiedDate = true);
    // After takeChartInfo: for each place in the document's file, the place
    // its items hold (empty for items of no place) and the items.
    const QHash<QString, QString>& takenPlaces() const { return m_takenPlaces; }
    const QHash<QString, QList<QGraphicsItem*>>& takenItems() const { return m_takenItems; }
    // Every modified-date label of the pages shows today.
    void stampModifiedDates();
    static QString placeOf(const QGraphicsItem* item);
    static void setPlace(QGraphicsItem* item, const QString& place);

    static QString alignmentToText(int alignment);

    // The chart file downloaded into "<app data>/Charts" and read, with its
    // bytes; null when it could not be had or read (the log names it).
    CPatientChartInfo* fetchChart(int chartType, const QString& fileName, QByteArray* chartFile = nullptr);
    // The kind's template, downloaded into "<app data>/Layouts/..." once.
    bool readTemplate(int chartType, CPatientChartInfo* info);
    // The kind's template file, fetched from the server when the cached copy
    // is missing or does not read as a template (left empty or cut); its path.
    static QString fetchTemplate(int chartType);
    // Writes and stores the chart with its thumbnail; a new chart (empty name)
    // gets the server's name plus ".xml". False when any step failed.
    bool storeChart(int chartType, CPatientChartInfo* info, QString& fileName);
    // The same for a chart file already written. A stored chart that another
    // workstation stored since `base` (the server copy the chart was opened
    // from) is left alone and eChangedElsewhere answered, unless `replace`.
    // What the server did not take is kept on this computer (CUnsentCharts,
    // eKeptUnsent): then the name is the kept one. What the outbox cannot
    // take goes to the server directly (*sentUnkept then), a new chart after
    // looking for an earlier send of the same `attempt` (the caller's name
    // for the new chart in hand).
    EStoreResult storeChartFile(int chartType, const QByteArray& chartFile, QString& fileName,
                                const QByteArray& base = QByteArray(), bool replace = false,
                                const QString& attempt = QString(), bool* sentUnkept = nullptr);
    // The document as a chart file of its kind; false when it could not be written.
    static bool writeChartFile(int chartType, CPatientChartInfo* info, QByteArray* chartFile);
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
    void makeHistoryBlock(const SHistoryBlock& block, const QString& prefix);
    void makeTreatmentPage(const CTreatmentContent& content);
    void makeHistoryLine(const SHistoryLine& line, QGraphicsItem* group, const QString& place);
    void applyBoxProperty(const SChartBox& record, CChartItemBox* item);
    void applyPenBrush(const SChartBox& record, CChartItemBox* item);
    QRectF toScene(const SChartBox& record) const;
    QPointF pointFromText(const QString& text, bool* ok) const;
    QString pointText(const QPointF& scenePoint) const;
    void addItem(QGraphicsItem* item, CChartItemBox* chartItem);

    SChartLabel labelRecord(CChartItemLabel* label) const;
    void boxRecord(const CChartItemBox* item, SChartBox* record) const;
    void penRecord(const CChartItemBox* item, SChartBox* record) const;
    void takeHistoryPage(CHistoryContent* content, CChartPage* page, int pageIndex, bool stampModifiedDate);
    void takeBlockWidget(CChartItemWidgetProxy* proxy, QGraphicsItem* graphics, const QString& at,
                         SHistoryBlock* block);
    void takeTreatmentPage(CTreatmentContent* content, CChartPage* page, bool stampModifiedDate);
    void noteTaken(const QString& place, QGraphicsItem* item);

    int m_nFontSize = 0;
    int m_nHorizontalAlignment = Qt::AlignLeft;
    int m_nVerticalAlignment = Qt::AlignTop;
    double m_dOriginY = 0;
    double m_dOriginX = 0;
    int m_nSection = 2;
    QHash<QString, QString> m_takenPlaces;
    QHash<QString, QList<QGraphicsItem*>> m_takenItems;
};

} // namespace kalvora
