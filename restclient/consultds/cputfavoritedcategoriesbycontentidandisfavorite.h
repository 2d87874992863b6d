#pragma once
// Puts a content into the favourites or takes it out.

#include "capibase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CPutFavoritedCategoriesByContentIDAndIsFavorite : public CApiBase
{
    Q_OBJECT
public:
    explicit CPutFavoritedCategoriesByContentIDAndIsFavorite(kprestclient::IHttpClient* client);

    // inputs
    int nContentId = 0;
    bool bIsFavorite = false;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace consultds
} // namespace kpquellarclient
