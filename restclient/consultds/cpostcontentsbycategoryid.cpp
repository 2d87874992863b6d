/*
 * Reads a category's contents with one POST per page, appending each accepted page to contentList;
 * the paged base advances pageNum and runs buildRequest() again for the next page.
 */
#include "cpostcontentsbycategoryid.h"

namespace kpquellarclient {
namespace consultds {

CPostContentsByCategoryId::CPostContentsByCategoryId(kprestclient::IHttpClient* client)
    : CPagedReadBase(client, ePost)
{
}

void CPostContentsByCategoryId::buildRequest()
{
    setUrlPath(QStringLiteral("/api/v1/consultds/contentsbycategoryid"));
    setBodyType(eJsonBody);
    setRequestJson(QJsonDocument(QJsonObject {{QStringLiteral("nCategoryId"), nCategoryId}, {QStringLiteral("pageNum"), pageNum}, {QStringLiteral("numItems"), numItems}}));
}

void CPostContentsByCategoryId::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    // A reply without the list is no empty category: its contents could not be read.
    if (refuseUnlessList(reply.value(QStringLiteral("contentList")), QStringLiteral("contents"))) {
        // The refusal is the request's, not the reply's, so the code read above is replaced.
        errorCode = getErrorCode();
        return;
    }
    if (firstPage())
        contentList.clear();
    const QVector<SConsultContent> page = readContents(reply.value(QStringLiteral("contentList")));
    // The first content's id is the page's key, by which takePage() spots a repeated first page;
    // an empty page has an empty key.
    if (takePage(page.size(), page.isEmpty() ? QString() : QString::number(page.first().nContentId)))
        contentList += page;
}

} // namespace consultds
} // namespace kpquellarclient
