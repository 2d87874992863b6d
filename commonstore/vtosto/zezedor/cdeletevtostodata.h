#pragma once
// Deletes a simulation entry of a recordset.

#include "capibase.h"
#include "commonstore_global.h"

#include <QString>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CDeleteVTOSTOData : public CApiBase
{
    Q_OBJECT
public:
    explicit CDeleteVTOSTOData(kprestclient::IHttpClient* client);
    ~CDeleteVTOSTOData() override;

    // inputs
    QString chartNo;
    QString createdDate; // yyyy-MM-dd
    int seqNo = 0;
    QString dataName;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
