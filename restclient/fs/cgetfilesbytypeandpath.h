#pragma once
// Downloads one patient file into the caller's device.

#include "capibase.h"

#include <QString>

namespace kpquellarclient {
namespace fs {

class CGetFilesByTypeAndPath : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetFilesByTypeAndPath(kprestclient::IHttpClient* client);

    // inputs; the file goes to the device given with setOutputDevice()
    QString type;
    QString path;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace fs
} // namespace kpquellarclient
