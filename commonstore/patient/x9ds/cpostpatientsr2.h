#pragma once
// Registers a new patient.

#include "capibase.h"
#include "commonstore_global.h"
#include "patient/x9ds/spatientinfo.h"

namespace kpquellarclient {
namespace x9ds {

class COMMONSTORE_EXPORT CPostPatientsR2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostPatientsR2(kprestclient::IHttpClient* client);
    ~CPostPatientsR2() override;

    // input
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
