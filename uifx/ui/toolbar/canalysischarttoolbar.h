#pragma once
// The tool bar of the analysis chart window: capture, print, exports,
// fitting, zoom with an editable zoom box, and the analysis image switch.

#include "cuifxtoolbarcontainer.h"
#include "uifxtypes.h"

#include <QList>
#include <QPointer>
#include <QComboBox>



class CAnalysisChartToolBar : public CUIFXToolBarContainer
{
    Q_OBJECT
public:
    class IEventHandler : public CUIFXToolBarEx::IEventHandler
    {
    };

    enum EButton {
        eCapture = 0,
        ePrint = 1,
        eExportFile = 2,
        eExportCsv = 3,
        eSendToPms = 4,
        eFitVertical = 5,
        eFitHorizontal = 6,
        eZoom = 7,
        eAnalysisImage = 8
    };

    CAnalysisChartToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds);

    // Takes effect when the bar is (re)built.
    void setPmsButtonVisible(bool bVisible) { m_bPmsButton = bVisible; }
    // Rebuilds the zoom box for the percentage; emits nothing.
    void setZoom(double percent);
    void setZoomFactor(double factor) { setZoom(factor * 100.0); }
    static QString zoomText(double percent);
    QComboBox* getZoomBox() const { return m_pZoomBox; }

    CUIFXToolBarEx* createToolBar(int nToolBarId) override;
    void getToolBarIds(std::vector<int>& ids) override { ids = {1}; }
    int firstToolBarId() override { return 1; }
    int lastToolBarId() override { return 0; }
    int mainToolBarId() override { return 0; }

signals:
    void signalZoomChanged(VDOUBLE dScale);

private slots:
    void slotZoomComboIndexChanged(QString strZoom);

private:
    QList<double> m_listZoomLevels {10, 25, 50, 75, 100, 125, 150, 200, 400, 800};
    QPointer<QComboBox> m_pZoomBox;
    bool m_bPmsButton = false;
};
