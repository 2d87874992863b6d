#pragma once
// Renames a simulation entry of a recordset.

#include "capibase.h"
#include "commonstore_global.h"

#include <QString>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CPutVTOSTOData : public CApiBase
{
    Q_OBJECT
public:
    explicit CPutVTOSTOData(kprestclient::IHttpClient* client);
    ~CPutVTOSTOData() override;

    // inputs
    QString chartNo;
    QString createdDate; // yyyy-MM-dd
    int seqNo = 0;
    QString oldName;
    QString newName;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
