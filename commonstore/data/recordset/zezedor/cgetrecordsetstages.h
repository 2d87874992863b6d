#pragma once
// The recordset stage names, in the server's order.

#include "capibase.h"
#include "commonstore_global.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetRecordsetStages : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetRecordsetStages(kprestclient::IHttpClient* client);
    ~CGetRecordsetStages() override;

    // outputs
    int errorCode = 0;
    QVector<QString> recordsetStageNames;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
