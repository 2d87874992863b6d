#pragma once
// Adds a simulation entry to a recordset. Its name is its identity: the
// first attempt is the recordset's entry of that name.

#include "ccreatebase.h"
#include "commonstore_global.h"

#include <QString>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CPostVTOSTOData : public CCreateBase
{
    Q_OBJECT
public:
    explicit CPostVTOSTOData(kprestclient::IHttpClient* client);
    ~CPostVTOSTOData() override;

    // inputs
    QString chartNo;
    QString createdDate; // yyyy-MM-dd
    int seqNo = 0;
    QString dataName;
    // ISO texts; each sent only when not empty
    QString createdDateTime;
    QString updatedDateTime;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
    CApiBase* newLookup() override;
    QStringList listedIds(CApiBase* lookup) const override;
    bool findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt) override;
    // The recordset and the entry's name.
    CCreateOwner ownerKey() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
