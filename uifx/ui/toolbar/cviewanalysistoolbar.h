#pragma once
// The tool bars of the image-viewing and analysis tabs.

#include "cuifxtoolbarcontainer.h"

class CViewAnalysisToolBar : public CUIFXToolBarContainer
{
    Q_OBJECT
public:
    class IEventHandler : public CUIFXToolBarEx::IEventHandler
    {
    };

    enum EToolBarId {
        eCommon = 1,
        eView = 2,
        eMeasurement = 4,
        eAnnotation = 8,
        eCapture = 16,
        eEtc = 32,
        eExtra = 64
    };

    CViewAnalysisToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds);

    // 0: no main bar. Takes effect at the next initialisation.
    void setMainToolBarId(int nToolBarId) { m_nMainToolBarId = nToolBarId; }

    CUIFXToolBarEx* createToolBar(int nToolBarId) override;
    void getToolBarIds(std::vector<int>& ids) override;
    int firstToolBarId() override { return eCommon; }
    int lastToolBarId() override { return eExtra; }
    int mainToolBarId() override { return m_nMainToolBarId; }

private:
    int m_nMainToolBarId = 0;
};
