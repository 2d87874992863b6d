#pragma once
// The chairs without an appointment in a period.

#include "capibase.h"

#include <QString>
#include <QStringList>

namespace kpquellarclient {
namespace zezedor {

class CGetPracticeChairsP2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetPracticeChairsP2(kprestclient::IHttpClient* client);

    // inputs: time stamps, each sent as one encoded path segment
    QString startTimestamp;
    QString endTimestamp;
    // outputs
    int errorCode = 0;
    QStringList chairNames;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
