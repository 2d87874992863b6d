/*
 * Fetches the profilogram's normal landmark positions with a GET and flattens each list entry into
 * one record, turning its gender letter into a number on the way.
 */
#include "cgetprofilogramnormaldata.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace kpquellarclient {
namespace zezedor {

namespace {

// The gender codes of the analysis definitions, compared whole and case-sensitively.
int genderOfCode(const QString& code)
{
    // The position in this list is the result, so its order must stay: "M" gives 0, "F" 1, "O" 2,
    // and another text, such as "m" or an empty one, gives -1.
    static const QStringList codes = {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("O")};
    return codes.indexOf(code);
}

} // namespace

CGetProfilogramNormalData::CGetProfilogramNormalData(kprestclient::IHttpClient* client)
    : CApiBase(client, eGet)
{
}

CGetProfilogramNormalData::~CGetProfilogramNormalData() = default;

void CGetProfilogramNormalData::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/zezedor/profilogramnormaldata"));
}

void CGetProfilogramNormalData::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    m_errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    const QJsonArray list = reply.value(QStringLiteral("normalData")).toArray();
    for (const QJsonValue& item : list) {
        // An entry that is no object is not skipped: it reads as empty and is appended with zero
        // position and age, no name and gender -1.
        const QJsonObject o = item.toObject();
        SProfilogramNormalData data;
        data.posY = o.value(QStringLiteral("posY")).toDouble();
        data.posX = o.value(QStringLiteral("posX")).toDouble();
        data.age = o.value(QStringLiteral("age")).toDouble();
        data.landmarkName = o.value(QStringLiteral("landmarkName")).toString();
        data.gender = genderOfCode(o.value(QStringLiteral("gender")).toString());
        m_normalData.append(data);
    }
}

} // namespace zezedor
} // namespace kpquellarclient
