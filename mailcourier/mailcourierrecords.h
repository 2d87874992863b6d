#pragma once
// The records that cross the mail sender's boundary: how to reach the account
// (SMTP, the provider's OAuth 2.0 and upload) and one message. Value types only.
//
// The provider's host names, the full scope URLs and the OAuth client's id and
// secret are configuration: the callers fill them in. Only the fixed paths
// and keys have defaults here.

#include <QList>
#include <QString>
#include <QStringList>

namespace Mailcourier {

// Path endings of the provider's two scopes, by scope number.
enum EScope { eScopeUserInfoEmail = 0, eScopeSend = 1 };
inline QString scopeSuffix(int scope)
{
    return scope == eScopeSend ? QStringLiteral("/auth/gmail.send") : QStringLiteral("/auth/userinfo.email");
}

constexpr const char* kAuthorizationPath = "/o/oauth2/v2/auth";
constexpr const char* kTokenPath = "/token";
constexpr const char* kUploadPath = "/upload/gmail/v1/users/me/messages/send";
constexpr const char* kUploadQuery = "uploadType=media";

struct SSmtpInfo
{
    QString server;
    int port = 0;
    int security = 0; // 0 None, 1 Auto, 2 SSL (implicit TLS), 3 TLS (STARTTLS, required)
    QString user;     // also the account address OAuth 2.0 must confirm
    QString password; // only with authMode 1
};

struct SOAuth2Info
{
    int providerType = 1;
    QString clientId;
    QString clientSecret;
    QStringList scopes;       // user-information e-mail scope, then the send scope
    QString authorizationUrl; // https://<accounts host>/o/oauth2/v2/auth
    QString tokenUrl;         // https://<token host>/token
    bool usePkce = true;
    QString challengeMethod = QStringLiteral("S256");
    QString accessTokenKey = QStringLiteral("access_token");
    QString refreshTokenKey = QStringLiteral("refresh_token");
    QString expiresInKey = QStringLiteral("expires_in");
    QString scopeKey = QStringLiteral("scope");
    QString userInfoHost;
    int userInfoPort = 443;
    QString userInfoVerb = QStringLiteral("GET");
    QString userInfoPath = QStringLiteral("/oauth2/v3/userinfo");
    QString emailKey = QStringLiteral("email");
    QString nameKey = QStringLiteral("name");
};

struct SHttpSendInfo
{
    int senderType = 1;
    QString verb = QStringLiteral("POST");
    QString charset = QStringLiteral("utf-8");
    QString url; // https://<upload host>/upload/gmail/v1/users/me/messages/send?uploadType=media
    QString contentType = QStringLiteral("message/rfc822");
    bool md5 = false;
    bool gzip = true;
};

struct SEMailConnectionInfo
{
    int authMode = 1; // 1 password, 2 OAuth 2.0
    int sendMode = 1; // 1 SMTP, 2 the provider's upload
    SOAuth2Info oauth;
    SSmtpInfo smtp;
    SHttpSendInfo upload;
};

struct SEmailRecipient
{
    QString name;
    QString address;
    int type = 1; // 1 To, 2 Cc, 3 Bcc; other values are left out
};

struct SEmailData
{
    QString fromName;
    QString fromAddress;
    QString subject;
    QString body;            // HTML
    QStringList attachments; // full paths
    QList<SEmailRecipient> recipients;
};

} // namespace Mailcourier
