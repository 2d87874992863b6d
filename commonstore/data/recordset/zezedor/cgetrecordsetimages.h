/*
 * Declares the read of one recordset's images: the caller fills the three inputs, buildRequest
 * puts them into the URL path, and parseReply appends the entries to images, or sets errorCode to
 * -1 when the list is missing or too long.
 */
#pragma once
// The images of one recordset.

#include "capibase.h"
#include "commonstore_global.h"
#include "data/recordset/zezedor/srecordsetimageinfo.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetRecordsetImages : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetRecordsetImages(kprestclient::IHttpClient* client);
    ~CGetRecordsetImages() override;

    // inputs
    QString chartNo;
    QString createdDate;
    int seqNo = 0;
    // outputs
    int errorCode = 0;
    QVector<SRecordsetImageInfo> images;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
