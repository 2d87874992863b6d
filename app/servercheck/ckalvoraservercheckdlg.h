#pragma once
// Watches the web server: a blocking ping at start-up, then a periodic ping
// whose failures and recovery show a small frameless message centred on the
// main window. A ping that is not answered in time is told from a server that
// is down by a bounded connection to the server: one that takes it is slow.
// A ping answered late, or a reply the user waits on that takes long, is slow too.

#include <QFrame>
#include <QString>

class QLabel;
class QNetworkReply;
class QTimer;

namespace kprestclient {
class IHttpClient;
}

class CKalvoraServerCheckDlg : public QFrame
{
    Q_OBJECT
public:
    CKalvoraServerCheckDlg(QWidget* parent, int checkIntervalSeconds);
    ~CKalvoraServerCheckDlg() override;

    // GET "<base URL>/api/v1/auth/ping", waiting at least 3000 ms; 0 when the
    // server answered, -1 otherwise.
    int pingServer(kprestclient::IHttpClient* client, int timeoutMs);
    void startServerCheck();
    // One asynchronous ping on the hub's client; 0 keeps the request default.
    void requestPing(int timeoutMs);
    // 0 normal, -1 not answering, 1 slow (reachable, but no answer in time).
    void showServerStatus(int status);
    // Puts a pending message on screen while the parent is visible.
    void showMessage();
    void moveToCenter(const QPoint& globalCenter);
    void centerOn(const QRect& rect);

    int serverStatus() const { return m_serverStatus; }
    bool isMessagePending() const { return m_messagePending; }
    QString messageText() const;

    // Names the main window's host uses.
    int ping(kprestclient::IHttpClient* client, int timeoutMs) { return pingServer(client, timeoutMs); }
    // Why the last ping's certificate was refused (host, reason, issuer);
    // empty when it was not.
    QString lastRefusal() const { return m_strLastRefusal; }
    void startPeriodicCheck() { startServerCheck(); }
    void moveCentre(const QPoint& globalCenter) { moveToCenter(globalCenter); }
    void showPendingMessage() { showMessage(); }

signals:
    void signalPingFailed(int code, const QString& message);
    void signalPingSucceeded();
    void signalPingSlow();
    void signalServerDisconnected();
    void signalServerReconnected();

public slots:
    void slotMessageTimeout();
    void slotServerCheckTimeout();
    void slotPingFailed(int code, const QString& message);
    void slotPingSucceeded();
    void slotPingSlow();
    // A reply the user waits on took longer than a reply should.
    void slotReplySlow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setupForm();
    int checkIntervalMs() const;
    // After a ping that timed out: signalPingSlow when the server takes a
    // connection within the ping floor, else signalPingFailed.
    void probeConnection(const QString& baseUrl);
    // Arms the slow-reply check of a reply the hub's client started.
    void watchReply(QNetworkReply* reply);

    QWidget* m_wdgFrame = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblMsg = nullptr;
    QTimer* m_checkTimer = nullptr;
    QTimer* m_messageTimer = nullptr;
    bool m_messagePending = false;
    int m_checkInterval = 10;
    int m_serverStatus = 0;
    bool m_checkStarted = false;
    QString m_strLastRefusal;
};
