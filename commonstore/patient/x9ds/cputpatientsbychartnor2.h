#pragma once
// Replaces the record of the patient the server knows under chartNo.

#include "capibase.h"
#include "commonstore_global.h"
#include "patient/x9ds/spatientinfo.h"

namespace kpquellarclient {
namespace x9ds {

class COMMONSTORE_EXPORT CPutPatientsByChartNoR2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CPutPatientsByChartNoR2(kprestclient::IHttpClient* client);
    ~CPutPatientsByChartNoR2() override;

    // inputs: the chart number the server knows, and the new values
    QString chartNo;
    SPatientInfo patientInfo;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace x9ds
} // namespace kpquellarclient
