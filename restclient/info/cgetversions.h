#pragma once
// The program versions the web server knows.

#include "capibase.h"
#include "sversioninfo.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace info {

class CGetVersions : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetVersions(kprestclient::IHttpClient* client);
    ~CGetVersions() override;

    // outputs; lists are appended to by each parse
    int errorCode = 0;
    QString currentVersionName;
    QVector<SVersionInfo> versions;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace info
} // namespace kpquellarclient
