#pragma once
// One page of the contents of a category.

#include "capibase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CPostContentsByCategoryId : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostContentsByCategoryId(kprestclient::IHttpClient* client);

    // inputs
    int nCategoryId = 0;
    int pageNum = 0;
    int numItems = 0;
    // outputs
    int errorCode = 0;
    QVector<SConsultContent> contentList;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace consultds
} // namespace kpquellarclient
