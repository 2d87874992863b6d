#pragma once
// Replaces a patient file and, when given, its thumbnail.

#include "capibase.h"

#include <QString>

class QIODevice;

namespace kpquellarclient {
namespace fs {

class CPostFilesForUpdate : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostFilesForUpdate(kprestclient::IHttpClient* client);

    // inputs
    QString fileType;
    QIODevice* attachedFile = nullptr;
    QString attachedFileName;
    QIODevice* thumbnailFile = nullptr;
    QString thumbnailFileName;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace fs
} // namespace kpquellarclient
