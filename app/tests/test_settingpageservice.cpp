// The Service settings page against the recording HTTPS server of the test
// CA: the account check's wire, the texts for the service's codes, a
// negative code that is no success, a silent service, a certificate of
// another CA, and the account stored only after a successful check.
#include "settings/csettingpageservice.h"

#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "modaldriver.h"
#include "settings/csettingdata.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Searches the whole widget tree below the page, as findChild() does by default. The callers use
// the result without a null check, so the warning is what tells which name was not found.
template <typename T>
T* child(QWidget& page, const char* name)
{
    T* widget = page.findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no %s", name);
    return widget;
}

} // namespace

// One settings object, one client and one server serve all slots. Qt Test calls initTestCase()
// once, init() before each slot, and runs the slots in the order of declaration. The API address
// set in initTestCase() must therefore hold again after a slot that changes it.
class TestSettingPageService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ktest::CTestPki m_pki;
    // Its certificates are created but its CA is not added to the trusted ones, so a server using
    // them has to fail the client's certificate check.
    ktest::CTestPki m_otherPki;
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
    // Takes the address of m_client, which must be declared first: members are built in this order
    // and destroyed in reverse, so the client outlives the settings.
    kalvora::CSettingData m_settings {&m_client};

    kalvora::CSharingSettingData::CService* service() { return m_settings.getSharingSettingData()->getService(); }
    // Types the account, presses "Test" and returns the message boxes' texts.
    QStringList test(CSettingPageService& page, const QString& id, const QString& password)
    {
        child<QLineEdit>(page, "edtSetNimbrelID")->setText(id);
        child<QLineEdit>(page, "edtSetNimbrelPassword")->setText(password);
        // Stands ready before the click because click() runs the page's handler before it returns.
        // The texts are read straight after it, so the check has to end, message box included,
        // within the click.
        CMessageBoxWatcher watcher;
        child<QPushButton>(page, "btnSetNimbrelTest")->click();
        return watcher.texts;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(m_pki.create(m_dir.filePath("pki")), qPrintable(m_pki.errorText()));
        QVERIFY2(m_otherPki.create(m_dir.filePath("other"), QStringLiteral("other")), qPrintable(m_otherPki.errorText()));
        // Must come before the first connection. success() and failures() get an answer only
        // because this CA is trusted.
        QVERIFY(m_pki.trustInDefaultConfiguration());
        QVERIFY(m_server.startTls(m_pki.serverCertificatePath(), m_pki.serverKeyPath()));
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
        // The port is known only once the server listens, so startTls() has to come before this
        // line.
        m_settings.getLocalSettingData()->setNimbrelApiAddress(QStringLiteral("127.0.0.1:%1").arg(m_server.port()));
        // The tags are there for form(), which expects them escaped in the label. Shown raw, they
        // would be read as rich text.
        m_settings.getLocalSettingData()->setNimbrelWebAddress(QStringLiteral("tracing.example/<b>join</b>"));
    }
    void init()
    {
        m_server.clear();
        service()->setNIMBRELId(QStringLiteral("stored@clinic.test"));
        service()->setNIMBRELPassword(QStringLiteral("stored"));
    }
    // The store is a singleton and outlives this object, so it must not keep the address of the
    // member m_settings.
    void cleanupTestCase() { kalvora::CCommonstore::getInstance().setSettingData(nullptr); }

    void form()
    {
        CSettingPageService page(&m_settings);
        QCOMPARE(child<QLineEdit>(page, "edtSetNimbrelID")->text(), QStringLiteral("stored@clinic.test"));
        QCOMPARE(child<QLineEdit>(page, "edtSetNimbrelPassword")->echoMode(), QLineEdit::Password);
        // An address that is no host name is shown escaped, without a link.
        QCOMPARE(child<QLabel>(page, "lblSetNimbrelURL")->text(),
                 QStringLiteral("tracing.example/&lt;b&gt;join&lt;/b&gt;"));
        child<QPushButton>(page, "btnSetNimbrelClear")->click();
        QVERIFY(child<QLineEdit>(page, "edtSetNimbrelID")->text().isEmpty());
        QCOMPARE(service()->getNIMBRELId(), QStringLiteral("stored@clinic.test")); // clearing writes nothing
        page.setPageEnabled(false);
        QVERIFY(!child<QPushButton>(page, "btnSetNimbrelTest")->isEnabled());
        QVERIFY(!child<QLineEdit>(page, "edtSetNimbrelPassword")->isEnabled());
    }

    void success()
    {
        CSettingPageService page(&m_settings);
        // The failing cases answer with status 200 too. What makes this one a success is the
        // errorCode 0 in the body.
        m_server.enqueueJson(200, QJsonObject {{"errorCode", 0}});
        QCOMPARE(test(page, "new@clinic.test", "secret"), QStringList());
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(m_server.last().method, QByteArray("POST"));
        QCOMPARE(m_server.last().target, QByteArray("/v1/auth/verify"));
        // Objects are compared as a whole: the order of the keys does not matter, but an extra or
        // missing field fails the test.
        QCOMPARE(m_server.last().json(), (QJsonObject {{"email", "new@clinic.test"}, {"password", "secret"}}));
        QCOMPARE(service()->getNIMBRELId(), QStringLiteral("new@clinic.test"));
        QCOMPARE(service()->getNIMBRELPassword(), QStringLiteral("secret"));
    }

    // Codes 10 and 11 have texts of their own, -1 gets the general one. The negative row catches a
    // test such as code <= 0, which would take -1 for success and store the account.
    void failures_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("10") << 10 << "ID or password does not match.";
        QTest::newRow("11") << 11 << "NIMBREL is not yet available in your region.";
        QTest::newRow("negative") << -1 << "The connection test failed.";
    }
    void failures()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        CSettingPageService page(&m_settings);
        m_server.enqueueJson(200, QJsonObject {{"errorCode", code}});
        QCOMPARE(test(page, "new@clinic.test", "wrong"), QStringList {message});
        QCOMPARE(service()->getNIMBRELId(), QStringLiteral("stored@clinic.test"));
        // The typed ID stays in the edit for another try, although the stored one is unchanged.
        QCOMPARE(child<QLineEdit>(page, "edtSetNimbrelID")->text(), QStringLiteral("new@clinic.test"));
    }

    void silentService()
    {
        CSettingPageService page(&m_settings);
        // The server gives no answer, so the click returns only after the page has given up
        // waiting. The user sees the same text as for a negative code.
        m_server.enqueueSilence();
        QCOMPARE(test(page, "new@clinic.test", "secret"), QStringList {"The connection test failed."});
        QCOMPARE(service()->getNIMBRELId(), QStringLiteral("stored@clinic.test"));
    }

    void certificateOfAnotherCa()
    {
        ktest::CRecordingHttpServer other;
        QVERIFY(other.startTls(m_otherPki.serverCertificatePath(), m_otherPki.serverKeyPath()));
        m_settings.getLocalSettingData()->setNimbrelApiAddress(QStringLiteral("127.0.0.1:%1").arg(other.port()));
        CSettingPageService page(&m_settings);
        const QStringList shown = test(page, "new@clinic.test", "secret");
        // The address goes back before the first comparison. A failing QCOMPARE returns from the
        // slot at once and would leave the shared settings pointing at a server that is gone.
        m_settings.getLocalSettingData()->setNimbrelApiAddress(QStringLiteral("127.0.0.1:%1").arg(m_server.port()));
        QCOMPARE(shown, QStringList {"The connection test failed."});
        // The handshake fails before HTTP starts, so no request with the ID and password reaches
        // this server.
        QCOMPARE(other.requestCount(), 0);
        QCOMPARE(service()->getNIMBRELId(), QStringLiteral("stored@clinic.test"));
    }
};

KALVORA_TEST_MAIN(TestSettingPageService)
#include "test_settingpageservice.moc"
