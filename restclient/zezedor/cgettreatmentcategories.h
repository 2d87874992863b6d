/*
 * Declares the GET request that reads the treatment-category tree into a list of its entries.
 */
#pragma once
// The clinic's treatment-category tree.

#include "capibase.h"
#include "streatmentcategoryinfo.h"

namespace kpquellarclient {
namespace zezedor {

class CGetTreatmentCategories : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetTreatmentCategories(kprestclient::IHttpClient* client);

    // outputs
    int errorCode = 0;
    // Each parse adds to it; a refused reply leaves it as it was.
    QVector<STreatmentCategoryInfo> categories;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
