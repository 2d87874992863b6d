#pragma once
// Patients by keyword or by recordset creation period, one page at a time.

#include "capibase.h"
#include "ssearchedpatientinfo.h"

namespace kpquellarclient {
namespace x9ds {

struct SSearchCondition
{
    int doctorAccountSelect = eDoctorAccountAll; // -1: "select" is not sent
    QString accountName;
    QString recordsetCreatedTimeFrom;
    QString recordsetCreatedTimeTo;
    int searchMethod = eByRecordsetCreatedTime; // -1: "method" is not sent
    QString keyword;
};

class CPostPatientsForConditionP2 : public CApiBase
{
    Q_OBJECT
public:
    explicit CPostPatientsForConditionP2(kprestclient::IHttpClient* client);

    // inputs
    SSearchCondition condition;
    int pageNum = 0;
    int numItems = 0;
    // outputs
    int errorCode = 0;
    QVector<SSearchedPatientInfo> searchedPatientList; // at most numItems when that is set
    int n_cnt = 0;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace x9ds
} // namespace kpquellarclient
