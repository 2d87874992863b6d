#include "cgetpracticechairs.h"

#include "creplyshape.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetPracticeChairs::CGetPracticeChairs(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    setNoneOnNotFound(true);
}

void CGetPracticeChairs::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/practicechairs"));
}

void CGetPracticeChairs::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const QJsonValue list = reply.value(QStringLiteral("chairs"));
    // The list must be there, each chair of the record's types.
    const bool read = kprestclient::isListOf(list, {{"seqNo", QJsonValue::Double}, {"name", QJsonValue::String}});
    if (read) {
        for (const QJsonValue& value : list.toArray())
            chairs.append(SPracticeChair::fromJson(value.toObject()));
    }
    setReadState(read ? kprestclient::ERead::eFound : kprestclient::ERead::eUnreadable);
}

} // namespace zezedor
} // namespace kpquellarclient
