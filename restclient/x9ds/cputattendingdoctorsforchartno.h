#pragma once
// Stores the names of a patient's attending doctors.

#include "capibase.h"

#include <QString>
#include <QStringList>

namespace kpquellarclient {
namespace x9ds {

class CPutAttendingDoctorsForChartNo : public CApiBase
{
    Q_OBJECT
public:
    explicit CPutAttendingDoctorsForChartNo(kprestclient::IHttpClient* client);

    // inputs
    QString chartNo;
    QStringList doctorList;
    // output
    int errorCode = 0;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace x9ds
} // namespace kpquellarclient
