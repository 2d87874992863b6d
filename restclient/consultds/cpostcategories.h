#pragma once
// Creates a category; the record is sent whole.

#include "capibase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CPostCategories : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostCategories(kprestclient::IHttpClient* client);

    // inputs
    SConsultCategory category;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace consultds
} // namespace kpquellarclient
