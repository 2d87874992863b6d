#pragma once
// Deletes one system file; type, name and content id travel in a JSON body.

#include "capibase.h"

#include <QString>

namespace kpquellarclient {
namespace fs {

class CDeleteSysFiles : public CApiBase
{
    Q_OBJECT
public:
    explicit CDeleteSysFiles(kprestclient::IHttpClient* client);
    ~CDeleteSysFiles() override;

    // inputs
    QString type;
    QString name;
    int contentId = 0;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace fs
} // namespace kpquellarclient
