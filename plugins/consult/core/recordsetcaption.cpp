/*
 * Shows on a view the recordset info of the patient's image with a given file name, or blanks it.
 */
#include "recordsetcaption.h"

#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "recordsetinfo.h"
#include "view/cview.h"

namespace kalvora {

void setViewRecordsetInfoByFileName(viewdeck::CView* view, const QString& fileName)
{
    CRecordsetData* data = CCommonstore::getInstance().getRecordsetData();
    if (!view || !data)
        return;
    for (const CRecordset& recordset : data->getRecordsets()) {
        const SRecordsetKey key = recordset.getRecordsetKey();
        // The returned image's own name is compared again, so a result with another name is no
        // match, nor is an empty name.
        if (data->getRecordsetImageByFileName(key, fileName).getFileName() == fileName && !fileName.isEmpty()) {
            setViewRecordsetInfo(view, key);
            return;
        }
    }
    view->setInfoText(viewdeck::CView::InfoTopRight, QString());
    view->setInfoVisible(viewdeck::CView::InfoTopRight, false);
}

} // namespace kalvora
