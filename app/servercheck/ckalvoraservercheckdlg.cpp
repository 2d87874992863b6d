#include "ckalvoraservercheckdlg.h"
#include "serveraddress/tlsrefusal.h"

#include "auth/cgetping.h"
#include "creplybound.h"
#include "chttpclient.h"
#include "cuifxpopupbackground.h"
#include "cwaits.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "transfer/crequestgroup.h"
#include "translation.h"
#include "labeltext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSpacerItem>
#include <QStyleOption>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

void logInfo(const QString& text)
{
    Logsink::GetInstance().Log("Main", Logsink::Info, text);
}

// The ping's answer is a few bytes.
constexpr qint64 kPingReplyBytes = 64 * 1024;

// Waits of the check; tests shorten them through the environment.
int pingFloorMs() { return kalvora::CWaits::get("PINGFLOOR", 3000); }
int retryMs() { return kalvora::CWaits::get("SERVERRETRY", 1000); }
int messageMs() { return kalvora::CWaits::get("SERVERMESSAGE", 30000); }
// A reply that takes longer is a slow one.
int slowReplyMs() { return kalvora::CWaits::get("SLOWREPLY", 3000); }

// Runs `slow` once the server has taken a slow reply's time and `done` is
// still false. The time is counted in ticks of the event loop: a tick that
// comes late, because the program itself was busy (decoding a picture, say),
// counts as two at most, so the program's own work is not taken for the
// server's. The timer goes with `owner`.
void startServerClock(QObject* owner, const std::function<bool()>& done, const std::function<void()>& slow)
{
    const int limit = slowReplyMs();
    const int tick = qBound(10, limit / 10, 250);
    auto* timer = new QTimer(owner);
    auto since = std::make_shared<QElapsedTimer>();
    auto counted = std::make_shared<qint64>(0);
    since->start();
    QObject::connect(timer, &QTimer::timeout, owner, [=] {
        if (done()) {
            timer->stop();
            return;
        }
        *counted += qMin<qint64>(since->restart(), 2 * tick);
        if (*counted < limit)
            return;
        timer->stop();
        slow();
    });
    timer->start(tick);
}

// The user waits while input is blocked: the blocker shows the wait cursor.
bool userWaits()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Showing a window does not bring it to the front (a window made after the
// notice, such as the grey cover of a wait, lies above it), and a notice made
// while a message box is open would lie over the box and take its clicks. The
// notice goes to the front; raised above it again: the modal windows, those
// that stay on top (the busy animation), the current modal window last.
void raiseAboveNotice(QWidget* notice)
{
    notice->raise();
    QWidget* current = QApplication::activeModalWidget();
    QList<QWidget*> modal;
    QList<QWidget*> onTop;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == notice || window == current || !window->isVisible())
            continue;
        if (window->isModal())
            modal << window;
        else if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            onTop << window;
    }
    for (QWidget* window : modal + onTop)
        window->raise();
    if (current && current != notice)
        current->raise();
}

} // namespace

CKalvoraServerCheckDlg::CKalvoraServerCheckDlg(QWidget* parent, int checkIntervalSeconds)
    : QFrame(parent)
    , m_checkInterval(checkIntervalSeconds)
{
    setupForm();
    m_checkTimer = new QTimer(this);
    // Started again when a ping ends: one ping at a time, also on a server
    // that takes longer than the interval.
    m_checkTimer->setSingleShot(true);
    m_messageTimer = new QTimer(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    CUIFXPopupBackground::install(this);
    logInfo(QStringLiteral("Hide server check message."));
    hide();
    if (parent)
        centerOn(parent->geometry());
}

CKalvoraServerCheckDlg::~CKalvoraServerCheckDlg()
{
    m_checkTimer->stop();
    m_messageTimer->stop();
    delete m_checkTimer;
    delete m_messageTimer;
}

void CKalvoraServerCheckDlg::setupForm()
{
    setObjectName(QStringLiteral("CKalvoraServerCheckDlg"));
    resize(331, 84);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_wdgFrame = new QWidget(this);
    m_wdgFrame->setObjectName(QStringLiteral("_wdgFrame"));
    m_wdgFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    outer->addWidget(m_wdgFrame);

    auto* inner = new QVBoxLayout(m_wdgFrame);
    inner->setObjectName(QStringLiteral("verticalLayout_2"));
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    inner->addLayout(grid);

    grid->addItem(new QSpacerItem(1, 16, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 0);
    grid->addItem(new QSpacerItem(20, 1, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 0);
    m_lblIcon = new QLabel(m_wdgFrame);
    m_lblIcon->setObjectName(QStringLiteral("lblIcon"));
    m_lblIcon->setFixedSize(40, 40);
    grid->addWidget(m_lblIcon, 1, 1);
    grid->addItem(new QSpacerItem(8, 1, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 2);
    m_lblMsg = new QLabel(m_wdgFrame);
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    grid->addWidget(m_lblMsg, 1, 3);
    grid->addItem(new QSpacerItem(20, 1, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 4);
    grid->addItem(new QSpacerItem(1, 16, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
}

int CKalvoraServerCheckDlg::checkIntervalMs() const
{
    return kalvora::CWaits::get("SERVERCHECK", m_checkInterval * 1000);
}

QString CKalvoraServerCheckDlg::messageText() const
{
    return m_lblMsg->text();
}

int CKalvoraServerCheckDlg::pingServer(kprestclient::IHttpClient* client, int timeoutMs)
{
    if (!client)
        return -1;
    // A manager of its own: the ping carries none of the session's headers.
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("%1/api/v1/auth/ping").arg(client->baseUrl())));
    kalvora::askUncompressed(request);
    m_strLastRefusal.clear();
    QNetworkReply* reply = manager.get(request);
    kalvora::boundReply(reply, kPingReplyBytes);
    kalvora::keepTlsRefusal(reply, &m_strLastRefusal);

    kalvora::CRequestGroup group;
    group.setReason(QStringLiteral("asking the server"));
    const int step = group.addStep(QStringLiteral("ping"));
    connect(reply, &QNetworkReply::finished, &group, [&group, step, reply] {
        group.finish(step, reply->error() == QNetworkReply::NoError);
    });
    QTimer bound;
    bound.setSingleShot(true);
    // A coarse timer may fire early; the floor is a promise.
    bound.setTimerType(Qt::PreciseTimer);
    connect(&bound, &QTimer::timeout, &group, [&group, step] { group.finish(step, false); });
    const int waitMs = qMax(timeoutMs, pingFloorMs());
    bound.start(waitMs);
    group.wait(waitMs + 1000);

    int result = 0;
    if (reply->isFinished() && (reply->error() != QNetworkReply::NoError || kalvora::passedBound(reply))) {
        logInfo(QStringLiteral("Server connection error: %1").arg(static_cast<int>(reply->error())));
        result = -1;
    }
    if (!reply->isFinished()) {
        result = -1;
        disconnect(reply, nullptr, &group, nullptr);
        reply->abort();
    }
    delete reply;
    return result;
}

void CKalvoraServerCheckDlg::startServerCheck()
{
    logInfo(QStringLiteral("Initialize for quellar connection check."));
    if (!m_checkStarted) {
        m_checkStarted = true;
        connect(this, &CKalvoraServerCheckDlg::signalPingFailed, this, &CKalvoraServerCheckDlg::slotPingFailed);
        connect(this, &CKalvoraServerCheckDlg::signalPingSucceeded, this, &CKalvoraServerCheckDlg::slotPingSucceeded);
        connect(this, &CKalvoraServerCheckDlg::signalPingSlow, this, &CKalvoraServerCheckDlg::slotPingSlow);
        connect(m_messageTimer, &QTimer::timeout, this, &CKalvoraServerCheckDlg::slotMessageTimeout);
        connect(m_checkTimer, &QTimer::timeout, this, &CKalvoraServerCheckDlg::slotServerCheckTimeout);
        if (kprestclient::CHttpClient* client = kalvora::CCommonstore::getInstance().getHttpClient())
            connect(client, &kprestclient::CHttpClient::signalReplyStarted, this, &CKalvoraServerCheckDlg::watchReply);
    }
    requestPing(0);
}

void CKalvoraServerCheckDlg::requestPing(int timeoutMs)
{
    kprestclient::CHttpClient* client = kalvora::CCommonstore::getInstance().getHttpClient();
    auto* request = new kpquellarclient::auth::CGetPing(client);
    request->setParent(this);
    if (timeoutMs > 0)
        request->setTimeout(timeoutMs);
    if (request->send() != 0) {
        delete request;
        emit signalPingFailed(-1, QStringLiteral("request failed."));
        return;
    }
    auto late = std::make_shared<bool>(false);
    startServerClock(request, [request] { return !request->isPending(); }, [late] { *late = true; });
    auto timedOut = std::make_shared<bool>(false);
    auto ended = std::make_shared<bool>(false);
    connect(request, &kpquellarclient::auth::CGetPing::signalTimeout, this, [timedOut] { *timedOut = true; });
    // Aborted with the session it was sent in (a log-out): no word on the server.
    connect(request, &kpquellarclient::CApiBase::signalError, this, [ended](QNetworkReply::NetworkError error) {
        *ended = error == QNetworkReply::OperationCanceledError;
    });
    connect(request, &kpquellarclient::auth::CGetPing::signalFinished, this,
            [this, request, timedOut, ended, late, baseUrl = client->baseUrl()](bool ok) {
                if (ok && *late)
                    emit signalPingSlow();
                else if (ok)
                    emit signalPingSucceeded();
                else if (*timedOut)
                    probeConnection(baseUrl);
                else if (*ended)
                    m_checkTimer->start(retryMs());
                else
                    emit signalPingFailed(request->errorCode, request->message);
                request->deleteLater();
            });
}

void CKalvoraServerCheckDlg::watchReply(QNetworkReply* reply)
{
    const QPointer<CKalvoraServerCheckDlg> self(this);
    startServerClock(reply, [reply] { return reply->isFinished(); }, [self] {
        if (self && userWaits())
            self->slotReplySlow();
    });
}

void CKalvoraServerCheckDlg::slotReplySlow()
{
    // A server found slow or down stays so until a ping is answered; its
    // notice comes to the front again, above the cover of this wait.
    if (m_serverStatus != 0) {
        showMessage();
        return;
    }
    logInfo(QStringLiteral("quellar connection check: a reply the user waits on is slow."));
    showServerStatus(1);
    m_serverStatus = 1;
}

void CKalvoraServerCheckDlg::probeConnection(const QString& baseUrl)
{
    const QUrl url(baseUrl);
    auto* socket = new QTcpSocket(this); // deleted once it has an outcome
    auto* bound = new QTimer(socket);
    bound->setSingleShot(true);
    const auto finish = [this, socket](bool connected) {
        if (socket->property("done").toBool())
            return;
        socket->setProperty("done", true);
        socket->abort();
        socket->deleteLater();
        if (connected)
            emit signalPingSlow();
        else
            emit signalPingFailed(-1, QStringLiteral("no answer."));
    };
    connect(socket, &QTcpSocket::connected, this, [finish] { finish(true); });
    connect(socket, &QTcpSocket::errorOccurred, this, [finish] { finish(false); });
    connect(bound, &QTimer::timeout, this, [finish] { finish(false); });
    bound->start(pingFloorMs());
    socket->connectToHost(url.host(), quint16(url.port(url.scheme() == QLatin1String("https") ? 443 : 80)));
}

void CKalvoraServerCheckDlg::slotServerCheckTimeout()
{
    requestPing(checkIntervalMs());
}

void CKalvoraServerCheckDlg::slotPingSucceeded()
{
    if (m_serverStatus != 0) {
        showServerStatus(0);
        m_serverStatus = 0;
    }
    m_checkTimer->start(checkIntervalMs());
}

void CKalvoraServerCheckDlg::slotPingSlow()
{
    logInfo(QStringLiteral("quellar connection check: the server answers slowly."));
    if (m_serverStatus != 1) {
        showServerStatus(1);
        m_serverStatus = 1;
    }
    // A slow server is not asked every second on top of its load.
    m_checkTimer->start(checkIntervalMs());
}

void CKalvoraServerCheckDlg::slotPingFailed(int code, const QString& message)
{
    Q_UNUSED(code)
    Q_UNUSED(message)
    logInfo(QStringLiteral("failed to quellar connection check."));
    if (m_serverStatus != -1) {
        showServerStatus(-1);
        m_serverStatus = -1;
    }
    m_checkTimer->start(retryMs());
}

void CKalvoraServerCheckDlg::showServerStatus(int status)
{
    QPixmap icon;
    QString text;
    if (status == 1) {
        icon.load(QStringLiteral(":/images/ic/ic_messagewarning.png"));
        text = kalvora::msg("The Server is responding slowly.") + QLatin1Char('\n')
               + kalvora::msg("Please wait.");
        m_messageTimer->stop();
    } else if (status != 0) {
        emit signalServerDisconnected();
        icon.load(QStringLiteral(":/images/ic/ic_messagewarning.png"));
        text = kalvora::msg("The Server does not work.") + QLatin1Char('\n')
               + kalvora::msg("Please check the Server.");
        m_messageTimer->stop();
    } else {
        icon.load(QStringLiteral(":/images/ic/ic_messageinfo.png"));
        text = kalvora::msg("The Server is back to normal status.");
        m_messageTimer->start(messageMs());
        emit signalServerReconnected();
    }
    if (!icon.isNull())
        icon = icon.scaled(m_lblIcon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_lblIcon->setPixmap(icon);
    kalvora::setPlainLabelText(m_lblMsg, text);
    m_messagePending = true;
    showMessage();
}

void CKalvoraServerCheckDlg::showMessage()
{
    if (!m_messagePending)
        return;
    updateGeometry();
    QWidget* owner = parentWidget();
    if (owner && owner->isVisible()) {
        logInfo(QStringLiteral("Show server check message(%1).").arg(m_lblMsg->text()));
        show();
        adjustSize();
        centerOn(owner->geometry());
        // Below the busy animation where one plays in the middle, so that both show.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->inherits("CAnimationProgress")
                && window->frameGeometry().intersects(frameGeometry()))
                move(x(), window->frameGeometry().bottom() + 12);
        raiseAboveNotice(this);
    }
}

void CKalvoraServerCheckDlg::slotMessageTimeout()
{
    logInfo(QStringLiteral("Hide server check message."));
    hide();
    m_messagePending = false;
    m_messageTimer->stop();
}

void CKalvoraServerCheckDlg::moveToCenter(const QPoint& globalCenter)
{
    move(globalCenter.x() - width() / 2, globalCenter.y() - height() / 2);
}

void CKalvoraServerCheckDlg::centerOn(const QRect& rect)
{
    move(rect.left() + (rect.width() - width() + 1) / 2, rect.top() + (rect.height() - height() + 1) / 2);
}

void CKalvoraServerCheckDlg::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    painter.setOpacity(1.0);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.end();
    QFrame::paintEvent(event);
}
