#pragma once
// Stores the chart entry of a patient.

#include "capibase.h"

#include <QString>

namespace kpquellarclient {
namespace zezedor {

class CPutPatientCharts : public CApiBase
{
    Q_OBJECT
public:
    explicit CPutPatientCharts(kprestclient::IHttpClient* client);

    // inputs
    QString chartNo;
    QString updatedDateTime;
    QString chartFileName;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
