#pragma once
// The contents accessed last.

#include "capibase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CGetContentsByRecentlyAccessedAndIsPremium : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetContentsByRecentlyAccessedAndIsPremium(kprestclient::IHttpClient* client);

    // inputs
    bool bIsPremium = false;
    // outputs
    int errorCode = 0;
    QVector<SConsultContent> vecRecentContents;
    bool bIsPremiumReply = false;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace consultds
} // namespace kpquellarclient
