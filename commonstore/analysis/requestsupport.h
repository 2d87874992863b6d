#pragma once
// Small helpers for the requests the analysis definitions keep pending.

#include <QObject>
#include <QString>

namespace kalvora {

// Cuts `request` off `receiver`, deletes it later and forgets it.
template <typename Request>
void releaseLater(Request*& request, QObject* receiver)
{
    if (!request)
        return;
    QObject::disconnect(request, nullptr, receiver, nullptr);
    request->deleteLater();
    request = nullptr;
}

// The log line of a failed request, led by the request's name.
inline QString requestFailureLine(const QString& name, int networkError, int errorCode)
{
    return name
           + QStringLiteral(" : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2)")
                 .arg(networkError)
                 .arg(errorCode);
}

} // namespace kalvora
