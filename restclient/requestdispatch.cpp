#include "requestdispatch.h"

#include "ihttpclient.h"
#include "cwaits.h"

#include <QHttpMultiPart>
#include <QTimer>

namespace kprestclient {

QUrl requestUrl(const IHttpClient* client, const QString& path)
{
    const QString base = client ? client->baseUrl() : QString();
    return QUrl(base + path, QUrl::TolerantMode);
}

QNetworkReply* dispatchRequest(IHttpClient* client, const SRequestParts& parts)
{
    // The content type is the client's, shared by every request on it: each
    // request names its own as it goes out, not when it was built, so a
    // multipart post sent in between does not relabel a JSON body.
    if (parts.method != 0 && !parts.multiPart)
        client->setContentType(QStringLiteral("application/json"));
    switch (parts.method) {
    case 0:
        return parts.aside ? client->getAside(parts.url) : client->get(parts.url);
    case 1:
        if (parts.multiPart) {
            client->setContentType(QStringLiteral("multipart/form-data; boundary=\"%1\"")
                                       .arg(QString::fromLatin1(parts.multiPart->boundary())));
            return client->postMultiPart(parts.url, parts.multiPart);
        }
        return client->post(parts.url, parts.json);
    case 2:
        return client->put(parts.url, parts.json);
    case 3:
        return client->patch(parts.url, parts.json);
    case 4:
        return client->deleteResource(parts.url, parts.deleteBody);
    default:
        return nullptr;
    }
}

QTimer* restartRequestTimer(QTimer* previous, QObject* owner, int& timeout)
{
    if (previous) {
        previous->stop();
        delete previous;
    }
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    if (timeout < 0)
        timeout = kalvora::CWaits::request();
    timer->setInterval(timeout);
    timer->start();
    return timer;
}

} // namespace kprestclient
