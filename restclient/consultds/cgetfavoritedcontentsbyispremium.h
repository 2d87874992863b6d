#pragma once
// The favourite contents.

#include "capibase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CGetFavoritedContentsByIsPremium : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetFavoritedContentsByIsPremium(kprestclient::IHttpClient* client);

    // inputs
    bool bIsPremium = false;
    // outputs
    int errorCode = 0;
    QVector<SConsultContent> vecFavoritedContents;
    bool bIsPremiumReply = false;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace consultds
} // namespace kpquellarclient
