#pragma once
// A refused certificate told as the user can act on it: the host asked, why
// the certificate was refused and who issued it.

#include <QList>
#include <QString>

class QNetworkReply;
class QSslError;
class QUrl;

namespace kalvora {

// The refusal of the certificate the host of `url` showed: its host, each
// reason and the certificate's issuer; empty without errors.
QString describeTlsRefusal(const QUrl& url, const QList<QSslError>& errors);

// Keeps the refusal of the reply's certificate in `text` (through
// describeTlsRefusal) when its TLS handshake meets errors. The reply still
// fails: the errors are never ignored.
void keepTlsRefusal(QNetworkReply* reply, QString* text);

} // namespace kalvora
