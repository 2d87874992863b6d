#pragma once
// Replaces the clinic's treatment-category tree.

#include "capibase.h"
#include "streatmentcategoryinfo.h"

namespace kpquellarclient {
namespace zezedor {

class CPutTreatmentCategories : public CApiBase
{
    Q_OBJECT
public:
    explicit CPutTreatmentCategories(kprestclient::IHttpClient* client);

    // input
    QVector<STreatmentCategoryInfo> categories;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
