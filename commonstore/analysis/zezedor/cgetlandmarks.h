#pragma once
// One landmark definition by name and modality.

#include "capibase.h"
#include "commonstore_global.h"
#include "slandmarkinfo.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetLandmarks : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetLandmarks(kprestclient::IHttpClient* client);
    ~CGetLandmarks() override;

    // inputs
    QString name;
    qint32 modalityIndex = -1;

    // outputs
    qint32 errorCode = 0;
    SLandmarkInfo landmarkInfo;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
