#pragma once
// What the web server's and the cloud tracing service's request bases share:
// the URL under the client's base, the send by method, the time-out timer.

#include <QByteArray>
#include <QString>
#include <QUrl>

class QHttpMultiPart;
class QNetworkReply;
class QObject;
class QTimer;

namespace kprestclient {

class IHttpClient;

struct SRequestParts
{
    // The request bases' numbering: get, post, put, patch, delete.
    int method = 0;
    QUrl url;
    QByteArray json;
    // A post sends this body instead of the JSON when set.
    QHttpMultiPart* multiPart = nullptr;
    QByteArray deleteBody;
    // A GET on the client's side connections (IHttpClient::getAside).
    bool aside = false;
};

// The path under the client's base URL.
QUrl requestUrl(const IHttpClient* client, const QString& path);
// Sends the request; nullptr when nothing went out.
QNetworkReply* dispatchRequest(IHttpClient* client, const SRequestParts& parts);
// A started single-shot timer owned by `owner` in place of `previous`; a
// negative limit becomes the default request wait first.
QTimer* restartRequestTimer(QTimer* previous, QObject* owner, int& timeout);

} // namespace kprestclient
