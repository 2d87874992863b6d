// Scenarios: the session with the server while the user works. The server
// refuses a token in the middle of a save or a download (revoked by the
// clinic), a scheduled refresh falls into a short outage or is refused, a
// server answers token requests late, and the user logs out while a renewal
// waits for the server. Judged by what the
// server stored, by the stand-in's request log and by what the screen shows.

#include "appfolders.h"
#include "clinicday.h"
#include "cuifxmessagedialog.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace clinicday;

namespace {

const QString kCeph = QStringLiteral("20240201_0001.dcm");
const QString kTagFile = QStringLiteral("OTG/20240201_0001_rs20240201_1.kavrtag");
const QString kTracedTagFile = QStringLiteral("OTG/20240305_0001_rs20240305_1.kavrtag");
const QPointF kLengthFrom(120, 140);
const QPointF kLengthTo(300, 200);
const QString kSessionEnded = QStringLiteral("The session with the server has ended. Please log in again.");


bool revokeAccessTokens()
{
    return changeServerStore(QStringLiteral("UPDATE tokens SET revoked=1 WHERE kind='access'"));
}


bool isTheDrawnLength(const QLineF& line)
{
    return QLineF(line.p1(), kLengthFrom).length() <= 1.0 && QLineF(line.p2(), kLengthTo).length() <= 1.0;
}

QByteArray serverTag(const QString& name)
{
    return comparableFile(runFolder() + QStringLiteral("/server/files/") + name);
}

// "METHOD path" of each logged request.
QStringList pathsOf(const QList<QJsonObject>& requests)
{
    QStringList out;
    for (const QJsonObject& r : requests)
        out << r.value(QStringLiteral("method")).toString() + QLatin1Char(' ') + r.value(QStringLiteral("path")).toString();
    return out;
}

int tokenRequestsSince(int from)
{
    return pathsOf(requestsSince(from)).count(QStringLiteral("POST /oauth/token"));
}

// The dimmed screen of a session that has ended, when it shows.
QWidget* dimScreen()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && QByteArray(widget->metaObject()->className()).endsWith("CLogoutDimWidget"))
            return widget;
    return nullptr;
}

class TestDaySession : public CClinicDay
{
    Q_OBJECT

    // The item of the tab's recordset box that starts with `visit`, chosen.
    bool chooseVisit(const QString& tab, const QString& visit)
    {
        for (QComboBox* box : m_tabs->page(tab)->findChildren<QComboBox*>(QStringLiteral("cmbControlRecordset")))
            for (int i = 0; i < box->count(); ++i)
                if (box->isVisible() && box->itemText(i).startsWith(visit))
                    return m_tabs->pick(tab, QStringLiteral("cmbControlRecordset"), box->itemText(i));
        return false;
    }
    QWidget* analysisOn(const QString& chartNo, const QString& visit)
    {
        if (!m_tabs->choosePatient(chartNo))
            return nullptr;
        m_tabs->shownOnTab(QStringLiteral("Analysis"));
        if (!chooseVisit(QStringLiteral("Analysis"), visit))
            return nullptr;
        m_tabs->settled(QStringLiteral("Analysis"));
        return m_tabs->page(QStringLiteral("Analysis"));
    }

    // A length drawn on K0001's cephalogram with the tool bar's Length tool.
    void drawLength(QWidget* analysis, viewdeck::CWidget* widget)
    {
        QAbstractButton* tool = toolButton(analysis, QStringLiteral("Length"));
        QVERIFY(tool);
        QTest::mouseClick(tool, Qt::LeftButton);
        CViewPointer pointer(widget);
        for (const QPointF& point : {kLengthFrom, kLengthTo}) {
            QTest::qWait(600);
            auto* view = qobject_cast<viewdeck::CView2D*>(widget->selectedView());
            pointer.click(pictureOnScreen(widget, view, kCeph, point));
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const viewdeck::SOverlayInfo& length :
                     lengthsOn(qobject_cast<viewdeck::CView2D*>(widget->selectedView()), kCeph))
                    if (isTheDrawnLength(QLineF(length.points.at(0).toPointF(), length.points.at(1).toPointF())))
                        return true;
                return false;
            }(),
            10000);
    }

    // The stand-in again on its data with `arguments`; true once it answers.
    bool restartServer(const QStringList& arguments)
    {
        if (!stopServer()) {
            qWarning("restartServer: the stand-in did not stop");
            return false;
        }
        if (!startServer(arguments)) {
            qWarning("restartServer: the stand-in did not start again: %s", qPrintable(m_server.errorText()));
            return false;
        }
        return true;
    }

    // Logout from the main menu during a refused search's renewal, at one
    // of its two steps.
    void logoutDuringRenewal(bool answered)
    {
        const QString tokenHeld = runFolder() + QStringLiteral("/hold-token");
        QVERIFY(restartServer({QStringLiteral("--fault-log"), faultLog(), QStringLiteral("--hold-request"),
                               QStringLiteral("POST"), QStringLiteral("/oauth/token"), tokenHeld}));
        const auto hold = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly);
        };
        const auto heldSince = [](int from, const QString& path) {
            for (const QJsonObject& fault : faultsSince(from))
                if (fault.value(QStringLiteral("fault")).toString() == QLatin1String("held")
                    && fault.value(QStringLiteral("path")).toString().startsWith(path))
                    return true;
            return false;
        };
        QWidget* patients = m_tabs->page(QStringLiteral("Patient"));
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        auto* edit = patients->findChild<QLineEdit*>(QStringLiteral("edtControlSearch"));
        auto* search = patients->findChild<QPushButton*>(QStringLiteral("btnControlSearch"));
        auto* menuButton = m_window->findChild<QAbstractButton*>(QStringLiteral("btnMainMenu"));
        QVERIFY(edit && search && menuButton);
        QVERIFY(hold(tokenHeld));
        const int before = requestCount();
        const int faultsBefore = faultCount();
        QVERIFY(revokeAccessTokens());

        // The search is refused; its renewal asks a token, which is held.
        // The user can act again once the search's wait has given up: Logout
        // from the main menu while the token's answer is held, or once it
        // came and was taken.
        CMenuChooser logout(QStringLiteral("Logout"));
        CSteps steps;
        steps.then(QStringLiteral("the token answer held"),
                   [&] { return heldSince(faultsBefore, QStringLiteral("/oauth/token")); });
        if (answered) {
            const QString log = runFolder() + QStringLiteral("/program/log/Logsink.log");
            steps.then(QStringLiteral("the token answered"), [&] { return QFile::remove(tokenHeld); })
                .then(QStringLiteral("the answer taken"), [log] {
                    QFile file(log);
                    return file.open(QIODevice::ReadOnly)
                           && file.readAll().contains("The late answer of the token refresh is taken.");
                });
        }
        steps.then(QStringLiteral("the main menu"), [&] {
                 clickLater(menuButton);
                 return true;
             })
            .then(QStringLiteral("Logout"), [&] { return logout.chosen(); });
        // The search that ends without a session may say so.
        m_modals->expectMessage();
        edit->setText(QStringLiteral("K0002"));
        bool searched = false;
        QTimer::singleShot(0, this, [&] {
            QTest::mouseClick(search, Qt::LeftButton);
            searched = true;
        });
        QTRY_VERIFY2_WITH_TIMEOUT(steps.ended(), qPrintable(steps.waitingFor()), 60000);
        QVERIFY2(steps.done(), qPrintable(steps.waitingFor()));
        QTRY_VERIFY_WITH_TIMEOUT(pathsOf(requestsSince(before)).join(QLatin1Char('\n')).contains(QLatin1String("/oauth/session/end")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(dimScreen(), 30000);
        QFile::remove(tokenHeld);
        QTRY_VERIFY_WITH_TIMEOUT(searched, 60000);

        // Until the workstation has pinged the server twice more.
        const int settled = requestCount();
        QTRY_VERIFY_WITH_TIMEOUT(pathsOf(requestsSince(settled)).count(QStringLiteral("GET /api/v1/auth/ping")) >= 2, 120000);
        const QList<QJsonObject> all = requestsSince(before);
        int ended = -1;
        for (int i = 0; i < all.size(); ++i)
            if (all.at(i).value(QStringLiteral("path")).toString().startsWith(QLatin1String("/oauth/session/end")))
                ended = i;
        QVERIFY(ended >= 0);
        QStringList wrong;
        for (int i = ended + 1; i < all.size(); ++i) {
            const QString path = all.at(i).value(QStringLiteral("path")).toString();
            if (all.at(i).value(QStringLiteral("bearer")).toBool() || path == QLatin1String("/oauth/token")
                || path.startsWith(QLatin1String("/api/v1/x9ds/patientsbychartnor2")))
                wrong << all.at(i).value(QStringLiteral("method")).toString() + QLatin1Char(' ') + path;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        QVERIFY(dimScreen());
    }

private slots:
    // The clinic revokes the workstation's access token while a length is
    // drawn; leaving the tab uploads the tag: the refused upload renews the
    // token and goes again, the server holds the length and nobody is told
    // of a failure. Then a download of a tag into its file that the server
    // refuses once is renewed the same way, and the traced tag shows.
    void tagUploadRenewedAfterRevocation()
    {
        QWidget* analysis = analysisOn(QStringLiteral("K0001"), QStringLiteral("Initial : 2024-02-01"));
        QVERIFY(analysis);
        auto* widget = analysis->findChild<viewdeck::CWidget*>();
        QVERIFY(widget);
        QVERIFY(tagLengths(serverTag(kTagFile)).isEmpty());

        QVERIFY(revokeAccessTokens());
        drawLength(analysis, widget);
        if (QTest::currentTestFailed())
            return;
        const int before = requestCount();
        m_modals->expectMessage();
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY2(m_modals->pending(), qPrintable(m_modals->messageTexts().join(QLatin1Char('|'))));
        const QList<QJsonObject> sent = requestsSince(before);
        const QStringList paths = pathsOf(sent);
        // The first request after the revocation is the tag's: its check
        // against the server's copy (the server had none when it was read)
        // or its upload, refused; then the renewal, that request again, and
        // the upload.
        QVERIFY2(!sent.isEmpty()
                     && (sent.first().contains(QStringLiteral("files"))
                         || paths.first().endsWith(QFileInfo(kTagFile).fileName())),
                 qPrintable(paths.join(QLatin1Char('\n'))));
        const int renewal = paths.indexOf(QStringLiteral("POST /oauth/token"));
        QVERIFY2(renewal > 0 && paths.indexOf(paths.first(), renewal) > renewal, qPrintable(paths.join(QLatin1Char('\n'))));
        QVERIFY2(std::any_of(sent.cbegin() + renewal, sent.cend(),
                             [](const QJsonObject& entry) { return entry.contains(QStringLiteral("files")); }),
                 qPrintable(paths.join(QLatin1Char('\n'))));
        const QVector<QLineF> stored = tagLengths(serverTag(kTagFile));
        QVERIFY2(stored.size() == 1 && isTheDrawnLength(stored.first()), serverTag(kTagFile).constData());

        // K0002's traced tag, downloaded into its file: the server refuses the first try's token.
        const QString download = QStringLiteral("/api/v1/fs/filesbytypeandpath/type/OTG/path/")
                                 + QFileInfo(kTracedTagFile).fileName();
        QVERIFY(restartServer({QStringLiteral("--fail-request"), QStringLiteral("GET"), download, QStringLiteral("1"),
                               QStringLiteral("401")}));
        const int again = requestCount();
        QWidget* traced = analysisOn(QStringLiteral("K0002"), QStringLiteral("Initial : 2024-03-05"));
        QVERIFY(traced);
        QVERIFY2(m_modals->pending(), qPrintable(m_modals->messageTexts().join(QLatin1Char('|'))));
        const QStringList downloads = pathsOf(requestsSince(again));
        const int refused = downloads.indexOf(QStringLiteral("GET ") + download);
        QVERIFY2(refused >= 0 && downloads.indexOf(QStringLiteral("POST /oauth/token"), refused) > refused
                     && downloads.lastIndexOf(QStringLiteral("GET ") + download) > downloads.indexOf(QStringLiteral("POST /oauth/token"), refused),
                 qPrintable(downloads.join(QLatin1Char('\n'))));
        QFile local(kalvora::getImagesFolder() + QLatin1Char('/') + QFileInfo(kTracedTagFile).fileName());
        QVERIFY2(local.exists(), qPrintable(local.fileName()));
        QCOMPARE(comparableFile(local.fileName()), serverTag(kTracedTagFile));
        auto* view = qobject_cast<viewdeck::CView2D*>(traced->findChild<viewdeck::CWidget*>()->selectedView());
        QVERIFY(view);
        bool landmarks = false;
        for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(QStringLiteral("20240305_0001.dcm")))
            landmarks = landmarks || overlay.type == viewdeck::OverlayLandmark;
        QVERIFY2(landmarks, "the traced cephalogram shows no landmark");
    }

    // A scheduled refresh falls into a short outage: it is tried again, and
    // once the server is back the session goes on: the user is not logged
    // out and later requests carry a bearer token the server takes.
    void refreshRetriedAfterOutage()
    {
        // Tokens of 20 s from now on: the next one is refreshed 10 s after it came.
        QVERIFY(restartServer({QStringLiteral("--token-lifetime"), QStringLiteral("20")}));
        const int before = requestCount();
        QVERIFY(revokeAccessTokens());
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY2(tokenRequestsSince(before) == 1, qPrintable(pathsOf(requestsSince(before)).join(QLatin1Char('\n'))));

        // Stopped across the refresh.
        QVERIFY(stopServer());
        // The refresh has met the outage once a token request found no server.
        const QString log = runFolder() + QStringLiteral("/program/log/Logsink.log");
        const int logSize = int(fileBytes(log).size());
        const auto tokenRequestFailed = [&] {
            for (const QByteArray& line : fileBytes(log).mid(logSize).split('\n'))
                if (line.contains("[Authentication") && line.contains("Network error"))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(tokenRequestFailed() || dimScreen(), 60000);
        QVERIFY2(!dimScreen(), "logged out during the outage");

        const int restarted = requestCount();
        QVERIFY(startServer({QStringLiteral("--token-lifetime"), QStringLiteral("20")}));
        QTRY_VERIFY_WITH_TIMEOUT(tokenRequestsSince(restarted) >= 1, 120000);
        QVERIFY2(!dimScreen(), "logged out after the outage");
        const int later = requestCount();
        QWidget* analysis = analysisOn(QStringLiteral("K0001"), QStringLiteral("Initial : 2024-02-01"));
        QVERIFY(analysis);
        auto* view = qobject_cast<viewdeck::CView2D*>(analysis->findChild<viewdeck::CWidget*>()->selectedView());
        QVERIFY(view && view->getImages().contains(kCeph));
        const QList<QJsonObject> sent = requestsSince(later);
        QVERIFY(!sent.isEmpty());
        for (const QJsonObject& request : sent)
            if (!request.value(QStringLiteral("path")).toString().startsWith(QLatin1String("/oauth/"))
                && !request.value(QStringLiteral("path")).toString().contains(QLatin1String("noauth"))
                && request.value(QStringLiteral("path")).toString() != QLatin1String("/api/v1/auth/ping"))
                QVERIFY2(request.value(QStringLiteral("bearer")).toBool(), qPrintable(request.value(QStringLiteral("path")).toString()));
        QVERIFY(!dimScreen());
    }

    // The clinic ends the session at the server; the scheduled refresh is
    // refused and the user is told that the session has ended.
    void sessionEndShownWhenRefreshRefused()
    {
        QVERIFY(restartServer({QStringLiteral("--token-lifetime"), QStringLiteral("20")}));
        const int before = requestCount();
        QVERIFY(revokeAccessTokens());
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        m_tabs->settled(QStringLiteral("Patient"));
        QCOMPARE(tokenRequestsSince(before), 1);

        // Refresh tokens and sessions, not the access token in use: nothing is refused before the refresh.
        QVERIFY(changeServerStore(QStringLiteral("UPDATE tokens SET revoked=1 WHERE kind='refresh'")));
        QVERIFY(changeServerStore(QStringLiteral("UPDATE sessions SET revoked=1")));
        m_modals->expectMessage();
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 60000);
        QCOMPARE(m_modals->messageTexts(), QStringList {kSessionEnded});
        QTRY_VERIFY_WITH_TIMEOUT(dimScreen(), 10000);
    }

    // The server answers token requests 12 s late, later than the program
    // waits for them, and replaces the refresh token at every refresh. The
    // clinic revokes the access token; a patient switch is refused, waits
    // for the renewal's late answer and loads the patient. The next refresh
    // goes with the new refresh token: nobody is logged out and no message
    // shows.
    void lateTokenAnswerKeepsTheSession()
    {
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001"), QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        // Tokens of 30 s: the next refresh 15 s after one came.
        QVERIFY(restartServer({QStringLiteral("--token-delay"), QStringLiteral("12"), QStringLiteral("--token-lifetime"),
                               QStringLiteral("30")}));
        const int before = requestCount();
        QVERIFY(revokeAccessTokens());
        m_modals->expectMessage();
        QVERIFY(m_tabs->clickPatientRow(QStringLiteral("K0002")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY2(m_modals->pending(), qPrintable(m_modals->messageTexts().join(QLatin1Char('|'))));
        QCOMPARE(tokenRequestsSince(before), 1);
        QVERIFY(!dimScreen());

        // The next renewal, and its late answer.
        QTRY_VERIFY_WITH_TIMEOUT(tokenRequestsSince(before) >= 2, 90000);
        QTest::qWait(13000);
        QVERIFY(m_tabs->clickPatientRow(QStringLiteral("K0001")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY2(m_modals->pending(), qPrintable(m_modals->messageTexts().join(QLatin1Char('|'))));
        QVERIFY(!dimScreen());
    }

    // The search is refused and its token renewed: the stand-in holds the
    // token's answer until the test lets it go, and Logout is clicked while
    // it is held, or once it came. After the log-out no request carries a
    // token, no token is asked, and no patient is loaded.
    void logoutWhileTheTokenAnswerWaits() { logoutDuringRenewal(false); }
    void logoutOnceTheRenewedTokenCame() { logoutDuringRenewal(true); }
};

} // namespace

CLINICDAY_SCENARIOS(TestDaySession)

#include "day_session.moc"
