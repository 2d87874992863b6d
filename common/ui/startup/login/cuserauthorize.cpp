#include "login/cuserauthorize.h"

#include "account/caccountinfo.h"
#include "chttpclient.h"
#include "cuifxmessagedialog.h"
#include "cwaits.h"
#include "hub/ccommonstore.h"
#include "kpauthenticationhelper.h"
#include "kpserverconfig.h"
#include "login/authclientconfig.h"
#include "login/clinictagkey.h"
#include "login/clinicvaluekey.h"
#include "logsink.h"
#include "partner/cthirdpartyintegration.h"
#include "settings/cgetsettingvaluesnoauthp2.h"
#include "transfer/crequestgroup.h"
#include "translation.h"
#include "version/installedcomponents.h"
#include "x9ds/cgetuseraccountsbynamer2.h"

#include <QPointer>
#include <QRandomGenerator>

#include <climits>
#include <utility>

namespace kalvora {

namespace {

const char* const kHttpRedirect = "http://127.0.0.1:44201/callback/login";
const char* const kHttpLogoutRedirect = "http://127.0.0.1:44201/callback/logout";
const char* const kHttpsRedirect = "https://127.0.0.2:44202/callback/login";
const char* const kHttpsLogoutRedirect = "https://127.0.0.2:44202/callback/logout";

void logMain(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log("Main", level, text);
}

int blockingWait()
{
    return CWaits::get("BLOCKINGCALL", 90000);
}

bool sameText(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// An unguessable value from the system's random source.
QString randomValue()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString sessionEndedWarning()
{
    return msg("The session with the server has ended. Please log in again.");
}

QString clinicKeyWarning()
{
    return msg("The key of the clinic's image tags cannot be read from the server.");
}

kprestclient::CHttpClient* hubClient()
{
    return CCommonstore::getInstance().getHttpClient();
}

} // namespace

int requestLoginOption(bool& useLogin)
{
    useLogin = false;
    auto* request = new kpquellarclient::settings::CGetSettingValuesNoAuthP2(hubClient());
    request->section = QStringLiteral("LogInSettings");
    request->key = QStringLiteral("isEnabled");
    int result = -1;
    CRequestGroup group;
    QObject::connect(request, &kpquellarclient::CApiBase::signalError, &group, [](QNetworkReply::NetworkError error) {
        logMain(Logsink::Info, QStringLiteral("Failed to get login option: %1").arg(int(error)));
    });
    const int member = group.add(request, QStringLiteral("CGetSettingValuesNoAuthP2"),
                                 [&, request](bool ok, int networkError, int errorCode) {
                                     if (!ok) {
                                         logMain(Logsink::Info,
                                                 QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                                     .arg(networkError)
                                                     .arg(errorCode));
                                     } else if (request->values.isEmpty()) {
                                         logMain(Logsink::Warning, QStringLiteral("The server has no login option."));
                                     } else {
                                         result = 0;
                                         useLogin = sameText(request->values.last().value, "true");
                                     }
                                 });
    if (group.outcome(member).state == CRequestGroup::eNotSent) {
        logMain(Logsink::Warning, QStringLiteral("Failed to get login option."));
        return -1;
    }
    if (group.wait(blockingWait()).outcomes.value(0).state == CRequestGroup::eTimedOut)
        logMain(Logsink::Debug, QStringLiteral("CGetSettingValuesNoAuthP2 : Not responding"));
    return result;
}

int tokenRefreshDelayMs(qint64 lifetimeSeconds)
{
    qint64 seconds = 30;
    if (lifetimeSeconds > 60)
        seconds = lifetimeSeconds - 60;
    else if (lifetimeSeconds > 0)
        seconds = qMax<qint64>(1, lifetimeSeconds / 2);
    return static_cast<int>(qMin<qint64>(seconds * 1000, INT_MAX));
}

CUserAuthorize::CUserAuthorize(const SThirdPartyInfo& thirdPartyInfo, QWidget* mainWindow,
                               const SAuthClientSections& sections)
    : m_pMainWindow(mainWindow)
{
    build(thirdPartyInfo, sections);
}

CUserAuthorize::CUserAuthorize(QWidget* mainWindow)
    : m_pMainWindow(mainWindow)
{
    build(CThirdPartyIntegration::getThirdPartyInfo(), SAuthClientSections());
}

CUserAuthorize::~CUserAuthorize()
{
    if (kprestclient::CHttpClient* client = hubClient())
        client->clearTokenRenewer(this);
}

void CUserAuthorize::build(const SThirdPartyInfo& info, const SAuthClientSections& sections)
{
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, &CUserAuthorize::refreshToken);
    m_silentRenewalTimer.setSingleShot(true);
    connect(&m_silentRenewalTimer, &QTimer::timeout, this, [this] {
        logMain(Logsink::Info, QStringLiteral("The silent log-in did not answer; the refresh token is used."));
        m_renewalInfo.state.clear();
        renewByGrant();
    });

    m_loginInfo.scope = QStringLiteral("openid");
    m_loginInfo.responseType = QStringLiteral("code");
    m_loginInfo.redirectUri = QLatin1String(kHttpRedirect);
    m_loginInfo.postLogoutRedirectUri = QLatin1String(kHttpLogoutRedirect);
    m_loginInfo.codeChallengeMethod = QStringLiteral("S256");

    SServerConf conf;
    if (readWebServerSettings(conf) != 0) {
        logMain(Logsink::Warning, QStringLiteral("Failed to read the web server settings; no log-in is possible."));
        return;
    }
    const auto useHttpsRedirects = [this] {
        m_loginInfo.redirectUri = QLatin1String(kHttpsRedirect);
        m_loginInfo.postLogoutRedirectUri = QLatin1String(kHttpsLogoutRedirect);
    };
    SAuthClientConfig client;
    if (info.bIsIntegrated) {
        const int order = compareVersion(false, CCommonstore::getInstance().getServerVersion(), QStringLiteral("5.5.0"));
        const bool newServer = order == eVersionCompatible || order == eVersionNewer;
        const bool tight = sameText(info.strIntegrateMode, "tightlyIntegrated");
        m_bPartnerMode = (tight && sameText(info.strPmsName, "Luminor Dental"))
                         || (sameText(info.strThirdPartyName, "Luminor") && !newServer);
        if (m_bPartnerMode) {
            if (CAccountInfo* account = CCommonstore::getInstance().getAccountInfo())
                account->setLoginLuminor(true);
            useHttpsRedirects();
            m_bClientReadable = readAuthClientConfig(sections.partner, client);
            m_helper = std::make_unique<auth_helper::KpAuthenticationHelper>(info.strIntegrateUrl, client.clientId,
                                                                             client.clientSecret);
        } else if (tight && sameText(info.strPmsName, "Brightmoor Dental") && newServer) {
            logMain(Logsink::Info, QStringLiteral("PMS information is %1").arg(info.strPmsName));
        } else {
            logMain(Logsink::Info, QStringLiteral("Invalid 3rd party pms information"));
        }
    }
    if (!m_helper) {
        const bool https = conf.nProtocol == 1;
        if (https)
            useHttpsRedirects();
        m_bClientReadable = readAuthClientConfig(sections.own, client);
        m_helper = std::make_unique<auth_helper::KpAuthenticationHelper>(
            conf.strIPAddress, QString::number(conf.nPort), client.clientId, client.clientSecret, https);
    }
    if (!client.scope.isEmpty())
        m_loginInfo.scope = client.scope;

    connect(m_helper.get(), &auth_helper::KpAuthenticationHelper::signalReplyLogin, this,
            &CUserAuthorize::slotReplyLogin);
    connect(m_helper.get(), &auth_helper::KpAuthenticationHelper::signalReplyLogout, this,
            &CUserAuthorize::slotReplyLogout);
    connect(m_helper.get(), &auth_helper::KpAuthenticationHelper::signalReplyTimeout, this, [this] {
        endSession();
        emit signalTimeout();
    });
    connect(m_helper.get(), &auth_helper::KpAuthenticationHelper::signalDisconnectSocket, this, [this] {
        endSession();
        emit signalDisconnectSocket();
    });
    connect(m_helper.get(), &auth_helper::KpAuthenticationHelper::signalLateRefresh, this,
            &CUserAuthorize::takeLateRefresh);
}

void CUserAuthorize::showWarning(const QString& text)
{
    showMessageBox(msg("WARNING"), text, 2, m_pMainWindow, true, false, false);
}

void CUserAuthorize::newRequestValues()
{
    m_loginInfo.state = randomValue();
    m_loginInfo.nonce = randomValue();
}

bool CUserAuthorize::refuseWithoutClient()
{
    if (m_bClientReadable)
        return false;
    // Never a log-in with an empty client id: the user is told which file to set up.
    logMain(Logsink::Warning, QStringLiteral("No log-in without the log-in client."));
    showWarning(authClientConfigProblem());
    return true;
}

int CUserAuthorize::authorize()
{
    if (!m_helper)
        return 0;
    if (refuseWithoutClient())
        return -1;
    newRequestValues();
    const auth_helper::EAuthHelperError result = m_helper->authorize(m_loginInfo);
    if (result != auth_helper::eNoError) {
        showWarning(m_helper->getLastErrorString(result));
        return -1;
    }
    return 0;
}

int CUserAuthorize::logout()
{
    if (!m_helper)
        return 0;
    const auth_helper::EAuthHelperError result = m_helper->logout(m_loginInfo);
    if (result != auth_helper::eNoError) {
        showWarning(m_helper->getLastErrorString(result));
        return result;
    }
    // The session ends here, not when the agent answers: from now on no
    // request carries its token, those under way are ended, and a renewal
    // or log-in still waiting grants nothing.
    endSession();
    m_bLogoutAsked = true;
    emit signalLogout();
    return 0;
}

bool CUserAuthorize::takeTagFileKey(kprestclient::CHttpClient* client)
{
    // The key of the shared secrets comes with the session; without it they
    // read as not set, and the user is told.
    if (loadClinicValueKey(client) != 0)
        showWarning(msg("The clinic's key of the shared passwords could not be read from the server. The passwords "
                        "of the shared settings read as not set and cannot be set until the next log-in."));
    if (!m_tagFileKeyReceiver)
        return true;
    quint64 key = 0;
    bool stored = false;
    m_bTagFileKeyHeld = loadClinicTagFileKey(client, &key, &stored) == 0;
    m_tagFileKeyReceiver(m_bTagFileKeyHeld ? key : 0);
    if (m_tagFileKeyCheckReceiver) {
        std::function<void()> check;
        if (m_bTagFileKeyHeld && stored) {
            // Copies, not this: the check may outlive the flow.
            check = [receiver = m_tagFileKeyReceiver, checkReceiver = m_tagFileKeyCheckReceiver] {
                quint64 serverKey = 0;
                // Not read: tried again before the next tag.
                if (readClinicTagFileKey(hubClient(), &serverKey) != 0)
                    return;
                receiver(serverKey);
                checkReceiver(nullptr);
            };
        }
        m_tagFileKeyCheckReceiver(check);
    }
    return m_bTagFileKeyHeld;
}

void CUserAuthorize::endSession()
{
    // A renewal that waits for the server drops what it gets.
    ++m_nSessionGeneration;
    m_nRefreshRetryMs = 0;
    forgetClinicValueKey();
    if (m_tagFileKeyReceiver && m_bTagFileKeyHeld)
        m_tagFileKeyReceiver(0);
    if (m_tagFileKeyCheckReceiver && m_bTagFileKeyHeld)
        m_tagFileKeyCheckReceiver(nullptr);
    m_bTagFileKeyHeld = false;
    m_bSessionOpen = false;
    m_bUserActive = false;
    m_bRenewing = false;
    m_renewalInfo.state.clear();
    m_silentRenewalTimer.stop();
    m_refreshTimer.stop();
    m_nScheduledDelayMs = 0;
    if (m_helper)
        m_helper->clearToken();
    if (kprestclient::CHttpClient* client = hubClient())
        client->endSession();
    finishRenewal(false);
}

void CUserAuthorize::finishRenewal(bool renewed)
{
    const QList<std::function<void(int)>> waiting = std::exchange(m_renewalWaiters, {});
    for (const std::function<void(int)>& done : waiting)
        done(renewed ? 1 : 0);
}

bool CUserAuthorize::isRenewing() const
{
    return m_bRenewing || isSilentRenewalPending() || (m_helper && m_helper->isRefreshPending());
}

void CUserAuthorize::takeRenewedToken(const auth_helper::SAuthToken& token)
{
    scheduleRefresh(token.expiresIn, m_bClientTokenRefresh);
    if (kprestclient::CHttpClient* client = hubClient())
        client->setBearerToken(token.accessToken);
    finishRenewal(true);
}

void CUserAuthorize::failLogin(const QString& logLine, const QString& userText)
{
    logMain(Logsink::Warning, logLine);
    endSession();
    // The logged-out screen first: the message stands on it, and nothing of
    // a patient shows while the user reads it.
    emit signalLogout();
    if (!userText.isEmpty())
        showWarning(userText);
}

void CUserAuthorize::slotReplyLogin(auth_helper::SAuthResult result)
{
    // The agent answers a request it could not carry to the server without its state.
    const bool unsent = result.isError && result.state.isEmpty();
    if (!m_renewalInfo.state.isEmpty() && (result.state == m_renewalInfo.state || unsent)) {
        handleSilentRenewal(result);
        return;
    }
    if (result.isError) {
        // Codes and tokens are never logged.
        logMain(Logsink::Debug, QStringLiteral("Failed login. code: %1, error: %2, desc: %3")
                                    .arg(result.code.isEmpty() ? QString() : QStringLiteral("(given)"), result.error,
                                         result.errorDescription));
        endSession();
        emit signalLogout();
        return;
    }
    if (sameText(result.code, "cancel auth")) {
        emit signalLogin(false);
        return;
    }
    if (result.code.isEmpty())
        return;
    if (m_loginInfo.state.isEmpty() || result.state != m_loginInfo.state) {
        failLogin(QStringLiteral("The log-in answer does not match the request."), QString());
        return;
    }
    // Each answer is used once.
    const QString nonce = m_loginInfo.nonce;
    m_loginInfo.state.clear();
    const quint64 session = m_nSessionGeneration;
    m_helper->requestTokenWithPKCE(
        result.code, m_loginInfo.redirectUri,
        [this, nonce, session](auth_helper::EAuthHelperError exchanged, const auth_helper::SAuthToken& token) {
            if (session != m_nSessionGeneration) {
                logMain(Logsink::Info, QStringLiteral("The log-in ended while its code was exchanged."));
                return;
            }
            finishLogin(exchanged, token, nonce);
        });
}

void CUserAuthorize::finishLogin(auth_helper::EAuthHelperError exchanged, const auth_helper::SAuthToken& token,
                                 const QString& nonce)
{
    if (exchanged != auth_helper::eNoError) {
        failLogin(QStringLiteral("Failed to exchange the log-in code."), m_helper->getLastErrorString(exchanged));
        return;
    }
    if (nonce.isEmpty() || m_helper->getPayload(token.idToken).nonce != nonce) {
        failLogin(QStringLiteral("The ID token does not carry the nonce of the request."), QString());
        return;
    }
    const int applied = applyLoginToken(token);
    if (applied == kLoginEndedMeanwhile) {
        logMain(Logsink::Info, QStringLiteral("The log-in ended while its account was read."));
        return;
    }
    if (applied == -2) {
        failLogin(QStringLiteral("Failed to read the clinic's tag-file key."), clinicKeyWarning());
        return;
    }
    if (applied != 0) {
        failLogin(QStringLiteral("Failed to read the logged-in account."),
                  msg("The user account cannot be read from the server."));
        return;
    }
    m_bSessionOpen = true;
    m_bUserActive = false;
    scheduleRefresh(token.expiresIn, false);
    emit signalLogin(true);
}

int CUserAuthorize::applyLoginToken(const auth_helper::SAuthToken& token)
{
    const quint64 session = m_nSessionGeneration;
    kprestclient::CHttpClient* client = hubClient();
    if (client)
        client->setBearerToken(token.accessToken);
    const auth_helper::SPayload payload = m_helper ? m_helper->getPayload(token.idToken) : auth_helper::SPayload();
    CAccountInfo* account = CCommonstore::getInstance().getAccountInfo();
    const bool partner = account && account->isLoginLuminor();
    // No fall-back to another account: the one named by the token or none.
    const QString name = partner ? payload.loginId : payload.sub;
    bool ok = false;
    const kpquellarclient::x9ds::SAccountInfo user = name.isEmpty() ? kpquellarclient::x9ds::SAccountInfo()
                                                                    : getUserAccount(name, &ok);
    // A log-out, a lost agent or a refused answer during the wait ended this
    // log-in: nothing of it is granted.
    if (session != m_nSessionGeneration)
        return kLoginEndedMeanwhile;
    if (!ok || user.strAccountName.isEmpty() || !account) {
        if (client)
            client->clearBearerToken();
        if (account)
            account->setLoginedUser(kpquellarclient::x9ds::SAccountInfo());
        return -1;
    }
    if (!takeTagFileKey(client)) {
        if (client)
            client->clearBearerToken();
        account->setLoginedUser(kpquellarclient::x9ds::SAccountInfo());
        return -2;
    }
    if (session != m_nSessionGeneration) {
        // The key came after the session ended: taken back with the rest.
        endSession();
        return kLoginEndedMeanwhile;
    }
    account->setLoginedUser(user);
    return 0;
}

kpquellarclient::x9ds::SAccountInfo CUserAuthorize::getUserAccount(const QString& name, bool* ok)
{
    if (ok)
        *ok = false;
    kpquellarclient::x9ds::SAccountInfo account;
    auto* request = new kpquellarclient::x9ds::CGetUserAccountsByNameR2(hubClient());
    request->accountName = name;
    CRequestGroup group;
    connect(request, &kpquellarclient::CApiBase::signalError, &group, [](QNetworkReply::NetworkError error) {
        logMain(Logsink::Info, QStringLiteral("Failed to get account: %1").arg(int(error)));
    });
    const int member = group.add(request, QStringLiteral("CGetUserAccountsByNameR2"),
                                 [&, request](bool success, int networkError, int errorCode) {
                                     if (!success) {
                                         logMain(Logsink::Info,
                                                 QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                                     .arg(networkError)
                                                     .arg(errorCode));
                                         return;
                                     }
                                     account = request->account;
                                     if (ok)
                                         *ok = true;
                                 });
    if (group.outcome(member).state == CRequestGroup::eNotSent) {
        logMain(Logsink::Warning, QStringLiteral("Failed to get accounts."));
        return account;
    }
    if (group.wait(blockingWait()).outcomes.value(0).state == CRequestGroup::eTimedOut)
        logMain(Logsink::Debug, QStringLiteral("CGetUserAccountsByNameR2 : Not responding"));
    return account;
}

void CUserAuthorize::scheduleRefresh(qint64 lifetimeSeconds, bool clientToken)
{
    m_nRefreshRetryMs = 0;
    m_bClientTokenRefresh = clientToken;
    m_nScheduledDelayMs = tokenRefreshDelayMs(lifetimeSeconds);
    m_refreshTimer.start(CWaits::get("TOKEN_REFRESH", m_nScheduledDelayMs));
    if (kprestclient::CHttpClient* client = hubClient())
        client->setTokenRenewer(this, [this](std::function<void(int)> done) { renewRefusedToken(std::move(done)); });
}

void CUserAuthorize::retryRefreshLater()
{
    // Only after a refresh that did not reach the server or had no answer
    // within its late wait; a refresh granted meanwhile makes the next try fail
    // with the revoked refresh token, and the user is told the session ended.
    // Sooner at first, then at most once a minute; the access token may lapse
    // meanwhile, a refused request then renews it at once.
    const int first = CWaits::get("TOKEN_RETRY", 5000);
    m_nRefreshRetryMs = m_nRefreshRetryMs <= 0 ? first : qMin(m_nRefreshRetryMs * 2, qMax(first, 60000));
    logMain(Logsink::Info, QStringLiteral("The server did not answer the token refresh; it is tried again in %1 s.")
                               .arg(m_nRefreshRetryMs / 1000.0));
    m_refreshTimer.start(m_nRefreshRetryMs);
}

void CUserAuthorize::refreshToken()
{
    if (!m_helper || m_bRenewing || isSilentRenewalPending() || m_helper->isRefreshPending())
        return;
    // A refresh tried again after an outage goes without the agent.
    if (!m_bClientTokenRefresh && m_bUserActive && m_nRefreshRetryMs == 0 && startSilentRenewal())
        return;
    renewByGrant();
}

bool CUserAuthorize::startSilentRenewal()
{
    // Its own state, nonce and PKCE pair, like every authorisation request.
    m_renewalInfo = m_loginInfo;
    m_renewalInfo.state = randomValue();
    m_renewalInfo.nonce = randomValue();
    if (m_helper->authorizeSilently(m_renewalInfo) != auth_helper::eNoError) {
        m_renewalInfo.state.clear();
        return false;
    }
    m_bUserActive = false;
    m_silentRenewalTimer.start(CWaits::get("SILENT_LOGIN", 30000));
    return true;
}

void CUserAuthorize::handleSilentRenewal(const auth_helper::SAuthResult& result)
{
    m_silentRenewalTimer.stop();
    const auth_helper::SAuthInfo renewal = m_renewalInfo;
    m_renewalInfo.state.clear();
    // OAuth's passing errors: the server could not be asked; the refresh token still holds.
    if (result.isError && (sameText(result.error, "server_error") || sameText(result.error, "temporarily_unavailable"))) {
        logMain(Logsink::Info, QStringLiteral("The silent log-in could not reach the server; the refresh token is used."));
        renewByGrant();
        return;
    }
    if (result.isError || result.code.isEmpty()) {
        failLogin(QStringLiteral("The silent log-in found no session: %1").arg(result.error), sessionEndedWarning());
        return;
    }
    const quint64 session = m_nSessionGeneration;
    m_bRenewing = true;
    m_helper->requestTokenWithPKCE(
        result.code, renewal.redirectUri,
        [this, session, renewal](auth_helper::EAuthHelperError exchanged, const auth_helper::SAuthToken& token) {
            m_bRenewing = false;
            if (session != m_nSessionGeneration) {
                logMain(Logsink::Info, QStringLiteral("The session ended while the silent log-in was exchanged."));
                return;
            }
            if (exchanged != auth_helper::eNoError) {
                if (m_helper->lastTokenRequestUnanswered()) {
                    // The refresh token still holds the session.
                    renewByGrant();
                    return;
                }
                failLogin(QStringLiteral("Failed to exchange the code of the silent log-in."), sessionEndedWarning());
                return;
            }
            const auth_helper::SPayload payload = m_helper->getPayload(token.idToken);
            CAccountInfo* account = CCommonstore::getInstance().getAccountInfo();
            const QString name = account && account->isLoginLuminor() ? payload.loginId : payload.sub;
            if (payload.nonce != renewal.nonce || !account || name != account->getLoginedUser().strAccountName) {
                failLogin(QStringLiteral("The silent log-in does not continue this session."), sessionEndedWarning());
                return;
            }
            takeRenewedToken(token);
        });
}

void CUserAuthorize::renewByGrant()
{
    if (!m_helper)
        return;
    if (m_bClientTokenRefresh) {
        // No new client token: the session ends as after a log-out.
        grantClientToken(false, [this](int granted) {
            if (granted != 0 && granted != kSessionEndedMeanwhile)
                emit signalLogout();
        });
        return;
    }
    // Its answer is taken when it comes (takeLateRefresh).
    if (m_helper->isRefreshPending())
        return;
    const quint64 session = m_nSessionGeneration;
    m_bRenewing = true;
    m_helper->requestTokenWithRefresToken(
        [this, session](auth_helper::EAuthHelperError result, const auth_helper::SAuthToken& token) {
            m_bRenewing = false;
            if (session != m_nSessionGeneration) {
                logMain(Logsink::Info,
                        QStringLiteral("The session ended while its token was refreshed; the new token is dropped."));
                return;
            }
            if (result == auth_helper::eNoError) {
                takeRenewedToken(token);
                return;
            }
            if (m_helper->isRefreshPending()) {
                logMain(Logsink::Info, QStringLiteral("The token refresh is answered late; its answer is waited for."));
                return;
            }
            if (m_helper->lastTokenRequestUnanswered()) {
                retryRefreshLater();
                finishRenewal(false);
                return;
            }
            failLogin(QStringLiteral("Failed to refresh the token."), sessionEndedWarning());
        });
}

void CUserAuthorize::renewRefusedToken(std::function<void(int)> done)
{
    if (!m_helper || !m_bSessionOpen) {
        done(0);
        return;
    }
    // A renewal under way (a refresh, a late answer, a silent log-in) brings
    // the next token: the refused requests wait for it.
    m_renewalWaiters.append(std::move(done));
    if (isRenewing())
        return;
    logMain(Logsink::Info, QStringLiteral("The server refused the bearer token; it is renewed once."));
    m_silentRenewalTimer.stop();
    renewByGrant();
}

void CUserAuthorize::takeLateRefresh(auth_helper::EAuthHelperError result, const auth_helper::SAuthToken& token)
{
    // A session that ended dropped its refresh; none comes here after it.
    if (!m_helper || !m_bSessionOpen)
        return;
    if (result == auth_helper::eNoError) {
        logMain(Logsink::Info, QStringLiteral("The late answer of the token refresh is taken."));
        takeRenewedToken(token);
        return;
    }
    if (m_helper->lastTokenRequestUnanswered()) {
        retryRefreshLater();
        finishRenewal(false);
        return;
    }
    failLogin(QStringLiteral("The token refresh was refused in its late answer."), sessionEndedWarning());
}

int CUserAuthorize::loginWithoutUser(bool emitLogin)
{
    if (!m_helper) {
        showWarning(msg("Failed to connect to server."));
        return -1;
    }
    // At start-up and from the logged-out screen the program waits for its
    // session; the group holds off input meanwhile.
    int granted = -1;
    CRequestGroup group;
    group.setReason(QStringLiteral("waiting for the client token"));
    const int step = group.addStep(QStringLiteral("client token"));
    QPointer<CRequestGroup> waiting(&group);
    grantClientToken(emitLogin, [&granted, waiting, step](int result) {
        if (!waiting)
            return;
        granted = result;
        waiting->finish(step, result == 0);
    });
    group.wait(CWaits::get("TOKEN", 10000) + 1000);
    if (granted == 0 && emitLogin)
        emit signalLogin(true);
    return granted;
}

void CUserAuthorize::grantClientToken(bool firstLogin, std::function<void(int)> done)
{
    if (refuseWithoutClient()) {
        endSession();
        done(-1);
        return;
    }
    const quint64 session = m_nSessionGeneration;
    m_bRenewing = true;
    m_helper->requestTokenWithClientCredentials([this, firstLogin, session, done](auth_helper::EAuthHelperError result,
                                                                                  const auth_helper::SAuthToken& token) {
        m_bRenewing = false;
        if (!firstLogin && session != m_nSessionGeneration) {
            done(kSessionEndedMeanwhile);
            return;
        }
        if (result != auth_helper::eNoError) {
            endSession();
            showWarning(m_helper->getLastErrorString(result));
            done(-1);
            return;
        }
        kprestclient::CHttpClient* client = hubClient();
        if (client)
            client->setBearerToken(token.accessToken);
        if ((firstLogin || !m_bTagFileKeyHeld) && !takeTagFileKey(client)) {
            logMain(Logsink::Warning, QStringLiteral("Failed to read the clinic's tag-file key."));
            endSession();
            showWarning(clinicKeyWarning());
            done(-1);
            return;
        }
        m_bSessionOpen = true;
        if (CAccountInfo* account = CCommonstore::getInstance().getAccountInfo()) {
            // The server said log-in is off: the workstation acts with every right.
            kpquellarclient::x9ds::SAccountInfo all;
            all.bDataDel = all.bDataExport = all.bDataTransfer = all.bDataAddModify = true;
            all.bPatientAddModify = all.bUserAccountEdit = all.bSharedContentsEdit = true;
            account->setLoginedUser(all);
        }
        m_bClientTokenRefresh = true;
        takeRenewedToken(token);
        done(0);
    });
}

void CUserAuthorize::slotReplyLogout(auth_helper::SAuthResult result)
{
    // The answer to this workstation's own log-out: its session ended when it was asked.
    const bool asked = std::exchange(m_bLogoutAsked, false);
    if (result.isError) {
        logMain(Logsink::Debug, QStringLiteral("Failed logout. code: %1, error: %2, desc: %3")
                                    .arg(result.code.isEmpty() ? QString() : QStringLiteral("(given)"), result.error,
                                         result.errorDescription));
        return;
    }
    if (asked)
        return;
    endSession();
    emit signalLogout();
}

void CUserAuthorize::detectUserAction()
{
    if (m_bSessionOpen)
        m_bUserActive = true;
}

} // namespace kalvora
