#pragma once
// Registers a new patient. The chart number, chosen before the first send,
// is its identity: the first attempt is the patient of that number with
// this one's names.

#include "ccreatebase.h"
#include "commonstore_global.h"
#include "patient/x9ds/spatientinfo.h"

namespace kpquellarclient {
namespace x9ds {

class COMMONSTORE_EXPORT CPostPatientsR2 : public CCreateBase
{
    Q_OBJECT
public:
    explicit CPostPatientsR2(kprestclient::IHttpClient* client);
    ~CPostPatientsR2() override;

    // An add of that chart number sent without an answer and not found since:
    // the next add looks for it first, so that a patient found is that add's.
    static bool addIsUnsettled(const QString& chartNo);

    // input
    SPatientInfo patientInfo;
    // outputs
    int errorCode = 0;
    QString errorMessage;

protected:
    void buildRequest() override;
    void parseReply() override;
    CApiBase* newLookup() override;
    bool findOwn(CApiBase* lookup, const QStringList& known) override;
    // The chart number: a second try sends another registration time.
    QString attemptKey() const override;
};

} // namespace x9ds
} // namespace kpquellarclient
