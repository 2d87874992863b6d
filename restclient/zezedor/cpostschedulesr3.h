#pragma once
// Adds one appointment. Its first attempt is found in the schedules of its
// own period: one equal to it in every member the server takes but the type
// (which that list sends as a text), whose id is not among the known ones.

#include "ccreatebase.h"
#include "sschedule.h"

namespace kpquellarclient {
namespace zezedor {

class CPostSchedulesR3 : public CCreateBase
{
    Q_OBJECT
public:
    explicit CPostSchedulesR3(kprestclient::IHttpClient* client);

    // inputs
    SSchedule schedule;
    // outputs: the new schedule's id, written only by a parsed reply or the lookup
    int errorCode = 0;
    QString errorMessage;
    int id = -1;

protected:
    void buildRequest() override;
    void parseReply() override;
    CApiBase* newLookup() override;
    QStringList listedIds(CApiBase* lookup) const override;
    bool findOwn(CApiBase* lookup, const QStringList& known, const QJsonObject& attempt) override;
    // The day and the patient of the appointment.
    CCreateOwner ownerKey() const override;
};

} // namespace zezedor
} // namespace kpquellarclient
