#pragma once
// Adds one appointment.

#include "czezedorwritebase.h"
#include "sschedule.h"

namespace kpquellarclient {
namespace zezedor {

class CPostSchedulesR3 : public CZezedorWriteBase
{
    Q_OBJECT
public:
    explicit CPostSchedulesR3(kprestclient::IHttpClient* client);

    // inputs
    SSchedule schedule;
    // outputs: the new schedule's id, written only by a parsed reply
    int id = -1;

protected:
    QString urlPath() const override;
    bool writeBody(QJsonObject& body) const override;
    void parseReply() override;
};

} // namespace zezedor
} // namespace kpquellarclient
