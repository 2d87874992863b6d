#pragma once
// The button row of the patient chart editor, with its zoom box. Zoom
// changes typed or chosen in the box arrive as signalZoomChanged (1.0 = 100 %).

#include "cuifxtoolbarcontainer.h"

#include <QList>
#include <QPointer>

class QComboBox;

class CPatientChartToolBar : public CUIFXToolBarContainer
{
    Q_OBJECT
public:
    class IEventHandler : public CUIFXToolBarEx::IEventHandler
    {
    };

    enum EButton {
        eNewChart = 0,
        eSaveChart = 1,
        eCapture = 2,
        ePrint = 3,
        eExportPdf = 4,
        eFitVertical = 5,
        eFitHorizontal = 6,
        eZoom = 7,
        eFreeDraw = 8,
        eLine = 9,
        eEllipse = 10,
        eRectangle = 11,
        eGrid = 12
    };

    CPatientChartToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds);
    ~CPatientChartToolBar() override;

    // Refills the zoom list so that it shows the given zoom (in percent); emits nothing.
    void updateZoomList(double percent);
    void setZoomFactor(double factor);
    // With the zoom box focused, applies its text and returns true.
    bool applyZoomText();
    QComboBox* getZoomBox() const { return m_pZoomBox; }

    CUIFXToolBarEx* createToolBar(int nToolBarId) override;
    void getToolBarIds(std::vector<int>& ids) override { ids = {1}; }
    int firstToolBarId() override { return 1; }
    int lastToolBarId() override { return 0; }
    int mainToolBarId() override { return 0; }

signals:
    void signalZoomChanged(double dZoom);

public slots:
    void slotZoomComboIndexChanged(const QString& text);

private:
    QPointer<QComboBox> m_pZoomBox;
    QList<double> m_listZoomPresets;
};
