#pragma once
// The process-wide mail sender: sends one message over SMTP or through the
// mail provider's upload, checks an account, and keeps the account's OAuth 2.0
// authorisation with its timed token refresh. Sending, checking and
// authorising block; callers run them on a CSmtpSendThread.
//
// Results: 0, or
//   -110251 the SMTP server cannot be reached (check or send)
//   -110252 the SMTP log-in is refused (check or send), or an authorisation failed
//   -110253 a file cannot be attached
//   -110254 sending failed
//   -110255 the account that granted access is not the configured one
//   -110256 sending was not allowed, or the upload answered 403
//   -1      a check for an unknown authMode, or a failed authorisation (Authorize)

#include "mailcourier_global.h"
#include "mailcourierrecords.h"

#include <QMutex>
#include <QObject>
#include <QString>

class CSMTPAuthManager;
class QTimer;

namespace mailkit {
class CMimeMessage;
class CSmtpClient;
} // namespace mailkit

class MAILCOURIER_EXPORT CMailcourier : public QObject
{
    Q_OBJECT
public:
    enum EResult {
        eSuccess = 0,
        eConnectionFailed = -110251,
        eLoginFailed = -110252,
        eAttachFailed = -110253,
        eSendFailed = -110254,
        eAccountMismatch = -110255,
        eSendNotAllowed = -110256
    };

    static CMailcourier& GetInstance();

    // Names the token folder: a plain name ([A-Za-z0-9_-]+).
    void SetProductName(const QString& name);
    // The pages the browser shows at the end of an authorisation.
    void SetOAuthSuccessMessage(const QString& text);
    void SetOAuthFailMessage(const QString& text);

    int Authorize(const Mailcourier::SEMailConnectionInfo& info, bool forceReLogin);
    void ClearAuthorization();
    bool IsAuthorized() const;
    QString GetAuthorizedUserAddr() const;
    // One refresh, a minute before the access token expires.
    void StartTokenRefreshTimer();

    int SMTPConnectionCheck(const Mailcourier::SEMailConnectionInfo& info);
    int SendEmail(const Mailcourier::SEMailConnectionInfo& info, const Mailcourier::SEmailData& data);

    // The text of the most recent failure; a success leaves it.
    QString GetLastErrorMessage() const;

signals:
    void SignalSMTPAuthorized();

private slots:
    void SlotTimeoutRefreshToken();

private:
    CMailcourier();
    ~CMailcourier() override;
    CMailcourier(const CMailcourier&) = delete;
    CMailcourier& operator=(const CMailcourier&) = delete;

    void SetSMTPInfo(const Mailcourier::SSmtpInfo& smtp, bool useOAuth, mailkit::CSmtpClient& client);
    int SetMailData(const Mailcourier::SEmailData& data, mailkit::CMimeMessage& message);
    int UploadEmail(const Mailcourier::SEMailConnectionInfo& info, const mailkit::CMimeMessage& message);
    int SendOverSmtp(mailkit::CSmtpClient& client, const mailkit::CMimeMessage& message);
    void setLastError(const QString& text);

    mutable QMutex m_errorMutex;
    QString m_strLastError;
    CSMTPAuthManager* m_pAuthManager = nullptr; // child
    QTimer* m_pRefreshTimer = nullptr;          // child
};
