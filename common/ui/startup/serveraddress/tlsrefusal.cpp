/*
 * Turns the certificate errors of a network reply into a text for the user. keepTlsRefusal hooks
 * the reply's sslErrors signal, and describeTlsRefusal then builds the lines that land in the
 * caller's string.
 */
#include "serveraddress/tlsrefusal.h"

#include "translation.h"

#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslError>
#include <QStringList>
#include <QUrl>

namespace kalvora {

namespace {

QString issuerOf(const QSslCertificate& certificate)
{
    QStringList parts;
    for (const QSslCertificate::SubjectInfo field : {QSslCertificate::CommonName, QSslCertificate::Organization})
        parts << certificate.issuerInfo(field);
    // An empty entry would leave a stray separator: "A" and an empty organisation give "A", not
    // "A, ".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString describeTlsRefusal(const QUrl& url, const QList<QSslError>& errors)
{
    if (errors.isEmpty())
        return QString();
    QStringList reasons;
    QString issuer;
    QStringList names;
    for (const QSslError& error : errors) {
        if (!reasons.contains(error.errorString()))
            reasons << error.errorString();
        const QSslCertificate certificate = error.certificate();
        // Issuer and subject are taken together, so both describe the same certificate; the search
        // ends at the first one with an issuer.
        if (issuer.isEmpty() && !certificate.isNull()) {
            issuer = issuerOf(certificate);
            names = certificate.subjectInfo(QSslCertificate::CommonName);
        }
    }
    QString text = msg("The server's certificate was refused.") + QLatin1Char('\n')
                   + msg("Host: ") + url.host() + QLatin1Char('\n')
                   + msg("Reason: ") + reasons.join(QStringLiteral("; ")) + QLatin1Char('\n')
                   + msg("Issued by: ") + (issuer.isEmpty() ? msg("unknown") : issuer);
    if (!names.isEmpty())
        text += QLatin1Char('\n') + msg("Issued to: ") + names.join(QStringLiteral(", "));
    return text;
}

void keepTlsRefusal(QNetworkReply* reply, QString* text)
{
    if (!reply || !text)
        return;
    // The handler only records the text and does not ignore the errors, so it lets no refused
    // connection through. The string must outlive the reply.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply, text](const QList<QSslError>& errors) {
        *text = describeTlsRefusal(reply->url(), errors);
    });
}

} // namespace kalvora
