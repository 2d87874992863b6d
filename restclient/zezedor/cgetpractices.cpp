/*
 * Fetches the clinic record with a GET and checks the types of its members, then those of its
 * nested logo, before reading it. One flag, practiceFound, decides both the record handed out and
 * the read state, so the two cannot disagree.
 */
#include "cgetpractices.h"

#include "creplyshape.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

CGetPractices::CGetPractices(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
    setShareable(true);
    setNoneOnNotFound(true);
}

void CGetPractices::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/practices"));
}

void CGetPractices::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    using kprestclient::hasMemberTypes;
    const QJsonValue value = reply.value(QStringLiteral("practice"));
    // toObject() gives an empty object for anything else, so the checks can run on it;
    // value.isObject() is what rejects a missing or null "practice".
    const QJsonObject record = value.toObject();
    // A record with a member of the wrong type is no record: it is not read.
    practiceFound = value.isObject()
                    && hasMemberTypes(record, {{"name", QJsonValue::String}, {"web", QJsonValue::String},
                                               {"phone", QJsonValue::String}, {"fax", QJsonValue::String},
                                               {"address", QJsonValue::String}, {"state", QJsonValue::String},
                                               {"country", QJsonValue::String}, {"zipcode", QJsonValue::String},
                                               {"clockType", QJsonValue::Double}, {"logo", QJsonValue::Object}})
                    && hasMemberTypes(record.value(QStringLiteral("logo")).toObject(),
                                      {{"preferrendLogo", QJsonValue::Double}, {"textLogo", QJsonValue::String},
                                       {"textLogoFontFamily", QJsonValue::String}, {"imageLogo", QJsonValue::String}});
    // Replaced as a whole: after an unreadable reply the caller sees a default record, never one
    // from an earlier parse or one filled in part.
    practice = practiceFound ? SPracticeInfo::fromJson(record) : SPracticeInfo();
    setReadState(practiceFound ? kprestclient::ERead::eFound : kprestclient::ERead::eUnreadable);
}

} // namespace zezedor
} // namespace kpquellarclient
