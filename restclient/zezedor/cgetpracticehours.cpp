/*
 * Fetches the clinic's opening hours with a GET and takes them over only when the whole record
 * passes a type check. The read state then tells a caller whether the clock type and times came
 * from the reply or are mere defaults.
 */
#include "cgetpracticehours.h"

#include "creplyshape.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetPracticeHours::CGetPracticeHours(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    setShareable(true);
    setNoneOnNotFound(true);
}

void CGetPracticeHours::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/practicehours"));
}

void CGetPracticeHours::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // A missing key gives an undefined value and an empty record, so the isObject() test below
    // decides, not the conversion.
    const QJsonValue value = reply.value(QStringLiteral("practiceHour"));
    const QJsonObject record = value.toObject();
    // The hours must hold their list of times, each of the record's types.
    const bool read = value.isObject() && kprestclient::hasMemberTypes(record, {{"clockType", QJsonValue::Double}})
                      && kprestclient::isListOf(record.value(QStringLiteral("practiceTimes")),
                                                {{"seqNo", QJsonValue::Double}, {"days", QJsonValue::String},
                                                 {"startTime", QJsonValue::String}, {"endTime", QJsonValue::String}});
    // Both outputs are assigned from this one record, so a failed check also clears what an
    // earlier parse had left.
    const SPracticeHour hour = read ? SPracticeHour::fromJson(record) : SPracticeHour();
    clockType = hour.clockType;
    practiceTimes = hour.practiceTimes;
    setReadState(read ? kprestclient::ERead::eFound : kprestclient::ERead::eUnreadable);
}

} // namespace zezedor
} // namespace kpquellarclient
