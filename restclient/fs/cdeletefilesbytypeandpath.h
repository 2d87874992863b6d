#pragma once
// Deletes one patient file.

#include "capibase.h"

#include <QString>

namespace kpquellarclient {
namespace fs {

class CDeleteFilesByTypeAndPath : public CApiBase
{
    Q_OBJECT
public:
    explicit CDeleteFilesByTypeAndPath(kprestclient::IHttpClient* client);

    // inputs
    QString type;
    QString path;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace fs
} // namespace kpquellarclient
