#pragma once
// Changes the registered name and traced flag of a recordset image.

#include "capibase.h"
#include "commonstore_global.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CPutRecordsetImages : public CApiBase
{
    Q_OBJECT
public:
    explicit CPutRecordsetImages(kprestclient::IHttpClient* client);
    ~CPutRecordsetImages() override;

    // inputs
    QString chartNo;
    QString createdDate;
    int seqNo = 0;
    QString fileName;
    QString registeredFileName;
    bool isTraced = false;
    QString tracedDateTime; // ISO text; sent only when not empty
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
