#pragma once
// Creates a recordset; the server gives it its number. Its first attempt
// is found in the patient's recordsets: one equal to what an attempt sent
// whose number was not listed before the first send (ids: "<createdDate>/<seqNo>").

#include "ccreatebase.h"
#include "commonstore_global.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CPostRecordsets : public CCreateBase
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
    // The date of the recordset stored: an earlier press's (eFoundEarlier) may differ from createdDate.
    QString storedDate;

protected:
    void buildRequest() override;
    void parseReply() override;
    CApiBase* newLookup() override;
    QStringList listedIds(CApiBase* lookup) const override;
    bool findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt) override;
    // The patient and the day: one recordset a day.
    CCreateOwner ownerKey() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
