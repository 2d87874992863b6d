#pragma once
// The OAuth 2.0 authorisation of the mail account: the browser flow with PKCE,
// the refresh token kept enciphered in the token file between runs, the
// access-token refresh and the user-information request that names the
// authorised account. Internal to the library; the service object holds one.
//
// The state is read and written by the worker thread that sends and by the
// GUI thread's timed refresh, so every access goes through one lock. The lock
// is never held across network traffic or the wait for the browser.

#include "mailcourierrecords.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

class CSMTPAuthManager : public QObject
{
    Q_OBJECT
public:
    explicit CSMTPAuthManager(QObject* parent = nullptr);
    ~CSMTPAuthManager() override;

    // 0, or -1 with lastError() set.
    int authorize(bool force);
    // Forgets the tokens and the account and deletes the token folder.
    void clear();
    int loadTokenInfo();
    int saveTokenInfo();
    int refreshAccessToken();
    // Names the account that `accessToken` belongs to.
    int queryUserInfo(const QString& accessToken);

    void setProductName(const QString& name);
    void setSuccessHtml(const QString& html);
    void setFailHtml(const QString& html);
    void setOAuthInfo(const Mailcourier::SOAuth2Info& info);

    QString accessToken() const;
    QString userAddr() const;
    QStringList grantedScopes() const;
    qint64 expiresIn() const;
    bool isAuthorized() const;
    QString lastError() const;
    Mailcourier::SOAuth2Info oauthInfo() const;

    // "<generic data location>/velmora/common/oauth": the base of every token folder.
    static QString oauthBase();
    // The product's token folder and file; empty when the product name is not a plain name.
    QString tokenFolder() const;
    QString tokenFilePath() const;

private:
    int fail(const QString& text);
    // Takes access token, lifetime and granted scopes from a token answer.
    bool readTokenAnswer(const QByteArray& answer, bool takeRefreshToken);

    mutable QMutex m_mutex;
    bool m_bAuthorized = false;
    QString m_strLastError;
    QString m_strProductName;
    QString m_strSuccessHtml;
    QString m_strFailHtml;
    Mailcourier::SOAuth2Info m_oauthInfo;
    QString m_strAccessToken;
    QString m_strRefreshToken;
    qint64 m_nExpiresIn = 0;
    QString m_strUserAddr;
    QString m_strUserName;
    QStringList m_grantedScopes;
};
