#pragma once
// The formula functions of the analysis engine.

#include "capibase.h"
#include "commonstore_global.h"
#include "sanalysisinfo.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class COMMONSTORE_EXPORT CGetFormulas : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetFormulas(kprestclient::IHttpClient* client);
    ~CGetFormulas() override;

    // outputs
    qint32 errorCode = 0;
    QVector<kalvora::CFormula> formulas;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
