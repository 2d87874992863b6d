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
    // With `attemptId`, the add of that identity (the dialog's new patient).
    static bool addIsUnsettled(const QString& chartNo, const QString& attemptId = QString());

    // input
    SPatientInfo patientInfo;
    // outputs
    int errorCode = 0;
    QString errorMessage;
    // The chart number of the patient found as an earlier press's (eFoundFirst, eFoundEarlier).
    QString storedChartNo;

protected:
    void buildRequest() override;
    void parseReply() override;
    CApiBase* newLookup() override;
    QStringList listedIds(CApiBase* lookup) const override;
    bool findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt) override;
    // The chart number: a second try sends another registration time.
    QString attemptKey() const override;
    // The chart number.
    CCreateOwner ownerKey() const override;
};

} // namespace x9ds
} // namespace kpquellarclient
