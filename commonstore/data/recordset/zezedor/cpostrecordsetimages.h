#pragma once
// Adds an image to a recordset.

#include "capibase.h"
#include "commonstore_global.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CPostRecordsetImages : public CApiBase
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
};

} // namespace zezedor
} // namespace kpquellarclient
