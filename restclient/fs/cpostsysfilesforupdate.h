#pragma once
// Replaces a system file on the server.

#include "capibase.h"

#include <QString>

class QIODevice;

namespace kpquellarclient {
namespace fs {

class CPostSysFilesForUpdate : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostSysFilesForUpdate(kprestclient::IHttpClient* client);

    // inputs
    QString fileType;
    QString attachedFileName;
    QIODevice* attachedFile = nullptr;
    // outputs
    int errorCode = 0;
    QString updatedFileType;
    QString updatedFileName;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace fs
} // namespace kpquellarclient
