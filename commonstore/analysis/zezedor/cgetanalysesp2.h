#pragma once
// The analyses of one modality, listed.

#include "capibase.h"
#include "commonstore_global.h"
#include "sanalysisinfo.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetAnalysesP2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetAnalysesP2(kprestclient::IHttpClient* client);
    ~CGetAnalysesP2() override;

    // inputs
    qint32 modalityIndex = -1;

    // outputs
    qint32 errorCode = 0;
    QVector<SAnalysisItem> analyses;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
