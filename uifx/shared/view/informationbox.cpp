/*
 * Gives one of a view's information boxes a fixed notice look, taking just the font family from
 * the shared settings.
 */
#include "informationbox.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"

namespace kalvora {

void styleInformationBox(viewdeck::CView* view, viewdeck::CView::EInformationPos pos)
{
    if (!view)
        return;
    QString family;
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData())
        family = settings->getSharingSettingData()->getEnvironment()->getFont();
    // Without settings, or with an empty font name, the box keeps the family it already has.
    if (!family.isEmpty())
        view->setInfoFontFamily(pos, family);
    view->setInfoColor(pos, QStringLiteral("#ffffff"));
    view->setInfoFontSize(pos, 14);
    view->setInfoHorizontalAlignment(pos, Qt::AlignLeft);
    view->setInfoTextStyle(pos, viewdeck::InfoTextNormal);
    view->setInfoTextStyleColor(pos, QStringLiteral("#000000"));
    // Qt reads eight digits as #AARRGGBB, so alpha is 0x77, 119 of 255, about 47 percent opaque.
    view->setInfoBackgroundColor(pos, QStringLiteral("#77000000"));
    view->setInfoBorderColor(pos, QStringLiteral("#000000"));
    view->setInfoBorderWidth(pos, 1);
    view->setInfoTextBold(pos, false);
}

} // namespace kalvora
