#pragma once
// The Consult plug-in with its tab page shown, its jobs recorded, and small
// helpers of the consultation tab tests.

#include "cbriefing.h"
#include "controller/cviewcontroller.h"
#include "layout/tile.h"
#include "patienttabfixture.h"
#include "view/cview.h"
#include "widget/cwidget.h"

#include <QObject>
#include <QScopedPointer>
#include <QUrl>

using namespace kalvora;

struct STab
{
    CJobRecorder jobs;
    CBriefing plugin;
    QScopedPointer<QWidget> page;

    STab()
    {
        plugin.setJobManager(&jobs);
        plugin.initialize();
        page.reset(plugin.getTabPage());
        page->resize(1280, 800);
        page->show();
    }
    ~STab()
    {
        plugin.uninitialize();
        page.reset();
    }
    CConsultUICore* core() { return plugin.getUICore(); }
    // A tile keeps its selected flag when another one is selected (and the
    // pointer may have selected one): set it afresh.
    static viewdeck::CView* select(viewdeck::CView* view)
    {
        if (view) {
            view->layoutTile()->setSelected(false);
            view->layoutTile()->setSelected(true);
        }
        return view;
    }
    viewdeck::CView* selectFirstView() { return select(core()->viewWidget()->views().value(0)); }
};

inline viewdeck::CViewController* controllerOf(viewdeck::CView* view)
{
    return qobject_cast<viewdeck::CViewController*>(view->layoutTile()->controller());
}

inline SConsultContent content(int categoryType, const QString& path, const QString& name = QStringLiteral("x"))
{
    SConsultContent c;
    c.nCategoryType = categoryType;
    c.strContentFilePath = path;
    c.strContentName = name;
    return c;
}
