/*
 * Gives each call to the tracing service its path, JSON body and reply decoding, while the base
 * does the sending. The session text returned by the log-in is what the log-out and tracing
 * requests carry as input, so the caller has to copy it across. Replies are decoded leniently:
 * missing values become zero, empty text or empty lists, and errorCode is stored for the caller to
 * judge.
 */
#include "nimbrelrequests.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

namespace kpnimbrelwebclient {
namespace nimbrel {

namespace {

// Gives 0 when the key is absent or its value is not a whole JSON number; the text "5" also gives
// 0, unlike in bitmaskOf().
int intOf(const QJsonObject& o, const char* name) { return o.value(QLatin1String(name)).toInt(); }

// A number or a decimal string.
qint64 bitmaskOf(const QJsonObject& o)
{
    // Going through QVariant accepts both forms: 5 and "5" each give 5, and an absent key gives 0.
    // Text can carry values above 2^53 exactly, which a number held as a double cannot.
    return o.value(QStringLiteral("bitmask")).toVariant().toLongLong();
}

// Adds one point per array item in the order received; an item that is not an object becomes a
// point of zeros, so positions in the list still match the array.
QVector<SLandmarkPoint> landmarkPoints(const QJsonArray& array)
{
    QVector<SLandmarkPoint> out;
    for (const QJsonValue& v : array) {
        const QJsonObject o = v.toObject();
        out.append({o.value(QStringLiteral("x")).toDouble(), o.value(QStringLiteral("y")).toDouble(), bitmaskOf(o)});
    }
    return out;
}

} // namespace

CAuthLoginPOST::CAuthLoginPOST(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

// Runs inside send(), so email and password must be set before that call.
void CAuthLoginPOST::makeRequest()
{
    setUrlPath(QStringLiteral("/v1/auth/login"));
    setBodyType(eJsonBody);
    setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}}));
}

// The session stays empty when the reply has none; no error message is read for this request.
void CAuthLoginPOST::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    session = reply.value(QStringLiteral("session")).toString();
    errorCode = intOf(reply, "errorCode");
}

CAuthLogoutPOST::CAuthLogoutPOST(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

void CAuthLogoutPOST::makeRequest()
{
    setUrlPath(QStringLiteral("/v1/auth/logout"));
    setBodyType(eJsonBody);
    setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("session"), session}}));
}

void CAuthLogoutPOST::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = intOf(reply, "errorCode");
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

CCephRequestPOST::CCephRequestPOST(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

// The image is named by bucket and key rather than sent along, and the session must come from an
// earlier log-in.
void CCephRequestPOST::makeRequest()
{
    setUrlPath(QStringLiteral("/v1/lumitrace/request"));
    setBodyType(eJsonBody);
    setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("bucket"), bucket},
                                              {QStringLiteral("keyname"), keyname},
                                              {QStringLiteral("planUsgId"), planUsgId},
                                              {QStringLiteral("session"), session}}));
}

// Collects into a local value and assigns it at the end, so result is replaced as a whole and not
// added to. This happens whatever errorCode says; a reply without "result" leaves three empty
// lists. For example, one outline with bitmask "4" and the point x 1.5, y 2 gives a single
// SOutline holding mask 4 and that one point.
void CCephRequestPOST::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = intOf(reply, "errorCode");
    const QJsonObject traced = reply.value(QStringLiteral("result")).toObject();
    STracingResult read;
    for (const QJsonValue& v : traced.value(QStringLiteral("outlines")).toArray()) {
        const QJsonObject o = v.toObject();
        SOutline outline;
        outline.bitmask = bitmaskOf(o);
        for (const QJsonValue& p : o.value(QStringLiteral("points")).toArray()) {
            const QJsonObject point = p.toObject();
            outline.points.append({point.value(QStringLiteral("x")).toDouble(), point.value(QStringLiteral("y")).toDouble()});
        }
        read.outlines.append(outline);
    }
    read.hardTissueLandmarks = landmarkPoints(traced.value(QStringLiteral("hardTissueLandmarks")).toArray());
    read.softTissueLandmarks = landmarkPoints(traced.value(QStringLiteral("softTissueLandmarks")).toArray());
    result = read;
}

CAuthVerifyPOST::CAuthVerifyPOST(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

void CAuthVerifyPOST::makeRequest()
{
    setUrlPath(QStringLiteral("/v1/auth/verify"));
    setBodyType(eJsonBody);
    setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}}));
}

// Sends the same fields as the log-in but reads no session; the outcome is just the code and its
// message.
void CAuthVerifyPOST::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = intOf(reply, "errorCode");
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace nimbrel
} // namespace kpnimbrelwebclient
