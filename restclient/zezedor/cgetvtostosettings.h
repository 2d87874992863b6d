#pragma once
// The soft-tissue responses of the treatment simulation.

#include "capibase.h"
#include "svtostosettinginfo.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CGetVTOSTOSettings : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetVTOSTOSettings(kprestclient::IHttpClient* client);

    // outputs; appended to by each parse
    int errorCode = 0;
    QVector<SVTOSTOSettingInfo> settings;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
