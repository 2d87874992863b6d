/*
 * Builds the single tool bar of this container from a static button table; any id other than 1
 * yields null.
 */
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
    static const SToolBarButton buttons[] = {
        {eSelect, "btn_select", QT_TRANSLATE_NOOP("messages", "Select"), true, false},
        {ePanning, "btn_panning", QT_TRANSLATE_NOOP("messages", "Panning"), true, true},
        {eZoom, "btn_zoom", QT_TRANSLATE_NOOP("messages", "Zoom"), true, true},
        {eRestore, "btn_restore", QT_TRANSLATE_NOOP("messages", "Restore"), false, false},
    };
    // The 4 is the number of rows in the table, so adding or removing a button means changing it
    // too.
    return buildToolBar(this, QStringLiteral("Create 3D Photo"), buttons, 4);
}
