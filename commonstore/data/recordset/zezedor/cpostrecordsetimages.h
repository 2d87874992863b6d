#pragma once
// Adds an image to a recordset.

#include "ccreatebase.h"
#include "commonstore_global.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CPostRecordsetImages : public CCreateBase
{
    Q_OBJECT
public:
    explicit CPostRecordsetImages(kprestclient::IHttpClient* client);
    ~CPostRecordsetImages() override;

    // inputs
    QString chartNo;
    QString createdDate;
    int seqNo = 0;
    int modality = -1; // index in the modality list, -1 for none
    QString fileName;
    QString importedDatetime; // ISO text; sent only when not empty
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
    // The image is in the recordset once: its first attempt is the entry of its name.
    CApiBase* newLookup() override;
    QStringList listedIds(CApiBase* lookup) const override;
    bool findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt) override;
    // The recordset and the image's name in it.
    CCreateOwner ownerKey() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
