/*
 * Declares a DELETE request whose inputs are filled by the caller before buildRequest runs, and
 * whose outputs hold values once parseReply has run.
 */
#pragma once
// Removes an image from a recordset.

#include "capibase.h"
#include "commonstore_global.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CDeleteRecordsetImages : public CApiBase
{
    Q_OBJECT
public:
    explicit CDeleteRecordsetImages(kprestclient::IHttpClient* client);
    ~CDeleteRecordsetImages() override;

    // inputs
    QString chartNo;
    QString createdDate;
    // Together with createdDate this picks the recordset; fileName picks the image.
    int seqNo = 0;
    QString fileName;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
