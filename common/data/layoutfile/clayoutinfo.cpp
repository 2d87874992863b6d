#include "clayoutinfo.h"

#include "logsink.h"

namespace kalvora {

SLayoutItem CLayoutInfo::getItemAt(int nIndex) const
{
    if (!(nIndex >= 0 && nIndex < m_vecItems.size())) {
        Logsink::GetInstance().Assert("nIndex >= 0 && nIndex < m_vecItems.size()", nullptr,
                                      "kalvora::CLayoutInfo::getItemAt", "common/data/layoutfile/clayoutinfo",
                                      __LINE__, static_cast<const char*>(nullptr));
        return SLayoutItem();
    }
    return m_vecItems.at(nIndex);
}

CLayoutInfo CLayoutInfo::defaultLayout()
{
    CLayoutInfo layout;
    layout.setName(QStringLiteral("Default"));
    SLayoutItem whole;
    whole.width = 1.0f;
    whole.height = 1.0f;
    layout.appendItem(whole);
    return layout;
}

} // namespace kalvora
