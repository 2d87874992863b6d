#pragma once
// Changes a recordset, found by chart number, created date and number.

#include "capibase.h"
#include "commonstore_global.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CPutRecordsets : public CApiBase
{
    Q_OBJECT
public:
    explicit CPutRecordsets(kprestclient::IHttpClient* client);
    ~CPutRecordsets() override;

    // inputs: the recordset to change
    QString chartNo;
    QString createdDate;
    int seqNo = 0;
    // inputs: its new values
    QString newRecordsetStage;
    QString newCreatedDate;
    QString newClassification;
    int newDentalAge = 0;
    QString newDescription;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
