#pragma once
// The names of a patient's attending doctors.

#include "capibase.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace x9ds {

class CGetAttendingDoctorsForChartNo : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetAttendingDoctorsForChartNo(kprestclient::IHttpClient* client);

    // input
    QString chartNo;
    // outputs
    int errorCode = 0;
    QVector<QString> doctorNameList;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace x9ds
} // namespace kpquellarclient
