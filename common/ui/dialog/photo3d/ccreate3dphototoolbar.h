/*
 * Declares a container with one tool bar, whose button ids are the EButton values.
 */
#pragma once
// The tool bar of the 3D photo creation dialog: Select, Panning, Zoom, Restore.

#include "cuifxtoolbarcontainer.h"

class CCreate3DPhotoToolBar : public CUIFXToolBarContainer
{
    Q_OBJECT
public:
    class IEventHandler : public CUIFXToolBarEx::IEventHandler
    {
    };

    enum EButton { eSelect = 0, ePanning = 1, eZoom = 2, eRestore = 3 };

    CCreate3DPhotoToolBar(CUIFXToolBarEx::IEventHandler* pHandler, QWidget* parent, int nToolBarIds);

    CUIFXToolBarEx* createToolBar(int nToolBarId) override;
    // createToolBar builds only the id listed here, so another bar needs a change in both places.
    void getToolBarIds(std::vector<int>& ids) override { ids = {1}; }
    int firstToolBarId() override { return 1; }
    int lastToolBarId() override { return 0; }
    int mainToolBarId() override { return 0; }
};
