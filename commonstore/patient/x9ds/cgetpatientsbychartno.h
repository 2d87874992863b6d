#pragma once
// Reads one patient by chart number (the patient list's look-up): the record
// without job, classification and race.

#include "capibase.h"
#include "commonstore_global.h"
#include "patient/x9ds/spatientinfo.h"

namespace kpquellarclient {
namespace x9ds {

class COMMONSTORE_EXPORT CGetPatientsByChartNo : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetPatientsByChartNo(kprestclient::IHttpClient* client);
    ~CGetPatientsByChartNo() override;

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
