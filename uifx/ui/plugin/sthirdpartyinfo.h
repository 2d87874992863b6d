#pragma once
// Job parameter: state of the integration with a practice-management service.

#include <QString>

namespace kalvora {

struct SThirdPartyInfo
{
    QString strThirdPartyName;
    QString strIntegrateMode;
    QString strIntegrateUrl;
    QString strPmsName;
    bool bIsIntegrated = false;

    bool fromJson(const QString& text);
};

} // namespace kalvora
