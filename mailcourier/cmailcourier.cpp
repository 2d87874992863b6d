#include "cmailcourier.h"

#include "chttpexchange.h"
#include "cmimemessage.h"
#include "csmtpauthmanager.h"
#include "csmtpclient.h"
#include "cwaits.h"
#include "mailcourierlog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QThread>
#include <QTimer>

#include <limits>

using Mailcourier::logMail;

CMailcourier& CMailcourier::GetInstance()
{
    static CMailcourier instance;
    return instance;
}

CMailcourier::CMailcourier()
    : m_pAuthManager(new CSMTPAuthManager(this))
    , m_pRefreshTimer(new QTimer(this))
{
    m_pRefreshTimer->setSingleShot(true);
    connect(m_pRefreshTimer, &QTimer::timeout, this, &CMailcourier::SlotTimeoutRefreshToken);
    // The object outlives the application; its timer must not.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, m_pRefreshTimer, &QTimer::stop);
}

CMailcourier::~CMailcourier() = default;

void CMailcourier::setLastError(const QString& text)
{
    QMutexLocker lock(&m_errorMutex);
    m_strLastError = text;
}

QString CMailcourier::GetLastErrorMessage() const
{
    QMutexLocker lock(&m_errorMutex);
    return m_strLastError;
}

void CMailcourier::SetProductName(const QString& name)
{
    m_pAuthManager->setProductName(name);
}

void CMailcourier::SetOAuthSuccessMessage(const QString& text)
{
    m_pAuthManager->setSuccessHtml(text);
}

void CMailcourier::SetOAuthFailMessage(const QString& text)
{
    m_pAuthManager->setFailHtml(text);
}

bool CMailcourier::IsAuthorized() const
{
    return m_pAuthManager->isAuthorized();
}

QString CMailcourier::GetAuthorizedUserAddr() const
{
    return m_pAuthManager->userAddr();
}

void CMailcourier::ClearAuthorization()
{
    logMail(Logsink::Info, QStringLiteral("Clear Already existed Authorization Info."));
    m_pAuthManager->clear();
}

int CMailcourier::Authorize(const Mailcourier::SEMailConnectionInfo& info, bool forceReLogin)
{
    const QString address = info.smtp.user;
    logMail(Logsink::Debug, QStringLiteral("Authorize for email %1 force re-login %2")
                                .arg(address, forceReLogin ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
    if (!forceReLogin && m_pAuthManager->isAuthorized()) {
        const QString authorized = m_pAuthManager->userAddr();
        if (authorized.compare(address, Qt::CaseInsensitive) == 0) {
            logMail(Logsink::Debug, QStringLiteral("Email %1 already authorized").arg(address));
            return eSuccess;
        }
        logMail(Logsink::Debug, QStringLiteral("Authorized/Setting emails do not match (%1/%2)").arg(authorized, address));
        m_pAuthManager->clear();
    }

    m_pAuthManager->setOAuthInfo(info.oauth);
    const int result = m_pAuthManager->authorize(forceReLogin);
    if (result != 0) {
        setLastError(m_pAuthManager->lastError());
        logMail(Logsink::Warning, QStringLiteral("Authorize Failed: (%1)").arg(m_pAuthManager->lastError()));
        return result;
    }
    const QString authorized = m_pAuthManager->userAddr();
    if (authorized.compare(address, Qt::CaseInsensitive) != 0) {
        logMail(Logsink::Debug, QStringLiteral("Authorized/Setting emails do not match (%1/%2)").arg(authorized, address));
        setLastError(QStringLiteral("The account %1 granted access, not %2.").arg(authorized, address));
        m_pAuthManager->clear();
        return eAccountMismatch;
    }
    // The send scope is the requested one whose path ends so; the grant must name it exactly.
    QString sendScope;
    for (const QString& scope : info.oauth.scopes) {
        if (scope.trimmed().endsWith(Mailcourier::scopeSuffix(Mailcourier::eScopeSend))) {
            sendScope = scope.trimmed();
            break;
        }
    }
    if (sendScope.isEmpty() || !m_pAuthManager->grantedScopes().contains(sendScope)) {
        logMail(Logsink::Warning, QStringLiteral("Allowed scopes missing gmail.send"));
        setLastError(QStringLiteral("Allowed scopes missing gmail.send"));
        m_pAuthManager->clear();
        return eSendNotAllowed;
    }
    logMail(Logsink::Info, QStringLiteral("Authorize Success"));
    emit SignalSMTPAuthorized();
    return eSuccess;
}

void CMailcourier::StartTokenRefreshTimer()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &CMailcourier::StartTokenRefreshTimer, Qt::QueuedConnection);
        return;
    }
    const qint64 interval = m_pAuthManager->expiresIn() * 1000 - kalvora::CWaits::mailRefreshMargin();
    logMail(Logsink::Info, QStringLiteral("Set Refresh Token Timer, Interval: %1").arg(interval));
    // A token that lives no longer than the margin would be refreshed at once,
    // over and over; the schedule of an earlier token goes too.
    if (interval <= 0) {
        m_pRefreshTimer->stop();
        return;
    }
    m_pRefreshTimer->start(int(qMin<qint64>(interval, std::numeric_limits<int>::max())));
}

void CMailcourier::SlotTimeoutRefreshToken()
{
    if (m_pAuthManager->refreshAccessToken() != 0) {
        setLastError(m_pAuthManager->lastError());
        logMail(Logsink::Warning, QStringLiteral("Fail to Refresh token: (%1)").arg(m_pAuthManager->lastError()));
        return;
    }
    logMail(Logsink::Info, QStringLiteral("Success to Refresh token"));
    emit SignalSMTPAuthorized();
}

void CMailcourier::SetSMTPInfo(const Mailcourier::SSmtpInfo& smtp, bool useOAuth, mailkit::CSmtpClient& client)
{
    client.setServer(smtp.server, smtp.port);
    client.setSecurity(smtp.security);
    client.setUser(smtp.user);
    if (useOAuth)
        client.setAccessToken(m_pAuthManager->accessToken());
    else
        client.setPassword(smtp.password);
    client.setTimeout(kalvora::CWaits::request());
}

int CMailcourier::SetMailData(const Mailcourier::SEmailData& data, mailkit::CMimeMessage& message)
{
    message.setSubject(data.subject);
    message.setHtmlBody(data.body);
    message.setFrom(data.fromName, data.fromAddress);
    for (const Mailcourier::SEmailRecipient& recipient : data.recipients)
        message.addRecipient(recipient.type, recipient.name, recipient.address);
    for (const QString& path : data.attachments) {
        if (!message.addFileAttachment(path)) {
            setLastError(message.lastError());
            logMail(Logsink::Warning, message.lastError());
            return eAttachFailed;
        }
    }
    return eSuccess;
}

int CMailcourier::SendEmail(const Mailcourier::SEMailConnectionInfo& info, const Mailcourier::SEmailData& data)
{
    logMail(Logsink::Info, QStringLiteral("Send Email, AuthMode: (%1), SendMode: (%2)").arg(info.authMode).arg(info.sendMode));
    if (info.authMode == 2) {
        const int result = Authorize(info, false);
        if (result != 0) {
            logMail(Logsink::Warning, QStringLiteral("Fail to SendEmail: Authorize failed"));
            return result == -1 ? eLoginFailed : result;
        }
    }
    mailkit::CSmtpClient client;
    if (info.sendMode == 1)
        SetSMTPInfo(info.smtp, info.authMode == 2, client);

    // Every attachment is read before any connection is made.
    mailkit::CMimeMessage message;
    const int prepared = SetMailData(data, message);
    if (prepared != eSuccess)
        return prepared;

    if (info.sendMode == 2)
        return UploadEmail(info, message);
    if (info.sendMode == 1)
        return SendOverSmtp(client, message);
    setLastError(QStringLiteral("Unknown send mode: %1").arg(info.sendMode));
    logMail(Logsink::Warning, QStringLiteral("Fail to Send Email: (%1)").arg(GetLastErrorMessage()));
    return eSendFailed;
}

int CMailcourier::UploadEmail(const Mailcourier::SEMailConnectionInfo& info, const mailkit::CMimeMessage& message)
{
    const Mailcourier::SHttpSendInfo& upload = info.upload;
    QByteArray body = message.toBytes();
    mailkit::CHttpExchange::Headers headers {{"Authorization", "Bearer " + m_pAuthManager->accessToken().toUtf8()},
                                             {"Content-Type", upload.contentType.toUtf8()}};
    QString error;
    if (upload.gzip) {
        body = mailkit::CHttpExchange::gzip(body);
        headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
        if (body.isEmpty())
            error = QStringLiteral("Cannot compress the message.");
    }
    if (upload.md5)
        headers.append(qMakePair(QByteArray("Content-MD5"), QCryptographicHash::hash(body, QCryptographicHash::Md5).toBase64()));

    mailkit::SHttpResult result;
    if (error.isEmpty())
        result = mailkit::CHttpExchange::run(upload.verb.toLatin1(), QUrl(upload.url), headers, body, kalvora::CWaits::transfer());
    logMail(Logsink::Info, QStringLiteral("ckHttp.PTextSb done."));

    const int status = result.replied ? result.status : -1;
    if (result.replied)
        setLastError(result.errorText + QString::fromUtf8(result.body));
    else
        setLastError(error.isEmpty() ? result.errorText : error);
    logMail(Logsink::Warning, QStringLiteral("Send Email Result Status Code: (%1)").arg(status));
    if (status == 200)
        return eSuccess;
    logMail(Logsink::Warning, QStringLiteral("Fail to Send Email: (%1)").arg(GetLastErrorMessage()));
    if (status == 401 || status == 403)
        ClearAuthorization();
    return status == 403 ? eSendNotAllowed : eSendFailed;
}

int CMailcourier::SendOverSmtp(mailkit::CSmtpClient& client, const mailkit::CMimeMessage& message)
{
    const bool connected = client.connectToServer();
    // A server that cannot be reached and a refused log-in have their own
    // codes, so the user is told to check the server or the account.
    const bool loggedIn = connected && client.login();
    if (!loggedIn || !client.sendMessage(message.fromAddress(), message.envelopeRecipients(), message.toBytes())) {
        setLastError(client.lastError());
        logMail(Logsink::Warning, QStringLiteral("Fail to Send Email: (%1)").arg(client.lastError()));
        return !connected ? eConnectionFailed : !loggedIn ? eLoginFailed : eSendFailed;
    }
    // The server has taken the message; a failed QUIT does not unsend it, and
    // reporting it would make the user send the mail twice.
    if (!client.close())
        logMail(Logsink::Warning, QStringLiteral("Fail to Close SMTP Connection: (%1)").arg(client.lastError()));
    return eSuccess;
}

int CMailcourier::SMTPConnectionCheck(const Mailcourier::SEMailConnectionInfo& info)
{
    logMail(Logsink::Info, QStringLiteral("SMTPConnectionCheck, User Address: (%1)").arg(info.smtp.user));
    if (info.authMode == 1) {
        mailkit::CSmtpClient client;
        SetSMTPInfo(info.smtp, false, client);
        if (!client.connectToServer()) {
            setLastError(client.lastError());
            logMail(Logsink::Warning, QStringLiteral("Fail to VerifySmtpConnection: (%1)").arg(client.lastError()));
            return eConnectionFailed;
        }
        if (!client.login()) {
            setLastError(client.lastError());
            logMail(Logsink::Warning, QStringLiteral("Fail to VerifySmtpLogin: (%1)").arg(client.lastError()));
            return eLoginFailed;
        }
        client.close();
        return eSuccess;
    }
    if (info.authMode == 2) {
        const int result = Authorize(info, false);
        if (result != 0) {
            logMail(Logsink::Warning, QStringLiteral("Fail to SendEmail: Authorize failed"));
            return result == -1 ? eLoginFailed : result;
        }
        return eSuccess;
    }
    return -1;
}
