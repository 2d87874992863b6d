/*
 * Declares a request without inputs whose result is a flat list of definitions, each paired with
 * its modality.
 */
#pragma once
// Every analysis definition of every modality.

#include "capibase.h"
#include "commonstore_global.h"
#include "sanalysisinfo.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetAnalysesByAllModalities : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetAnalysesByAllModalities(kprestclient::IHttpClient* client);
    ~CGetAnalysesByAllModalities() override;

    // outputs
    qint32 errorCode = 0;
    // The first member is the modality text from the reply, not an index; a modality without
    // definitions adds no pair.
    QVector<QPair<QString, SAnalysisInfo>> analyses;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
