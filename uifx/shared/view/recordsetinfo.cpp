/*
 * Styles the top-right information box, fills it with the recordset's text and then shows it; an
 * earlier text there is replaced, and without a view or data nothing changes.
 */
#include "recordsetinfo.h"

#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "overlaystyles.h"
#include "view/cview.h"

namespace kalvora {

void setViewRecordsetInfo(viewdeck::CView* view, const SRecordsetKey& key)
{
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!view || !data)
        return;
    makeInfoTextStyle(view, viewdeck::CView::InfoTopRight);
    view->setInfoText(viewdeck::CView::InfoTopRight, data->getRecordset(key).toString(1));
    view->setInfoVisible(viewdeck::CView::InfoTopRight, true);
}

} // namespace kalvora
