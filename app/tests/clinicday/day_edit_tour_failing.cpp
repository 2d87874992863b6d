// Scenario: the edit tours' rows again, each one's save failing — the server
// stopped just before the confirming click, its storing request refused, or
// that request answered 401. After the failure the user is told what really
// happened (no "saved" when nothing was stored, no "will be sent again" when
// it will not be); once the server is back (a dialog the failure left open
// confirmed again) the screen still shows the edit after leaving and
// re-entering, and the server holds exactly the edit. A failed removal is
// not done later. A 401 is renewed and the edit stored as in the tour.
// Each failing row's fault must have happened: the stand-in's fault log holds
// the refusal or the 401 of one of the row's own requests, or, with the server
// stopped, one of the row's own requests tried the server and did not reach it.

#include "edittour.h"

#include "chttpclient.h"
#include "cuifxmessagedialog.h"
#include "hub/ccommonstore.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace clinicday;

namespace {

enum class EFault { ServerStopped, RequestRefused, Unauthorized };

// The request of a row that the fault hits: its method and raw paths (the
// first request of each path fails).
struct SFaultyRequest
{
    QString row;
    QString method;
    QStringList paths;
    // A removal that failed is not done later behind the user's back: the
    // server keeps everything, the screen still shows it.
    bool notRepeated = false;
    // What the save reads before it stores ("METHOD /path" starts), where
    // what it stores depends on it: with the server stopped the save may end
    // at that read.
    QStringList reads {};

    // Whether `request` ("METHOD /path") is the row's storing request or one of its reads.
    bool isOwn(const QString& request) const
    {
        for (const QString& path : paths)
            if (request.startsWith(method + QLatin1Char(' ') + path))
                return true;
        for (const QString& read : reads)
            if (request.startsWith(read))
                return true;
        return false;
    }
};

const QStringList kUploads {QStringLiteral("/api/v1/fs/filesforupdate"), QStringLiteral("/api/v1/fs/filesbychartno")};

// The rows that store, by name; a row not listed runs as in its tour (one
// that stores nothing, as a tracing dropped unsaved, has no save to fail).
const QList<SFaultyRequest>& faultyRequests()
{
    static const QList<SFaultyRequest> rows {
        // The save reads the server's current record to put its changes onto.
        {QStringLiteral("patient address"), QStringLiteral("PUT"), {QStringLiteral("/api/v1/x9ds/patientsbychartnor2")}, false,
         {QStringLiteral("GET /api/v1/x9ds/patientsbychartnor2/chartno/")}},
        {QStringLiteral("new treatment and history charts"), QStringLiteral("POST"),
         {QStringLiteral("/api/v1/fs/filesbychartnor2")}},
        {QStringLiteral("treatment chart text, then HISTORY"), QStringLiteral("POST"), {QStringLiteral("/api/v1/fs/filesforupdate")}},
        {QStringLiteral("history chart tick box"), QStringLiteral("POST"), {QStringLiteral("/api/v1/fs/filesforupdate")}},
        {QStringLiteral("private appointment description"), QStringLiteral("PUT"), {QStringLiteral("/api/v1/zezedor/schedulesr3")}, false,
         {QStringLiteral("GET /api/v1/zezedor/schedulesr3/")}},
        {QStringLiteral("patient appointment description"), QStringLiteral("PUT"), {QStringLiteral("/api/v1/zezedor/schedulesr3")}, false,
         {QStringLiteral("GET /api/v1/zezedor/schedulesr3/")}},
        {QStringLiteral("patient deleted"), QStringLiteral("DELETE"),
         {QStringLiteral("/api/v1/fs/patientfilesbychartno/chartno/K0002")}, true},
        {QStringLiteral("photo imported into a new recordset"), QStringLiteral("POST"),
         {QStringLiteral("/api/v1/zezedor/recordsets")}},
        {QStringLiteral("image edit, rotate"), QStringLiteral("POST"), kUploads},
        {QStringLiteral("superimposition move"), QStringLiteral("POST"), kUploads},
        {QStringLiteral("realign soft tissue, one point"), QStringLiteral("POST"), kUploads},
        {QStringLiteral("simulation plan movement"), QStringLiteral("POST"), kUploads},
        {QStringLiteral("landmark dragged in an edited tracing"), QStringLiteral("POST"), kUploads},
        {QStringLiteral("length drawn in the viewer"), QStringLiteral("POST"), kUploads},
        {QStringLiteral("length drawn in the analysis tab"), QStringLiteral("POST"), kUploads},
        {QStringLiteral("photo calibrated by a reference length"), QStringLiteral("POST"), kUploads},
        {QStringLiteral("one setting on a local installation"), QStringLiteral("POST"),
         {QStringLiteral("/api/v1/fs/sysfilesforupdate")}, false,
         // The save asks the server's list of setting files first.
         {QStringLiteral("GET /api/v1/fs/sysfilesbytype/type/SET")}},
        {QStringLiteral("layout saved in the designer"), QStringLiteral("POST"), {QStringLiteral("/api/v1/fs/sysfiles")}},
    };
    return rows;
}

const SFaultyRequest* faultyRequestOf(const QString& row)
{
    for (const SFaultyRequest& faulty : faultyRequests())
        if (faulty.row == row)
            return &faulty;
    return nullptr;
}

// The paths' common start: the refusal switch's prefix.
QString commonStart(const QStringList& paths)
{
    QString prefix = paths.value(0);
    for (const QString& path : paths)
        while (!path.startsWith(prefix))
            prefix.chop(1);
    return prefix;
}

// The method of a request the HTTP client started.
QString methodOf(const QNetworkReply* reply)
{
    switch (reply->operation()) {
    case QNetworkAccessManager::GetOperation: return QStringLiteral("GET");
    case QNetworkAccessManager::PutOperation: return QStringLiteral("PUT");
    case QNetworkAccessManager::PostOperation: return QStringLiteral("POST");
    case QNetworkAccessManager::DeleteOperation: return QStringLiteral("DELETE");
    case QNetworkAccessManager::HeadOperation: return QStringLiteral("HEAD");
    default: return QString::fromLatin1(reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray());
    }
}

// What a box says that tells of a failure, and what claims a success or a later send.
const QRegularExpression kToldFailure(QStringLiteral("could not|cannot|can't|failed|not be (saved|sent|stored)|not (saved|sent|stored)"
                                                     "|not (completely )?on the server|unable|error"),
                                      QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kToldSuccess(QStringLiteral("(saved|stored|sent|deleted|updated) successfully|successfully (saved|stored|sent|deleted)"),
                                      QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kToldLater(QStringLiteral("sent again|will be sent|sent later|when the server"),
                                    QRegularExpression::CaseInsensitiveOption);

class TestEditTourFailing : public CEditTour
{
    Q_OBJECT

    // The server check's notice on the main window ("" when none shows).
    QString serverNotice() const
    {
        for (QWidget* notice : m_window->findChildren<QWidget*>(QStringLiteral("CKalvoraServerCheckDlg")))
            if (auto* text = notice->findChild<QLabel*>(QStringLiteral("lblMsg")))
                if (notice->isVisible())
                    return text->text();
        return QString();
    }

    // The stand-in started on its data with `arguments` (the fault
    // switches), keeping the faults it injects in the fault log.
    bool startStandin(const QStringList& arguments = {})
    {
        return startServer(arguments + QStringList {QStringLiteral("--fault-log"), faultLog()});
    }

    // The stand-in restarted on its data with `arguments` (the fault
    // switches); the program told it was away and back.
    QString restartServer(const QStringList& arguments)
    {
        // A stand-in busy with a reply may take its time: asked twice.
        if (!stopServer() && !stopServer())
            return QStringLiteral("the server did not stop");
        if (!QTest::qWaitFor([this] { return serverNotice().contains(QLatin1String("does not work")); }, 60000))
            return QStringLiteral("the program did not tell that the server is away");
        if (!startStandin(arguments))
            return QStringLiteral("the server did not start again");
        if (!QTest::qWaitFor([this] { return serverNotice().contains(QLatin1String("back to normal"))
                                             || serverNotice().isEmpty(); }, 60000))
            return QStringLiteral("the program did not tell that the server is back");
        waitUntilQuiet();
        return QString();
    }

    // The server back after a failing save: started again when stopped,
    // restarted without its switches when refusing; once a row.
    QString serverBack(EFault fault)
    {
        if (m_back)
            return QString();
        m_back = true;
        if (fault != EFault::ServerStopped) {
            m_armed = false;
            return restartServer({});
        }
        QString wrong;
        if (!QTest::qWaitFor([this] { return serverNotice().contains(QLatin1String("does not work")); }, 60000))
            wrong = QStringLiteral("the program did not tell that the server is away; ");
        // A stopped server hears nothing: a request it logged meanwhile was not stopped.
        if (m_stoppedAt >= 0) {
            QStringList reached;
            for (const QJsonObject& entry : requestsSince(m_stoppedAt))
                reached << requestText(entry);
            if (!reached.isEmpty())
                wrong += QStringLiteral("reached the server while it was stopped: %1; ").arg(reached.mid(0, 5).join(QStringLiteral(", ")));
        }
        m_stoppedAt = -1;
        if (!startStandin())
            return wrong + QStringLiteral("the server did not start again");
        if (!QTest::qWaitFor([this] { return serverNotice().contains(QLatin1String("back to normal"))
                                             || serverNotice().isEmpty(); }, 60000))
            return wrong + QStringLiteral("the program did not tell that the server is back");
        waitUntilQuiet();
        return wrong.isEmpty() ? QString() : wrong.chopped(2);
    }

    static QStringList switches(const SFaultyRequest& faulty, EFault fault)
    {
        QStringList out;
        if (fault == EFault::RequestRefused)
            // One request refused: the first of any of the paths (their common start).
            return {QStringLiteral("--refuse-request"), faulty.method, commonStart(faulty.paths), QStringLiteral("1")};
        for (const QString& path : faulty.paths)
            if (fault == EFault::Unauthorized)
                out << QStringLiteral("--fail-request") << faulty.method << path << QStringLiteral("1") << QStringLiteral("401");
        return out;
    }

    // The fault the switches inject, as the fault log records it (faultText).
    static QString faultPattern(const SFaultyRequest& faulty, EFault fault)
    {
        QStringList paths;
        for (const QString& path : faulty.paths)
            paths << QRegularExpression::escape(path);
        if (fault == EFault::RequestRefused)
            return QStringLiteral("^refused 9001 %1 %2").arg(faulty.method, QRegularExpression::escape(commonStart(faulty.paths)));
        return QStringLiteral("^failed 401 %1 (%2)( |$)").arg(faulty.method, paths.join(QLatin1Char('|')));
    }

    // With the server stopped at the confirming click: the save tried the
    // server for the edit and did not reach it. Only the row's own requests
    // count (its storing request, or a read the save makes first): a
    // background refresh failing meanwhile is no proof.
    QString triedWhileStopped(const SFaultyRequest& faulty) const
    {
        for (const QString& request : m_unreached)
            if (faulty.isOwn(request))
                return QString();
        return QStringLiteral("the program did not try %1 %2 while the server was stopped (failed: %3)")
            .arg(faulty.method, faulty.paths.join(QLatin1Char('|')),
                 m_unreached.isEmpty() ? QStringLiteral("none") : m_unreached.mid(0, 6).join(QStringLiteral(", ")));
    }

    // One row with its save failing; its findings.
    QStringList runFailingRow(const SEditRow& row, const SFaultyRequest& faulty, EFault fault)
    {
        if (fault != EFault::ServerStopped) {
            const QString restarted = restartServer(switches(faulty, fault));
            if (!restarted.isEmpty())
                return {restarted};
            m_armed = true;
        }
        // A 401 is renewed: the row stores as in its tour, its refused request sent twice.
        if (fault == EFault::Unauthorized)
            return runRow(row, 2, {faultPattern(faulty, fault)});

        const QString error = m_judge.begin(row.answers);
        if (!error.isEmpty())
            return {error};
        QStringList findings;
        bool stopped = false;
        m_back = false;
        m_unreached.clear();
        if (fault == EFault::ServerStopped)
            m_onConfirming = [&] {
                stopped = stopServer();
                if (stopped)
                    m_stoppedAt = requestCount();
            };
        // A dialog that stays open after its failure keeps the edit: once the
        // server is back the user presses its OK again, the next save.
        QTimer keptOpen;
        QElapsedTimer still;
        still.start();
        QPointer<QWidget> seen;
        connect(&keptOpen, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (modal != seen) {
                seen = modal;
                still.restart();
            }
            if (!dialog || qobject_cast<CUIFXMessageDialog*>(dialog) || m_judge.told().filter(kToldFailure).isEmpty()
                || !still.hasExpired(3000))
                return;
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
            if (!ok)
                return;
            keptOpen.stop();
            const QString back = serverBack(fault);
            if (!back.isEmpty())
                findings << back;
            qInfo().noquote() << "    the failed edit's dialog stayed open: OK again once the server is back";
            QMetaObject::invokeMethod(ok, "click", Qt::QueuedConnection);
        });
        keptOpen.start(200);
        const QString failed = row.edit(*this);
        keptOpen.stop();
        m_onConfirming = {};
        waitUntilQuiet();
        if (fault == EFault::ServerStopped && !stopped)
            findings << QStringLiteral("the server did not stop at the confirming click");
        else if (fault == EFault::ServerStopped)
            findings << triedWhileStopped(faulty);
        findings.removeAll(QString());
        if (!failed.isEmpty())
            findings << QStringLiteral("could not be done: ") + failed;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            findings << QStringLiteral("left open: %1").arg(QString::fromLatin1(modal->metaObject()->className()));
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
        const QStringList told = m_judge.told();
        const QString toldText = told.join(QStringLiteral(" | "));
        // Stored at once (the program's own second try took): nothing failed to tell.
        QStringList changes = row.changes;
        if (row.changesFrom)
            changes << row.changesFrom(m_judge.before());
        // A refused file new to the server goes out three times: as new (refused),
        // as an overwrite (nothing to replace), as new again.
        SEditExpected expected {row.requests, changes, row.alsoAllowed, row.linesOfAddedFiles,
                                fault == EFault::RequestRefused ? 3 : 2};
        if (fault == EFault::RequestRefused) {
            expected.faults << faultPattern(faulty, fault);
            findings << m_judge.faultFindings(expected);
        }
        const bool storedAtOnce = fault == EFault::RequestRefused && m_judge.storedFindings(expected).isEmpty();
        if (!storedAtOnce && told.filter(kToldFailure).isEmpty())
            findings << QStringLiteral("the failure was told to nobody (told: \"%1\")").arg(toldText);
        for (const QString& text : told.filter(kToldSuccess))
            if (!storedAtOnce)
                findings << QStringLiteral("told a success that was none: \"%1\"").arg(text);
        const bool promised = !told.filter(kToldLater).isEmpty();
        const QString back = serverBack(fault);
        if (!back.isEmpty())
            return findings << back;
        waitUntilQuiet();

        if (faulty.notRepeated) {
            QString unread;
            const QStringList changed = storeChanges(m_judge.before(), storeSnapshot(&unread));
            if (!unread.isEmpty())
                findings << unread;
            else if (!changed.isEmpty())
                findings << QStringLiteral("the failed edit was done later: ") + changed.mid(0, 5).join(QStringLiteral("; "));
            return findings;
        }
        // Left and entered again, the screen shows the edit; the server holds it.
        if (row.shownAfterRestart)
            if (const QString wrong = row.shownAfterRestart(*this); !wrong.isEmpty())
                findings << QStringLiteral("after the failure the screen lost the edit: ") + wrong;
        waitUntilQuiet();
        const QStringList stored = m_judge.storedFindings(expected);
        if (!stored.isEmpty())
            findings << (promised ? QStringLiteral("told \"%1\", but once the server was back it did not hold the edit: %2")
                                  : QStringLiteral("told \"%1\"; once the server was back it did not hold the edit: %2"))
                            .arg(toldText, stored.mid(0, 6).join(QStringLiteral("; ")));
        return findings;
    }

    void runFailing(const QString& group, const QList<SEditRow>& allRows, EFault fault)
    {
        // The tour has a storing request to fail; a part of it may hold none.
        int faultyInTheTour = 0;
        for (const SEditRow& row : allRows)
            faultyInTheTour += faultyRequestOf(row.name) ? 1 : 0;
        QVERIFY2(faultyInTheTour > 0, "no row of the tour has a storing request to fail");
        QString notInAPart;
        const QList<SEditRow> rows = rowsOfThePart(group, allRows, &notInAPart);
        QVERIFY2(notInAPart.isEmpty(), qPrintable(notInAPart));
        startMemo(group);
        m_tabs->settled(QStringLiteral("Patient"));
        // The run script's stand-in taken over by one of this driver's, so
        // that each stop is of a process this driver started and waits for.
        const QString takenOver = restartServer({});
        QVERIFY2(takenOver.isEmpty(), qPrintable(takenOver));
        QVERIFY(m_server.isRunning());
        // The program's requests while the server is stopped: those that did not reach it.
        kprestclient::CHttpClient* client = kalvora::CCommonstore::getInstance().getHttpClient();
        QVERIFY(client);
        connect(client, &kprestclient::CHttpClient::signalReplyStarted, this, [this](QNetworkReply* reply) {
            if (m_stoppedAt < 0)
                return;
            const QString request = methodOf(reply) + QLatin1Char(' ') + reply->url().path(QUrl::FullyEncoded);
            connect(reply, &QNetworkReply::finished, this, [this, reply, request] {
                // Errors below the proxy's are the connection's own: no answer came.
                if (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ProxyConnectionRefusedError)
                    m_unreached << request;
            });
        });
        QStringList report;
        int failing = 0;
        int faulty = 0;
        for (const SEditRow& row : rows) {
            const SFaultyRequest* request = faultyRequestOf(row.name);
            QStringList findings;
            if (request) {
                ++faulty;
                findings = runFailingRow(row, *request, fault);
            } else {
                if (m_armed) {
                    findings << restartServer({});
                    findings.removeAll(QString());
                    m_armed = false;
                }
                findings << runRow(row);
            }
            qInfo().noquote() << "failing edit tour:" << row.name << (request ? "(failing)" : "(as in the tour)")
                              << (findings.isEmpty() ? "kept and told truly" : "");
            for (const QString& finding : qAsConst(findings))
                qInfo().noquote() << "    " << finding;
            if (!findings.isEmpty()) {
                ++failing;
                report << row.name + QStringLiteral(": ") + findings.join(QStringLiteral("\n      "));
            }
        }
        m_window->close();
        qInfo().noquote() << "failing edit tour:" << faulty << "of" << rows.size() << "rows failed their save";
        QVERIFY2(failing == 0, qPrintable(QStringLiteral("%1 of %2 edits went wrong on a failing save:\n  %3")
                                              .arg(failing)
                                              .arg(rows.size())
                                              .arg(report.join(QStringLiteral("\n  ")))));
    }

    bool m_armed = false;
    bool m_back = false;
    // While the server is stopped: the request log's length at the stop (-1
    // while it runs), and the requests the program started that did not reach it.
    int m_stoppedAt = -1;
    QStringList m_unreached;

private slots:
    void recordsServerStopped() { runFailing(QStringLiteral("records"), recordRows(), EFault::ServerStopped); }
    void recordsRequestRefused() { runFailing(QStringLiteral("records"), recordRows(), EFault::RequestRefused); }
    void recordsUnauthorized() { runFailing(QStringLiteral("records"), recordRows(), EFault::Unauthorized); }
    void simulationServerStopped() { runFailing(QStringLiteral("simulation"), simulationRows(), EFault::ServerStopped); }
    void simulationRequestRefused() { runFailing(QStringLiteral("simulation"), simulationRows(), EFault::RequestRefused); }
    void simulationUnauthorized() { runFailing(QStringLiteral("simulation"), simulationRows(), EFault::Unauthorized); }
    void tracingServerStopped() { runFailing(QStringLiteral("tracing"), tracingRows(), EFault::ServerStopped); }
    void tracingRequestRefused() { runFailing(QStringLiteral("tracing"), tracingRows(), EFault::RequestRefused); }
    void tracingUnauthorized() { runFailing(QStringLiteral("tracing"), tracingRows(), EFault::Unauthorized); }
    void programServerStopped() { runFailing(QStringLiteral("program"), programRows(), EFault::ServerStopped); }
    void programRequestRefused() { runFailing(QStringLiteral("program"), programRows(), EFault::RequestRefused); }
    void programUnauthorized() { runFailing(QStringLiteral("program"), programRows(), EFault::Unauthorized); }
};

} // namespace

CLINICDAY_SCENARIOS(TestEditTourFailing)
#include "day_edit_tour_failing.moc"
