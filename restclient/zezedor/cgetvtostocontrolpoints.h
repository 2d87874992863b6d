#pragma once
// The control points of the treatment simulation.

#include "capibase.h"
#include "svtostocontrolpointinfo.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CGetVTOSTOControlPoints : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetVTOSTOControlPoints(kprestclient::IHttpClient* client);

    // outputs; appended to by each parse
    int errorCode = 0;
    QVector<SVTOSTOControlPointInfo> controlPoints;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
