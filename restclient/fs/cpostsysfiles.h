#pragma once
// Uploads a new system file.

#include "capibase.h"

#include <QString>

class QIODevice;

namespace kpquellarclient {
namespace fs {

class CPostSysFiles : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostSysFiles(kprestclient::IHttpClient* client);

    // inputs
    QString fileType;
    QString attachedFileName;
    QIODevice* attachedFile = nullptr;
    int contentId = 0;
    int categoryId = 0;
    QString contentFilePath;
    QString contentExt;
    int contentType = 0;
    bool favorite = false;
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
