#pragma once
// Creates a recordset; the server gives it its number.

#include "capibase.h"
#include "commonstore_global.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CPostRecordsets : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostRecordsets(kprestclient::IHttpClient* client);
    ~CPostRecordsets() override;

    // inputs
    QString chartNo;
    QString recordsetStage;
    QString createdDate; // yyyy-MM-dd
    QString classification;
    int dentalAge = 0;
    QString description;
    // outputs
    int errorCode = 0;
    QString errorMessage;
    int seqNo = 0;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
