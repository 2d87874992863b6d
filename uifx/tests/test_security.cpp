// Feature security, the security-code dialog and audit events over a real
// loopback HTTP server that records the wire.
#include "analyticsevents.h"
#include "cfeaturesecurity.h"
#include "csecuritycodedialog.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "cuifxmessagedialog.h"
#include "logcapture.h"

#include "account/caccountinfo.h"
#include "chttpclient.h"
#include "hub/ccommonstore.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Answers every message box that opens with Ok and keeps its text.
class MessageBoxWatcher : public QObject
{
    Q_OBJECT
public:
    QStringList texts;
    MessageBoxWatcher()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget())) {
                texts << box->textLabel()->text();
                box->done(1);
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

QJsonObject settingReply(const QList<QPair<QString, QString>>& values)
{
    QJsonArray data;
    for (const auto& v : values)
        data.append(QJsonObject {{"section", "FeatureSecurity"}, {"key", v.first}, {"value", v.second}});
    return QJsonObject {{"errorCode", 0}, {"errorMessage", ""}, {"data", data}};
}

} // namespace

class TestSecurity : public QObject
{
    Q_OBJECT

    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
    kalvora::CAccountInfo m_account {&m_client};

    void setRights(bool all, const QString& name = QStringLiteral("clerk"))
    {
        kpquellarclient::x9ds::SAccountInfo user;
        user.bDataDel = user.bDataExport = user.bDataTransfer = user.bDataAddModify = all;
        user.bPatientAddModify = user.bUserAccountEdit = user.bSharedContentsEdit = all;
        user.strAccountName = name;
        m_account.setLoginedUser(user);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(QStringLiteral("tok"));
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        kalvora::CCommonstore::getInstance().setAccountInfo(&m_account);
    }
    void init() { m_server.clear(); }

    void sectionFlags_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("asked"); // one letter per kind 0..5, 'y' asks
        QTest::newRow("keys and values in any case")
            << settingReply({{"ISENABLED", "True"}, {"askondeletingdata", "TRUE"}, {"askOnExportingData", "true"},
                             {"askOnModifyingPatient", "yes"}, {"securityCode", "1234"}, {"other", "true"}})
            << 200 << QStringLiteral("nnynyn");
        QTest::newRow("feature off hides every ask flag")
            << settingReply({{"isEnabled", "false"}, {"askOnDeletingData", "true"}, {"askOnModifyingData", "true"}})
            << 200 << QStringLiteral("nnnnnn");
        QTest::newRow("all kinds")
            << settingReply({{"isEnabled", "true"}, {"askOnModifyingSharedData", "true"},
                             {"askOnModifyingPatient", "true"}, {"askOnDeletingData", "true"},
                             {"askOnTransferringData", "true"}, {"askOnExportingData", "true"},
                             {"askOnModifyingData", "true"}})
            << 200 << QStringLiteral("yyyyyy");
        QTest::newRow("error code in a good exchange")
            << QJsonObject {{"errorCode", 7}, {"data", settingReply({{"isEnabled", "true"}, {"askOnDeletingData", "true"}})
                                                           .value("data")}}
            << 200 << QStringLiteral("yyyyyy");
        QTest::newRow("server error") << QJsonObject {{"errorCode", 500}} << 500 << QStringLiteral("yyyyyy");
    }
    void sectionFlags()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, status);
        QFETCH(QString, asked);
        m_server.enqueueJson(status, reply);
        CFeatureSecurity security(nullptr);
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(m_server.last().method, QByteArray("GET"));
        QCOMPARE(m_server.last().target, QByteArray("/api/v1/settings/settingvalues/section/FeatureSecurity"));
        QCOMPARE(m_server.last().header("Authorization"), QByteArray("Bearer tok"));
        QCOMPARE(security.isLoaded(), status == 200 && reply.value("errorCode").toInt() == 0);
        QString got;
        for (int kind = 0; kind < 6; ++kind)
            got += security.isAskEnabled(CFeatureSecurity::EActionType(kind)) ? 'y' : 'n';
        QCOMPARE(got, asked);
        QVERIFY(!security.isAskEnabled(CFeatureSecurity::EActionType(6)));
    }

    void silentServerAsksForTheCode()
    {
        CLogCapture log({QStringLiteral("CommonModule")});
        m_server.enqueueSilence();
        CFeatureSecurity security(nullptr);
        QVERIFY(!security.isLoaded());
        QVERIFY(security.isAskEnabled(CFeatureSecurity::eDeleteData));
        QVERIFY(!security.isAskEnabled(CFeatureSecurity::EActionType(6)));
        QVERIFY(log.contains(QStringLiteral("CGetSettingValues : Not responding")));
    }

    void accountRightsGuardEveryKind()
    {
        m_server.enqueueJson(200, settingReply({{"isEnabled", "true"}}));
        CFeatureSecurity security(nullptr);
        MessageBoxWatcher boxes;
        setRights(true);
        for (int kind = 0; kind < 6; ++kind)
            QVERIFY(security.checkAccess(CFeatureSecurity::EActionType(kind)));
        QVERIFY(boxes.texts.isEmpty());

        setRights(false, QStringLiteral("reception"));
        kpquellarclient::x9ds::SAccountInfo onlyDelete = m_account.getLoginedUser();
        onlyDelete.bDataDel = true;
        m_account.setLoginedUser(onlyDelete);
        QVERIFY(security.checkAccess(CFeatureSecurity::eDeleteData));
        QVERIFY(!security.checkAccess(CFeatureSecurity::eExportData));
        QVERIFY(!security.checkAccess(CFeatureSecurity::EActionType(9)));
        QCOMPARE(boxes.texts, QStringList({QStringLiteral("The function has not been enabled in reception user account."), QStringLiteral("The function has not been enabled in reception user account.")}));
        setRights(true);
    }

    void securityCodeDialog()
    {
        CSecurityCodeDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("CSecurityCodeDialog"));
        QCOMPARE(dialog.codeField()->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.codeField()->maxLength(), 256);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("WARNING"));

        // A refusal keeps the dialog open with the message; an accepted code closes it with 1.
        m_server.enqueueJson(403, QJsonObject {{"errorCode", 403}, {"errorMessage", "no"}});
        m_server.enqueueJson(200, QJsonObject {{"errorCode", 5}});
        m_server.enqueueJson(200, QJsonObject {{"errorCode", 0}});
        MessageBoxWatcher boxes;
        int result = -1;
        QTimer::singleShot(0, &dialog, [&] {
            QPushButton* ok = dialog.buttonBox()->button(QDialogButtonBox::Ok);
            dialog.codeField()->setText(QStringLiteral("wrong"));
            ok->click();
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.codeField()->selectedText(), QStringLiteral("wrong"));
            dialog.codeField()->setText(QString());
            ok->click();
            QVERIFY(dialog.isVisible());
            dialog.codeField()->setText(QStringLiteral("4711"));
            ok->click();
        });
        result = dialog.exec();
        QCOMPARE(result, 1);
        QCOMPARE(boxes.texts, QStringList({QStringLiteral("The entered security code is incorrect."), QStringLiteral("The entered security code is incorrect.")}));
        QCOMPARE(m_server.requestCount(), 3);
        const QStringList sent {QStringLiteral("wrong"), QString(), QStringLiteral("4711")};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(m_server.requests().at(i).target, QByteArray("/api/v1/settings/securitycodes"));
            QCOMPARE(m_server.requests().at(i).json(), QJsonObject({{"securityCode", sent.at(i)}}));
        }

        CSecurityCodeDialog cancelled;
        QTimer::singleShot(0, &cancelled, [&] { cancelled.buttonBox()->button(QDialogButtonBox::Cancel)->click(); });
        QCOMPARE(cancelled.exec(), 0);
        QCOMPARE(m_server.requestCount(), 3);
    }

    void auditEventBodies_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("sentUser");
        QTest::newRow("export") << 2 << "doctor1" << "DATA EXPORT" << "doctor1";
        QTest::newRow("no log-in") << 0 << "" << "LOGOUT" << "Master Admin";
        QTest::newRow("user modify") << 7 << "a b" << "USER MODIFY" << "a b";
        QTest::newRow("unknown kind") << 8 << "x" << "" << "x";
    }
    void auditEventBodies()
    {
        QFETCH(int, type);
        QFETCH(QString, user);
        QFETCH(QString, word);
        QFETCH(QString, sentUser);
        setRights(true, user);
        kalvora::postAnalyticsEvent(type, QStringLiteral("Chart No: K0001, image \"ceph.dcm\""));
        // Nobody waits for the event: it is on its way when the call returns.
        QTRY_COMPARE(m_server.requestCount(), 1);
        QCOMPARE(m_server.last().method, QByteArray("POST"));
        QCOMPARE(m_server.last().target, QByteArray("/api/v1/analytics/eventsr2"));
        QCOMPARE(m_server.last().json(),
                 QJsonObject({{"eventType", word}, {"appName", "Kalvora"}, {"userName", sentUser},
                              {"message", "Chart No: K0001, image \"ceph.dcm\""}}));
        QCOMPARE(m_server.last().json().size(), 4);
        setRights(true);
    }

    // Nobody waits for an audit event: the call returns before a slow
    // server answers, and the answer is still taken (its failure logged).
    void auditEventDoesNotWait()
    {
        CLogCapture log({QStringLiteral("CommonModule")});
        m_server.enqueueJson(500, QJsonObject {{"errorCode", 500}}, 1500);
        QElapsedTimer clock;
        clock.start();
        kalvora::postAnalyticsEvent(kalvora::eDataExport, QStringLiteral("x"));
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(m_server.requestCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Failed to post events r2: 401")), 10000);
    }

    void auditEventFailuresOnlyLog()
    {
        CLogCapture log({QStringLiteral("CommonModule")});
        m_server.enqueueJson(500, QJsonObject {{"errorCode", 500}});
        kalvora::postAnalyticsEvent(kalvora::eDataExport, QStringLiteral("x"));
        QTRY_VERIFY(log.contains(QStringLiteral("Failed to post events r2: 401")));
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
        log.clear();
        kalvora::postAnalyticsEvent(kalvora::eDataExport, QStringLiteral("x"));
        QVERIFY(log.contains(QStringLiteral("Failed to post events r2")));
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        QCOMPARE(m_server.requestCount(), 1);
    }
};

KALVORA_TEST_MAIN(TestSecurity)
#include "test_security.moc"
