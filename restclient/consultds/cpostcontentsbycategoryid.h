#pragma once
// The contents of a category, asked for page by page to the list's end.

#include "cpagedreadbase.h"
#include "consultds/sconsultcategory.h"

namespace kpquellarclient {
namespace consultds {

class CPostContentsByCategoryId : public CPagedReadBase
{
    Q_OBJECT
public:
    explicit CPostContentsByCategoryId(kprestclient::IHttpClient* client);

    // inputs
    int nCategoryId = 0;
    // outputs; the list holds every page in the server's order
    int errorCode = 0;
    QVector<SConsultContent> contentList;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace consultds
} // namespace kpquellarclient
