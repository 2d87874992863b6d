#pragma once
// The clinic's opening hours.

#include "capibase.h"
#include "spracticehour.h"

#include <QVector>

namespace kpquellarclient {
namespace zezedor {

class CGetPracticeHours : public CApiBase
{
    Q_OBJECT
public:
    explicit CGetPracticeHours(kprestclient::IHttpClient* client);

    // outputs; a reply without "practiceHour" leaves clock type 0 and no entries
    int errorCode = 0;
    int clockType = 0;
    QVector<SPracticeTime> practiceTimes;

protected:
    void buildRequest() override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
