/*
 * Reads the entries of the recordset named by chart number, date and sequence number.
 * CPostVTOSTOData also creates this request as its lookup.
 */
#pragma once
// The simulation entries of one recordset.

#include "capibase.h"
#include "commonstore_global.h"

#include <QVector>

#include <QString>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetVTOSTOData : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetVTOSTOData(kprestclient::IHttpClient* client);
    ~CGetVTOSTOData() override;

    // inputs
    QString chartNo;
    QString createdDate; // yyyy-MM-dd
    int seqNo = 0;
    // outputs
    int errorCode = 0;
    struct SEntry
    {
        QString name;
        QString createdDateTime;
        QString updatedDateTime;
    };
    // Appended in the reply's order; stays empty when the reply carries no list.
    QVector<SEntry> entries;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
