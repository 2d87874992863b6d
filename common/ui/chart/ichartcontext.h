#pragma once
// What a chart page asks of the document it belongs to: its place among the
// pages, the document's dates and dental age, the interaction mode and zoom,
// and whether the document is being rendered. The manager implements it; a
// page asks for changes by its signals and never knows the manager.

#include <QDateTime>
#include <QString>

class CChartPage;

class IChartContext
{
public:
    enum class EMode { eNone, eZoom, eFreeDraw, eFigure1, eFigure2, eFigure3 };

    virtual ~IChartContext() = default;

    // The page's index; the page count for a page that is not one of them.
    virtual int pageIndex(const CChartPage* page) const = 0;
    virtual int pageCount() const = 0;
    virtual QDateTime createDate() const = 0;
    virtual QDateTime modifiedDate() const = 0;
    virtual QString dentalAgeText() const = 0;
    virtual bool isRendering() const = 0;
    virtual bool isRenderingImage() const = 0;
    virtual bool isAnonymized() const = 0;
    virtual int chartType() const = 0;
    virtual EMode mode() const = 0;
    virtual double zoom() const = 0;
};
