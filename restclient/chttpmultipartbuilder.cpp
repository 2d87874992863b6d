#include "chttpmultipartbuilder.h"

#include "csentoncebody.h"

#include <QHttpMultiPart>
#include <QHttpPart>
#include <QMimeDatabase>
#include <QNetworkRequest>

namespace kpquellarclient {

void CHttpMultiPartBuilder::addFilePart(const QString& name, const QString& contentType, QIODevice* device)
{
    if (!m_multiPart || !device)
        return;
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"uploadfile\"").arg(name));
    // Sent once: the multipart body owns it, and it the device.
    part.setBodyDevice(new kprestclient::CSentOnceBody(device, m_multiPart));
    m_multiPart->append(part);
}

void CHttpMultiPartBuilder::addFormField(const QString& name, const QString& value)
{
    if (!m_multiPart)
        return;
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBodyDevice(new kprestclient::CSentOnceBody(value.toUtf8(), m_multiPart)); // the multipart body owns it
    m_multiPart->append(part);
}

QString CHttpMultiPartBuilder::detectContentType(QIODevice* device)
{
    const QString fallback = QStringLiteral("application/octet-stream");
    if (!device)
        return fallback;
    const QMimeType type = QMimeDatabase().mimeTypeForData(device);
    return type.isValid() && !type.name().isEmpty() ? type.name() : fallback;
}

} // namespace kpquellarclient
