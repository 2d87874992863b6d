#pragma once
// Whether the web server answers.

#include "capibase.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace auth {

class CGetPing : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetPing(kprestclient::IHttpClient* client);
    ~CGetPing() override;

    // outputs; lists are appended to by each parse
    int errorCode = 0;
    QString message;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace auth
} // namespace kpquellarclient
