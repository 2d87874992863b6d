#include "cschedulechange.h"

#include "hub/ccommonstore.h"
#include "logsink.h"
#include "practice/cpracticeshelper.h"

namespace kalvora {

CScheduleChange::CScheduleChange(kprestclient::CHttpClient* client)
    : m_client(client ? client : CCommonstore::getInstance().getHttpClient())
{
}

int CScheduleChange::post(const kpquellarclient::zezedor::SScheduleInfo& schedule, const QString& attemptId)
{
    int id = -1;
    const int result = CPracticesHelper::postSchedule(m_client, schedule, &id, &m_lastOutcome, attemptId);
    if (result == 0) {
        if (id > 0) {
            m_posted.append(id);
        } else {
            logPractice(QStringLiteral("A new schedule came back without an id; it cannot be taken back."));
        }
    }
    return result;
}

int CScheduleChange::put(int oldId, const kpquellarclient::zezedor::SScheduleInfo& schedule)
{
    return CPracticesHelper::putSchedule(m_client, oldId, schedule);
}

int CScheduleChange::remove(int id)
{
    return CPracticesHelper::deleteSchedule(m_client, id);
}

bool CScheduleChange::undo()
{
    bool clean = true;
    while (!m_posted.isEmpty()) {
        const int id = m_posted.takeLast();
        if (CPracticesHelper::deleteSchedule(m_client, id) != 0) {
            logPractice(QStringLiteral("undo schedule change: schedule %1 could not be deleted and is left on the server")
                            .arg(id));
            clean = false;
        }
    }
    return clean;
}

void logPractice(const QString& text)
{
    Logsink::GetInstance().Log("Practice", Logsink::Info, text);
}

} // namespace kalvora
