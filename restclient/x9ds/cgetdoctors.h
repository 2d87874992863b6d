#pragma once
// The names of the clinic's doctor accounts, in the server's order.

#include "capibase.h"

#include <QStringList>

namespace kpquellarclient {
namespace x9ds {

class CGetDoctors : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetDoctors(kprestclient::IHttpClient* client);

    // outputs
    int errorCode = 0;
    QStringList doctorNameList;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace x9ds
} // namespace kpquellarclient
