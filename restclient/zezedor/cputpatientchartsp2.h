#pragma once
// Registers a patient chart with both of its times and its type, as the
// patient import stores the charts of a package.

#include "capibase.h"

#include <QString>

namespace kpquellarclient {
namespace zezedor {

class CPutPatientChartsP2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CPutPatientChartsP2(kprestclient::IHttpClient* client);

    // inputs
    QString chartNo;
    QString updatedDateTime;
    QString chartFileName;
    QString createdDateTime;
    int chartType = 0;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
