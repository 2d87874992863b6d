#pragma once
// Reads one patient by chart number.

#include "capibase.h"
#include "commonstore_global.h"
#include "patient/x9ds/spatientinfo.h"

namespace kpquellarclient {
namespace x9ds {

class COMMONSTORE_EXPORT CGetPatientsByChartNoR2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetPatientsByChartNoR2(kprestclient::IHttpClient* client);
    ~CGetPatientsByChartNoR2() override;

    // input
    QString chartNo;
    // outputs
    int errorCode = 0;
    SPatientInfo patientInfo;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace x9ds
} // namespace kpquellarclient
