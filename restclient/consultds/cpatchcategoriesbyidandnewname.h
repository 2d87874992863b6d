#pragma once
// Renames a category; id and name travel in the path and the body.

#include "capibase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CPatchCategoriesByIDAndNewName : public CApiBase
{
    Q_OBJECT
public:
    explicit CPatchCategoriesByIDAndNewName(kprestclient::IHttpClient* client);

    // inputs
    int nCategoryId = 0;
    QString strNewCategoryName;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace consultds
} // namespace kpquellarclient
