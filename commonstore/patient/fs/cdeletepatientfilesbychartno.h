#pragma once
// Deletes every file and record of a patient.

#include "capibase.h"
#include "commonstore_global.h"

#include <QString>

namespace kpquellarclient {
namespace fs {

class COMMONSTORE_EXPORT CDeletePatientFilesByChartNo : public CApiBase
{
    Q_OBJECT
public:
    explicit CDeletePatientFilesByChartNo(kprestclient::IHttpClient* client);
    ~CDeletePatientFilesByChartNo() override;

    // input
    QString chartNo;
    // outputs
    int errorCode = 0;
    int deletedFiles = 0;
    int undeletedFiles = 0;
    int deletedDbRows = 0;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace fs
} // namespace kpquellarclient
