#pragma once
// How a mail goes out: over SMTP with the shared settings' server, or, for
// an address of the mail provider, through the provider's upload after an
// OAuth 2.0 authorisation that the mail sender runs itself. Also the
// provider's data policy notice and its "do not show again" switch.

#include "mailcourierrecords.h"

#include <QHash>
#include <QString>

class QWidget;

namespace kalvora {

// The provider's registration and hosts: the section "GmailAPI" of
// "KalvoraAuthClient.ini" in the setting folder. "ClientId" and
// "ClientSecret" are enciphered as the log-in clients' values are;
// "AccountsHost", "TokenHost", "ApiHost" and "PolicyHost" (host, or
// host:port) replace the provider's public hosts.
struct SMailProviderConfig
{
    QString clientId;
    QString clientSecret;
    QString accountsHost = QStringLiteral("accounts.google.com");
    QString tokenHost = QStringLiteral("oauth2.googleapis.com");
    QString apiHost = QStringLiteral("www.googleapis.com");
    QString policyHost = QStringLiteral("developers.google.com");
};
extern const char* const kMailProviderClientSection; // "GmailAPI"
SMailProviderConfig readMailProviderConfig();

enum EMailScope { eMailScopeUserInfoEmail = 0, eMailScopeSend = 1 };
// Scope number to its URL on the provider's API host.
QHash<int, QString> mailScopeUrls();

// True when the trimmed address ends with "@" and the provider's mail
// domain, in any letter case. The send mode and the notice both go by it.
bool isMailProviderAddress(const QString& address);

Mailcourier::SEMailConnectionInfo makeEMailConnectionInfo(const QString& smtpServer, int port,
                                                         const QString& emailAddress, const QString& password,
                                                         int security);

// "DontShowGmailAPIPolicy" of "Velmora"/"KAVR_EMAIL" in the per-user native settings.
bool readDontShowGmailAPIPolicy();
void writeDontShowGmailAPIPolicy(bool value);

// The policy notice for the configured sender address, unless switched off;
// only OK with the box ticked switches it off.
void showMailProviderPolicyNotice(const QString& emailAddress, QWidget* parent);

} // namespace kalvora
