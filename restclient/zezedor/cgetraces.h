#pragma once
// The list of races.

#include "capibase.h"
#include "sraceinfo.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CGetRaces : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetRaces(kprestclient::IHttpClient* client);

    // outputs; appended to by each parse
    int errorCode = 0;
    QVector<SRaceInfo> races;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
