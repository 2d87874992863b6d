#include "cpostpdffilebychartno.h"

#include <QJsonArray>
#include <QJsonObject>
#include "chttpmultipartbuilder.h"

#include <QHttpMultiPart>

namespace kpquellarclient {
namespace fs {

CPostPDFFileByChartNo::CPostPDFFileByChartNo(kprestclient::IHttpClient* client)
    : CApiBase(client, ePost)
{
}

void CPostPDFFileByChartNo::buildRequest()
{
    setUrlPath(QStringLiteral("/epiapi/analysischarts"));
    setBodyType(eMultiPartBody);
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    CHttpMultiPartBuilder builder(multi);
    builder.addFormField(QStringLiteral("chartNumber"), chartNumber);
    builder.addFilePart(QStringLiteral("attachedFile"), CHttpMultiPartBuilder::detectContentType(attachedFile),
                        attachedFile);
    builder.addFormField(QStringLiteral("attachedFileName"), attachedFileName);
    setMultiPart(multi);
}

void CPostPDFFileByChartNo::parseReply()
{
    const QJsonObject reply = m_replyJson.object();
    errorCode = reply.value(QStringLiteral("errorCode")).toInt();
    errorMessage = reply.value(QStringLiteral("errorMessage")).toString();
}

} // namespace fs
} // namespace kpquellarclient
