#pragma once
// The chart documents stored for a patient.

#include "capibase.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

struct SPatientChartInfo
{
    QString createdDateTime;
    QString updatedDateTime;
    int chartType = 0;
    QString chartFileName;
};

class CGetPatientCharts : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetPatientCharts(kprestclient::IHttpClient* client);

    // input
    QString chartNo;
    // outputs
    int errorCode = 0;
    QVector<SPatientChartInfo> patientCharts;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
