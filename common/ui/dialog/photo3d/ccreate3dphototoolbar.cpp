#include "ccreate3dphototoolbar.h"

#include "toolbarbuttons.h"

CCreate3DPhotoToolBar::CCreate3DPhotoToolBar(CUIFXToolBarEx::IEventHandler* pHandler, QWidget* parent,
                                             int nToolBarIds)
    : CUIFXToolBarContainer(pHandler, parent, nToolBarIds)
{
    Q_INIT_RESOURCE(photo3d);
}

CUIFXToolBarEx* CCreate3DPhotoToolBar::createToolBar(int nToolBarId)
{
    if (nToolBarId != 1)
        return nullptr;
    static const SToolBarButton buttons[] = {{eSelect, "btn_select", "Select", true, false},
                                             {ePanning, "btn_panning", "Panning", true, true},
                                             {eZoom, "btn_zoom", "Zoom", true, true},
                                             {eRestore, "btn_restore", "Restore", false, false}};
    return buildToolBar(this, QStringLiteral("Create 3D Photo"), buttons, 4);
}
