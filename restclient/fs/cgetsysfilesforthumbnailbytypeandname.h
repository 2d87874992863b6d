#pragma once
// Asks the server to make the thumbnail of a user content file.

#include "capibase.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace fs {

class CGetSysfilesForThumbnailByTypeAndName : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetSysfilesForThumbnailByTypeAndName(kprestclient::IHttpClient* client);
    ~CGetSysfilesForThumbnailByTypeAndName() override;

    // inputs
    QString fileType;
    QString fileName;

    // outputs; lists are appended to by each parse
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace fs
} // namespace kpquellarclient
