#include "csmtpauthmanager.h"

#include "chttpexchange.h"
#include "coauth2flow.h"
#include "cstringcipherhandle.h"
#include "cwaits.h"
#include "mailcourierlog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include "cdurablefile.h"
#include <QStandardPaths>
#include <QThread>

using Mailcourier::logMail;

namespace {

const QFileDevice::Permissions kOwnerOnlyFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

mailkit::SOAuth2Config flowConfig(const Mailcourier::SOAuth2Info& info)
{
    mailkit::SOAuth2Config config;
    config.authorizationUrl = info.authorizationUrl;
    config.tokenUrl = info.tokenUrl;
    config.clientId = info.clientId;
    config.clientSecret = info.clientSecret;
    QStringList scopes;
    for (const QString& scope : info.scopes) {
        if (!scope.trimmed().isEmpty())
            scopes.append(scope.trimmed());
    }
    config.scope = scopes.join(QLatin1Char(' '));
    config.usePkce = info.usePkce;
    config.challengeMethod = info.challengeMethod;
    config.requestTimeoutMs = kalvora::CWaits::request();
    return config;
}

// The browser named by KALVORA_BROWSER (started with the URL as its one
// argument, no shell), else the desktop's default browser.
bool openBrowser(const QUrl& url)
{
    const QString program = qEnvironmentVariable("KALVORA_BROWSER").trimmed();
    if (!program.isEmpty())
        return QProcess::startDetached(program, {url.toString(QUrl::FullyEncoded)});
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (QThread::currentThread() == app->thread())
        return QDesktopServices::openUrl(url);
    QMetaObject::invokeMethod(app, [url]() { QDesktopServices::openUrl(url); }, Qt::QueuedConnection);
    return true;
}

qint64 jsonInteger(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString().toLongLong() : qint64(value.toDouble());
}

} // namespace

CSMTPAuthManager::CSMTPAuthManager(QObject* parent)
    : QObject(parent)
{
}

CSMTPAuthManager::~CSMTPAuthManager() = default;

int CSMTPAuthManager::fail(const QString& text)
{
    {
        QMutexLocker lock(&m_mutex);
        m_strLastError = text;
    }
    logMail(Logsink::Warning, text);
    return -1;
}

void CSMTPAuthManager::setProductName(const QString& name)
{
    logMail(Logsink::Info, QStringLiteral("Set Product Name: (%1)").arg(name));
    QMutexLocker lock(&m_mutex);
    m_strProductName = name;
}

void CSMTPAuthManager::setSuccessHtml(const QString& html)
{
    logMail(Logsink::Info, QStringLiteral("Set OAuth Success Msg: (%1)").arg(html));
    QMutexLocker lock(&m_mutex);
    m_strSuccessHtml = html;
}

void CSMTPAuthManager::setFailHtml(const QString& html)
{
    logMail(Logsink::Info, QStringLiteral("Set OAuth Fail Msg: (%1)").arg(html));
    QMutexLocker lock(&m_mutex);
    m_strFailHtml = html;
}

void CSMTPAuthManager::setOAuthInfo(const Mailcourier::SOAuth2Info& info)
{
    QMutexLocker lock(&m_mutex);
    m_oauthInfo = info;
}

QString CSMTPAuthManager::accessToken() const
{
    QMutexLocker lock(&m_mutex);
    return m_strAccessToken;
}

QString CSMTPAuthManager::userAddr() const
{
    QMutexLocker lock(&m_mutex);
    return m_strUserAddr;
}

QStringList CSMTPAuthManager::grantedScopes() const
{
    QMutexLocker lock(&m_mutex);
    return m_grantedScopes;
}

qint64 CSMTPAuthManager::expiresIn() const
{
    QMutexLocker lock(&m_mutex);
    return m_nExpiresIn;
}

bool CSMTPAuthManager::isAuthorized() const
{
    QMutexLocker lock(&m_mutex);
    return m_bAuthorized;
}

QString CSMTPAuthManager::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_strLastError;
}

Mailcourier::SOAuth2Info CSMTPAuthManager::oauthInfo() const
{
    QMutexLocker lock(&m_mutex);
    return m_oauthInfo;
}

QString CSMTPAuthManager::oauthBase()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/velmora/common/oauth");
}

QString CSMTPAuthManager::tokenFolder() const
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    QString product;
    {
        QMutexLocker lock(&m_mutex);
        product = m_strProductName;
    }
    if (!plainName.match(product).hasMatch())
        return {};
    return oauthBase() + QLatin1Char('/') + product;
}

QString CSMTPAuthManager::tokenFilePath() const
{
    const QString folder = tokenFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/google/oauth.json");
}

int CSMTPAuthManager::authorize(bool force)
{
    const Mailcourier::SOAuth2Info info = oauthInfo();
    logMail(Logsink::Info, QStringLiteral("Authorize, Email Provider Type: (%1)").arg(info.providerType));
    {
        QMutexLocker lock(&m_mutex);
        m_bAuthorized = false;
    }
    if (!force) {
        logMail(Logsink::Info, QStringLiteral("Load Token Information"));
        if (info.providerType == 1 && loadTokenInfo() == 0) {
            logMail(Logsink::Info, QStringLiteral("Success To Load Token Info. Try to Refresh Token."));
            if (refreshAccessToken() == 0) {
                logMail(Logsink::Info, QStringLiteral("Success To Refresh Token."));
                return 0;
            }
            logMail(Logsink::Info, QStringLiteral("Fail To Refresh Token. Re-Authorize."));
        }
    }

    mailkit::SOAuth2Config config = flowConfig(info);
    {
        QMutexLocker lock(&m_mutex);
        config.successHtml = m_strSuccessHtml;
        config.failHtml = m_strFailHtml;
    }
    mailkit::COAuth2Flow flow(config);
    const QUrl url = flow.start();
    if (url.isEmpty()) {
        QMutexLocker lock(&m_mutex);
        m_strLastError = flow.lastError();
        return -1;
    }
    if (!openBrowser(url)) {
        flow.cancel();
        return fail(QStringLiteral("Cannot open the web browser for the sign-in."));
    }
    const int state = flow.waitForAnswer(kalvora::CWaits::mailBrowser());
    logMail(Logsink::Debug, QStringLiteral("AuthFlowState: %1").arg(state));

    QString error;
    switch (state) {
    case mailkit::COAuth2Flow::eGranted:
        break;
    case mailkit::COAuth2Flow::eFailed:
        error = QStringLiteral("OAuth2 failed to complete.") + flow.failureInfo();
        break;
    case mailkit::COAuth2Flow::eDenied:
        error = QStringLiteral("OAuth2 authorization was denied.") + flow.failureInfo();
        break;
    default:
        if (state <= mailkit::COAuth2Flow::eWaiting) {
            error = QStringLiteral("No response from the browser.");
            flow.cancel();
        } else {
            error = QStringLiteral("Unexpected AuthFlowState:") + QString::number(state);
        }
        break;
    }
    if (!error.isEmpty()) {
        {
            QMutexLocker lock(&m_mutex);
            m_strLastError = error;
        }
        logMail(Logsink::Warning, QStringLiteral("Authorize Fail: %1, (%2)").arg(state).arg(error));
        return -1;
    }

    {
        QMutexLocker lock(&m_mutex);
        m_strAccessToken.clear();
        m_strRefreshToken.clear();
        m_nExpiresIn = 0;
    }
    if (!readTokenAnswer(flow.tokenResponse(), true))
        return fail(QStringLiteral("Fail to Loading Access Token to Json"));
    if (saveTokenInfo() != 0 || queryUserInfo(accessToken()) != 0)
        return -1;
    QMutexLocker lock(&m_mutex);
    m_bAuthorized = true;
    return 0;
}

bool CSMTPAuthManager::readTokenAnswer(const QByteArray& answer, bool takeRefreshToken)
{
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    if (!document.isObject())
        return false;
    const QJsonObject object = document.object();
    QMutexLocker lock(&m_mutex);
    m_strAccessToken = object.value(m_oauthInfo.accessTokenKey).toString();
    m_nExpiresIn = jsonInteger(object, m_oauthInfo.expiresInKey);
    m_grantedScopes = object.value(m_oauthInfo.scopeKey).toString().split(QRegularExpression(QStringLiteral("\\s+")),
                                                                        Qt::SkipEmptyParts);
    if (takeRefreshToken)
        m_strRefreshToken = object.value(m_oauthInfo.refreshTokenKey).toString();
    return true;
}

int CSMTPAuthManager::queryUserInfo(const QString& accessToken)
{
    const Mailcourier::SOAuth2Info info = oauthInfo();
    {
        QMutexLocker lock(&m_mutex);
        m_bAuthorized = false;
    }
    if (info.userInfoHost.trimmed().isEmpty())
        return fail(QStringLiteral("Fail To Connect User Info Api") + QStringLiteral(" (no host configured)"));
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(info.userInfoHost.trimmed());
    url.setPort(info.userInfoPort);
    url.setPath(info.userInfoPath);
    const mailkit::SHttpResult result = mailkit::CHttpExchange::run(
        info.userInfoVerb.toLatin1(), url, {{"Authorization", "Bearer " + accessToken.toUtf8()}}, QByteArray(),
        kalvora::CWaits::request());
    if (!result.replied)
        return fail(QStringLiteral("Fail To Request User Info ") + result.errorText);
    if (result.status != 200)
        return fail(QStringLiteral("Get UserInfo Response is not Success : ") + QString::number(result.status));
    const QJsonDocument document = QJsonDocument::fromJson(result.body);
    if (!document.isObject())
        return fail(QStringLiteral("Fail to Loading User Info Response to Json"));
    const QString address = document.object().value(info.emailKey).toString();
    const QString name = document.object().value(info.nameKey).toString();
    if (address.isEmpty())
        return fail(QStringLiteral("The user information names no e-mail address."));
    logMail(Logsink::Info, QStringLiteral("Authorized User Addr: (%1) / Name: (%2)").arg(address, name));
    QMutexLocker lock(&m_mutex);
    m_strUserAddr = address;
    m_strUserName = name;
    m_bAuthorized = true;
    return 0;
}

int CSMTPAuthManager::refreshAccessToken()
{
    mailkit::SOAuth2Config config;
    QString refreshToken;
    {
        QMutexLocker lock(&m_mutex);
        config = flowConfig(m_oauthInfo);
        refreshToken = m_strRefreshToken;
    }
    QString error;
    const QByteArray answer = mailkit::COAuth2Flow::refresh(config, refreshToken, &error);
    if (answer.isEmpty()) {
        QMutexLocker lock(&m_mutex);
        m_bAuthorized = false;
        m_strLastError = error;
        return -1;
    }
    if (!readTokenAnswer(answer, false)) {
        {
            QMutexLocker lock(&m_mutex);
            m_bAuthorized = false;
        }
        return fail(QStringLiteral("Fail to Loading Refresh access Token to Json"));
    }
    QString token;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_strUserAddr.isEmpty()) {
            m_bAuthorized = true;
            return 0;
        }
        token = m_strAccessToken;
    }
    return queryUserInfo(token);
}

int CSMTPAuthManager::loadTokenInfo()
{
    const QString path = tokenFilePath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        logMail(Logsink::Warning, QStringLiteral("Google OAuth Config file is NOT exist."));
        return -1;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logMail(Logsink::Warning, QStringLiteral("Fail to OPEN Google OAUth Config file."));
        return -1;
    }
    const QString cipher = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("RefreshToken")).toString();
    QString plain;
    if (cipher.isEmpty() || kalvora::decipherStoredValue(cipher, plain) != kalvora::CStringCipherHandle::eSuccess)
        plain.clear();
    QMutexLocker lock(&m_mutex);
    m_strRefreshToken = plain;
    return 0;
}

int CSMTPAuthManager::saveTokenInfo()
{
    logMail(Logsink::Info, QStringLiteral("Save Token Information"));
    QString refreshToken;
    {
        QMutexLocker lock(&m_mutex);
        if (m_oauthInfo.providerType != 1)
            return -1;
        refreshToken = m_strRefreshToken;
    }
    const QString folder = tokenFolder();
    if (folder.isEmpty())
        return fail(QStringLiteral("The product name does not make a token folder name."));
    const QString path = tokenFilePath();
    const QString googleFolder = QFileInfo(path).path();
    if (!QFileInfo::exists(path)) {
        if (!QDir().mkpath(googleFolder))
            return fail(QStringLiteral("Fail to CREATE Google OAuth Config Path"));
    }
    // Only this user reads the token folder.
    for (const QString& dir : {oauthBase(), folder, googleFolder})
        QFile::setPermissions(dir, kOwnerOnlyFolder);

    QString cipher;
    if (kalvora::encipherStoredValue(refreshToken, cipher) != kalvora::CStringCipherHandle::eSuccess)
        return fail(QStringLiteral("Fail to encipher the refresh token."));
    kalvora::CDurableFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(QStringLiteral("Fail to OPEN Google OAuth Config File"));
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QJsonObject content {{QStringLiteral("RefreshToken"), cipher}};
    file.write(QJsonDocument(content).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return fail(QStringLiteral("Fail to write Google OAuth Config File: %1").arg(file.errorString()));
    return 0;
}

void CSMTPAuthManager::clear()
{
    {
        QMutexLocker lock(&m_mutex);
        m_bAuthorized = false;
        m_strAccessToken.clear();
        m_strRefreshToken.clear();
        m_nExpiresIn = 0;
        m_strUserAddr.clear();
        m_strUserName.clear();
        m_grantedScopes.clear();
    }
    const QString folder = tokenFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Delete only what lies under the oauth base, whatever links the path holds.
    const QString base = QFileInfo(oauthBase()).canonicalFilePath();
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (base.isEmpty() || !real.startsWith(base + QLatin1Char('/'))) {
        logMail(Logsink::Warning, QStringLiteral("Fail to REMOVE OAuth Record."));
        return;
    }
    if (!QDir(real).removeRecursively())
        logMail(Logsink::Warning, QStringLiteral("Fail to REMOVE OAuth Record."));
}
