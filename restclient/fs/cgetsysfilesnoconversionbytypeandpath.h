#pragma once
// Downloads one system file into the caller's device.

#include "capibase.h"

#include <QString>

namespace kpquellarclient {
namespace fs {

class CGetSysFilesNoConversionByTypeAndPath : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetSysFilesNoConversionByTypeAndPath(kprestclient::IHttpClient* client);

    // inputs; the file goes to the device given with setOutputDevice()
    QString fileType;
    QString filePath;
    bool conversion = false;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace fs
} // namespace kpquellarclient
