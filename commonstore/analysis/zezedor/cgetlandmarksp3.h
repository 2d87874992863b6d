#pragma once
// The landmarks of one type code and one modality, listed.

#include "capibase.h"
#include "commonstore_global.h"
#include "sanalysisinfo.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetLandmarksP3 : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetLandmarksP3(kprestclient::IHttpClient* client);
    ~CGetLandmarksP3() override;

    // inputs
    qint32 landmarkType = -1;  // index into "HL, SL, KO, SO, CL"
    qint32 modalityIndex = -1; // index into the modality list

    // outputs
    qint32 errorCode = 0;
    QVector<SLandmarkItem> landmarks;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
