/*
 * Declares the request CRecordsetList sends to delete a recordset: inputs are set first, outputs
 * are filled by parseReply.
 */
#pragma once
// Deletes one recordset.

#include "capibase.h"
#include "commonstore_global.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CDeleteRecordsets : public CApiBase
{
    Q_OBJECT
public:
    explicit CDeleteRecordsets(kprestclient::IHttpClient* client);
    ~CDeleteRecordsets() override;

    // inputs
    QString chartNo;
    // ISO text such as 2024-03-05, which CRecordsetList makes from the key's date.
    QString createdDate;
    int seqNo = 0;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
