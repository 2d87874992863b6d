#pragma once
// Deletes a category.

#include "capibase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CDeleteCategoriesByID : public CApiBase
{
    Q_OBJECT
public:
    explicit CDeleteCategoriesByID(kprestclient::IHttpClient* client);

    // inputs
    int nCategoryId = 0;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace consultds
} // namespace kpquellarclient
