#pragma once
// One analysis definition by name and modality.

#include "capibase.h"
#include "commonstore_global.h"
#include "sanalysisinfo.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetAnalyses : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetAnalyses(kprestclient::IHttpClient* client);
    ~CGetAnalyses() override;

    // inputs
    QString name;
    qint32 modalityIndex = -1;

    // outputs
    qint32 errorCode = 0;
    SAnalysisInfo analysisInfo;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
