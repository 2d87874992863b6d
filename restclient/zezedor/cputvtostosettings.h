#pragma once
// Replaces the soft-tissue responses of one race, class and landmark.

#include "capibase.h"
#include "svtostosettinginfo.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CPutVTOSTOSettings : public CApiBase
{
    Q_OBJECT
public:
    explicit CPutVTOSTOSettings(kprestclient::IHttpClient* client);

    // inputs
    QString raceName;
    QString className;
    QString landmarkName;
    QVector<SSoftTissueMovementInfo> softTissueLandmarkMovements;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
