#pragma once
// The main program's log-in flow over the log-in library: builds the helper
// for the clinic's web server or the partner service, asks the server whether
// users log in, logs the user in through the web agent (or gets a client token
// when log-in is off), reads the account, keeps the bearer token of the shared
// HTTP client fresh and turns the agent's answers into four signals.
//
// Fails closed: an unreadable log-in switch or account never gives a session.

#include "authtypes.h"
#include "login/authclientconfig.h"
#include "sthirdpartyinfo.h"
#include "x9ds/saccountinfo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace kprestclient {
class CHttpClient;
}

namespace auth_helper {
class KpAuthenticationHelper;
}

namespace kalvora {

// 0 and the server's "LogInSettings"/"isEnabled" switch ("true" in any case
// means on), or -1 when it could not be read (no answer, a failed reply or no
// value); useLogin is then false and must not be taken as "off".
int requestLoginOption(bool& useLogin);

// Milliseconds until a token of that lifetime (seconds) is renewed: 60 s
// before it expires; half the lifetime when it is 60 s or less (at least 1 s);
// 30 s when the lifetime is unknown. Never 0 or negative.
int tokenRefreshDelayMs(qint64 lifetimeSeconds);

class CUserAuthorize : public QObject
{
    Q_OBJECT
public:
    // The clients come from the given sections of the installation's client file.
    CUserAuthorize(const SThirdPartyInfo& thirdPartyInfo, QWidget* mainWindow,
                   const SAuthClientSections& sections = SAuthClientSections());
    // Reads the integration information from the server first.
    explicit CUserAuthorize(QWidget* mainWindow);
    ~CUserAuthorize() override;

    // Interactive log-in through the web agent: 0 when started (or without a
    // helper), -1 after a warning.
    int authorize();
    // Client token without a user: 0 on success (signalLogin(true) first when
    // asked), -1 after a warning.
    int loginWithoutUser(bool emitLogin);
    // Notes that the user is active; the next renewal of a user's token then
    // goes through the agent's session (a silent log-in) instead of the
    // refresh token. Nothing is sent per input.
    void detectUserAction();
    // Asks the agent to end the session and ends it here at once (the
    // logged-out signal comes before the agent's answer): 0, or the
    // helper's error after a warning (the session then goes on).
    int logout();

    // The account of that name; empty (and *ok false) when it cannot be read.
    kpquellarclient::x9ds::SAccountInfo getUserAccount(const QString& name, bool* ok = nullptr);
    // Bearer token and logged-in account after a log-in, then the clinic's
    // tag-file key where it is needed; -1 when the account cannot be read,
    // -2 when the key cannot (then nothing is granted), kLoginEndedMeanwhile
    // when the session ended while it waited.
    int applyLoginToken(const auth_helper::SAuthToken& token);
    static constexpr int kLoginEndedMeanwhile = -3;

    // A program that reads image tags takes the clinic's tag-file key at
    // every log-in, before anything is shown, and hands it to `receiver`
    // (0 when the session ends).
    void setTagFileKeyReceiver(std::function<void(quint64)> receiver) { m_tagFileKeyReceiver = std::move(receiver); }
    // When this workstation stored the clinic's key, `receiver` is given a
    // check to run before the next tag is written (an empty one clears it):
    // it reads the server's key again and hands it to the key receiver.
    void setTagFileKeyCheckReceiver(std::function<void(std::function<void()>)> receiver)
    {
        m_tagFileKeyCheckReceiver = std::move(receiver);
    }

    auth_helper::KpAuthenticationHelper* getHelper() const { return m_helper.get(); }
    const auth_helper::SAuthInfo& getLoginInfo() const { return m_loginInfo; }
    bool isPartnerMode() const { return m_bPartnerMode; }
    // The pending renewal of the bearer token, 0 when none.
    int refreshIntervalMs() const { return m_refreshTimer.isActive() ? m_refreshTimer.interval() : 0; }
    int scheduledRefreshDelayMs() const { return m_nScheduledDelayMs; }
    bool isSilentRenewalPending() const { return !m_renewalInfo.state.isEmpty(); }

signals:
    void signalLogin(bool bLogin);
    void signalLogout();
    void signalTimeout();
    void signalDisconnectSocket();

public slots:
    void slotReplyLogin(auth_helper::SAuthResult result);
    void slotReplyLogout(auth_helper::SAuthResult result);

private:
    void build(const SThirdPartyInfo& thirdPartyInfo, const SAuthClientSections& sections);
    void showWarning(const QString& text);
    void newRequestValues();
    void scheduleRefresh(qint64 lifetimeSeconds, bool clientToken);
    // The token is due: a silent log-in when the user was active, else the refresh token.
    void refreshToken();
    bool startSilentRenewal();
    void handleSilentRenewal(const auth_helper::SAuthResult& result);
    // A new token by the grant the session uses, sent without a wait; its
    // answer sets the token, is taken late (takeLateRefresh), tries again
    // later when the server was not reached, or ends the session.
    void renewByGrant();
    // The refresh again after a pause that grows with each unanswered try.
    void retryRefreshLater();
    // The answer of a refresh that came after its wait ran out.
    void takeLateRefresh(auth_helper::EAuthHelperError result, const auth_helper::SAuthToken& token);
    // The server refused the bearer token: `done` gets 1 once a renewal set
    // a new one, 0 when none came. A renewal under way is joined; when it
    // fails the user is told and asked to log in again.
    void renewRefusedToken(std::function<void(int)> done);
    bool isRenewing() const;
    // A renewal's new token: the next refresh scheduled, the token set, the
    // refused requests told.
    void takeRenewedToken(const auth_helper::SAuthToken& token);
    void finishRenewal(bool renewed);
    // The log-in's code exchanged: the account read, the session opened.
    void finishLogin(auth_helper::EAuthHelperError exchanged, const auth_helper::SAuthToken& token,
                     const QString& nonce);
    // A client token without a user, sent without a wait: `done` gets 0,
    // -1 after a warning, or kSessionEndedMeanwhile.
    void grantClientToken(bool firstLogin, std::function<void(int)> done);
    // Session over: no renewal, no bearer token; what a renewal still waiting
    // brings is dropped.
    void endSession();
    // loginWithoutUser(false) when the session ended while it waited.
    static constexpr int kSessionEndedMeanwhile = -2;
    // The clinic's tag-file key to the receiver; false when it is needed and
    // cannot be had.
    bool takeTagFileKey(kprestclient::CHttpClient* client);
    void failLogin(const QString& logLine, const QString& userText);
    // True (after telling the user) when the log-in client file gave no client.
    bool refuseWithoutClient();

    QPointer<QWidget> m_pMainWindow;
    std::unique_ptr<auth_helper::KpAuthenticationHelper> m_helper;
    auth_helper::SAuthInfo m_loginInfo;
    bool m_bPartnerMode = false;
    bool m_bClientReadable = false;
    QTimer m_refreshTimer;
    // How long a silent log-in may take before the refresh token is used.
    QTimer m_silentRenewalTimer;
    auth_helper::SAuthInfo m_renewalInfo;
    bool m_bSessionOpen = false;
    bool m_bUserActive = false;
    bool m_bRenewing = false;
    bool m_bClientTokenRefresh = false;
    int m_nScheduledDelayMs = 0;
    std::function<void(quint64)> m_tagFileKeyReceiver;
    std::function<void(std::function<void()>)> m_tagFileKeyCheckReceiver;
    bool m_bTagFileKeyHeld = false;
    // Counts ended sessions; a renewal compares it before and after its wait.
    quint64 m_nSessionGeneration = 0;
    // The pause before the next try of an unanswered refresh, 0 when none.
    int m_nRefreshRetryMs = 0;
    // Refused requests waiting for the renewal under way.
    QList<std::function<void(int)>> m_renewalWaiters;
    // This workstation asked the agent to log out; its answer only confirms.
    bool m_bLogoutAsked = false;
};

} // namespace kalvora
