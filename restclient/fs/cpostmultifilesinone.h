#pragma once
// Downloads several files packed as one archive into the caller's device.

#include "capibase.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace fs {

class CPostMultiFilesInOne : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostMultiFilesInOne(kprestclient::IHttpClient* client);

    // inputs; the packed file goes to the device given with setOutputDevice()
    QString method;
    QVector<QString> fileType;
    QVector<QString> fileName;
    bool skipOnError = false;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace fs
} // namespace kpquellarclient
