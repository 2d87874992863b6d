// The Environment settings page: the races from the imaging server stand-in
// (and only "None" from a dead one), the e-mail tab's provider rule and
// address handling, the test's field checks and its results against the SMTP
// stand-in (STARTTLS with the test CA), a cancelled test, the server
// connection written to the configuration file, and "Sync" that fails
// without touching the working copy, and the display limit that says when
// the server holds it.
#include "settings/csettingpageenvironment.h"

#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "emailconnection.h"
#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "mailstandins.h"
#include "modaldriver.h"
#include "settings/csettingdata.h"
#include "sserverconf.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using kalvora::CSharingSettingData;

namespace {

// Looks a widget up by its object name and type, anywhere below the page. A missing or differently
// typed widget gives null after a warning with the name, so the log tells which lookup failed.
template <typename T>
T* child(QWidget& page, const char* name)
{
    T* widget = page.findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no %s", name);
    return widget;
}

// QLineEdit emits editingFinished when the user presses Return or leaves the field, not on
// setText(). The signal is therefore raised by hand; without it the page would not apply the
// provider rule or store the address.
void typeAddress(QWidget& page, const QString& address)
{
    auto* edit = child<QLineEdit>(page, "edtSetEmailAddress");
    edit->setText(address);
    emit edit->editingFinished();
}

} // namespace

// The server, client, settings and certificates are shared by all the tests of this class and set
// up once in initTestCase(). What a test changes in the settings is put back by init() before the
// next one; the web server configuration is not, so a test that depends on it writes its own
// first.
class TestSettingPageEnvironment : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    // Both m_settings and the common store keep working through this one object. It is declared
    // before m_settings, so it is built earlier and destroyed later than the settings that were
    // given its address.
    kprestclient::CHttpClient m_client;
    kalvora::CSettingData m_settings {&m_client};
    QTemporaryDir m_dir;
    ktest::CTestPki m_pki;

    // Filled by openUrl() and compared as a whole list, so a link opened twice would fail the test
    // as much as a wrong one.
    QList<QUrl> m_openedUrls;
    QString m_panelMarker;

    // Fetches the environment on each call instead of keeping a pointer, so a check made after
    // "Sync" reads what the settings hold at that moment.
    CSharingSettingData::CEnvironment* env() { return m_settings.getSharingSettingData()->getEnvironment(); }
    // Presses "Test" and returns the message boxes' texts.
    QStringList runTest(QWidget& page)
    {
        // The expectation is registered before the click, because a modal box can open inside
        // click() and would then wait there for an answer.
        CModalDriver driver;
        driver.expectMessage();
        child<QPushButton>(page, "btnSetEmailTest")->click();
        // The result of a mail check arrives later through the event loop, so this waits until the
        // driver has dealt with the box. After 60 seconds the placeholder text is returned, and
        // the caller's comparison fails with a readable value.
        if (!QTest::qWaitFor([&] { return !driver.pending(); }, 60000))
            return {QStringLiteral("<no message>")};
        return driver.messageTexts();
    }
    // The address goes in first: leaving that field applies the provider rule, which can rewrite
    // server, port and security. The values set after it therefore stand.
    void fillAccount(QWidget& page, int port, const QString& password)
    {
        typeAddress(page, CSmtpStandin::user());
        child<QLineEdit>(page, "edtSetEmailName")->setText(QStringLiteral("Clinic"));
        child<QLineEdit>(page, "edtSetEmailPassword")->setText(password);
        child<QLineEdit>(page, "edtSetEmailSMTP")->setText(QStringLiteral("127.0.0.1"));
        child<QLineEdit>(page, "edtSetEmailPPort")->setText(QString::number(port));
        auto* security = child<QComboBox>(page, "cmbSetEmailSecurity");
        // The entry is picked by its stored value, not by its position. If no entry held 3,
        // findData() would give -1 and the box would be left without a selection.
        security->setCurrentIndex(security->findData(3));
    }

public slots:
    // The desktop's URL handler for "http" during the test.
    void openUrl(const QUrl& url) { m_openedUrls << url; }

private slots:
    void initTestCase()
    {
        // An installed web server whose control panel is a stub that leaves a marker.
        const QString root = ktest::environment().root();
        // The stub lies at quellar/bin/controlpanel below the test root, and the registry file
        // written further down names root/quellar as the installed directory. Both paths have to
        // agree for the page to find the program.
        QVERIFY(QDir().mkpath(root + "/quellar/bin/controlpanel"));
        m_panelMarker = root + "/panel-started";
        QFile panel(root + "/quellar/bin/controlpanel/Pallworth");
        QVERIFY(panel.open(QIODevice::WriteOnly));
        panel.write("#!/bin/sh\ntouch \"" + m_panelMarker.toUtf8() + "\"\n");
        panel.close();
        // Without the execute permission the script could not be started and the marker file would
        // not appear. The file is closed before this, so its text is on disk by the time it runs.
        QVERIFY(panel.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QFile registry(root + "/registry.ini");
        QVERIFY(registry.open(QIODevice::WriteOnly));
        // The doubled backslashes are C++ escapes, so the file holds single ones. The section name
        // and the "sz:" prefix form one entry whose value is the installation folder.
        registry.write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\Hubrix\\Quellar]\nInstalledDirectory=sz:" + root.toUtf8()
                       + "/quellar\n");
        registry.close();
        qputenv("KALVORA_REGISTRY_FILE", (root + "/registry.ini").toUtf8());

        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_server.errorText()));
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
        // Pages get their client through this store, as deadServerLeavesNone() shows by swapping
        // it. The store holds a plain pointer, so the client must outlive its use there.
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        QVERIFY(m_dir.isValid());
        QVERIFY2(m_pki.create(m_dir.filePath(QStringLiteral("pki"))), qPrintable(m_pki.errorText()));
        QVERIFY(m_pki.trustInDefaultConfiguration());
    }
    // Runs before each test function and again before each data row, so a number list, address or
    // list type set by one row does not reach the next. The location starts as "Local", the state
    // in which the page's fields can be edited.
    void init()
    {
        m_settings.setDefaultSharingSettings();
        m_settings.getLocalSettingData()->setSettingLocation(QStringLiteral("Local"));
        // With this flag stored, gmailLocksTheFields() can expect exactly one message box.
        kalvora::writeDontShowGmailAPIPolicy(true);
    }
    // The common store is a singleton and outlives the test object, so the pointer to m_client is
    // cleared before that client goes away.
    void cleanupTestCase() { kalvora::CCommonstore::getInstance().setHttpClient(nullptr); }

    // The races come once from the server; a stored race it does not list
    // shows "None" and stays stored.
    void races()
    {
        // Set before the page is built, because the page chooses its entry while it is being
        // constructed.
        env()->setRace(QStringLiteral("Martian"));
        CSettingPageEnvironment page(&m_settings);
        auto* race = child<QComboBox>(page, "cmbSetEnvironRace");
        // More than one entry means that races from the server were added behind the fixed "None".
        QVERIFY(race->count() > 1);
        QCOMPARE(race->itemText(0), QStringLiteral("None"));
        QCOMPARE(race->currentIndex(), 0);
        QCOMPARE(env()->getRace(), QStringLiteral("Martian"));
        race->setCurrentIndex(1);
        // The setting takes the entry's data, which need not be the same as its visible text.
        // Entry 0 is the special case below: it is stored as an empty string, not as "None".
        QCOMPARE(env()->getRace(), race->itemData(1).toString());
        race->setCurrentIndex(0);
        QCOMPARE(env()->getRace(), QString());
    }
    void deadServerLeavesNone()
    {
        // Listening on port 0 lets the system choose a free port. Once the listener is closed,
        // nobody answers there and a connection is refused quickly, with no long timeout to sit
        // through.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        kprestclient::CHttpClient dead;
        dead.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        // The dead client is in place just while the page is built, which is when the races are
        // loaded. The shared client goes back before the comparison, since a failed check returns
        // at once and would leave the store pointing at a local object.
        kalvora::CCommonstore::getInstance().setHttpClient(&dead);
        CSettingPageEnvironment page(&m_settings);
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        QCOMPARE(child<QComboBox>(page, "cmbSetEnvironRace")->count(), 1);
    }

    // Leaving the address field applies the provider rule and stores what the fields show.
    void providerRule_data()
    {
        // The first column is typed into the page and the next three are the values expected in
        // the settings afterwards. "locked" tells whether the server and security fields must be
        // greyed.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("security");
        QTest::addColumn<bool>("locked");
        QTest::newRow("naver") << "kim@naver.com" << "smtp.naver.com" << 465 << 2 << true;
        QTest::newRow("hotmail, capitals") << "kim@HOTMAIL.com" << "smtp.office365.com" << 587 << 3 << true;
        QTest::newRow("unknown domain") << "kim@clinic.test" << "mail.clinic.example" << 2525 << 0 << false;
    }
    void providerRule()
    {
        QFETCH(QString, address);
        QFETCH(QString, server);
        QFETCH(int, port);
        QFETCH(int, security);
        QFETCH(bool, locked);
        // These seeds differ from both providers' values. The known domains must overwrite them,
        // and the unknown domain must leave mail.clinic.example, 2525 and security 0 as they are.
        env()->setUserSMTPAddress(QStringLiteral("mail.clinic.example"));
        env()->setUserSMTPPort(2525);
        env()->setUserSMTPSecurity(kalvora::eSecurityNone);
        CSettingPageEnvironment page(&m_settings);
        typeAddress(page, address);
        QCOMPARE(env()->getUserSMTPAddress(), server);
        QCOMPARE(env()->getUserSMTPPort(), port);
        QCOMPARE(int(env()->getUserSMTPSecurity()), security);
        QCOMPARE(child<QLineEdit>(page, "edtSetEmailSMTP")->isEnabled(), !locked);
        QCOMPARE(child<QComboBox>(page, "cmbSetEmailSecurity")->isEnabled(), !locked);
        // Stored with the domain in lower case, flags raised.
        QCOMPARE(env()->getEmailAddress(), address.left(address.indexOf('@') + 1) + address.mid(address.indexOf('@') + 1).toLower());
        // A new address counts as changed and as waiting for authorization. gmailLocksTheFields()
        // has the opposite case, where the address differs from the stored one by case alone.
        QVERIFY(page.isEmailAddressChanged() && page.isEmailAuthorizationPending());
    }

    void gmailLocksTheFields()
    {
        // Address and password are stored before the page exists, since the page empties the
        // password of a stored Gmail account while opening. The text "old" makes sure there is
        // something to empty.
        env()->setEmailAddress(QStringLiteral("kim@gmail.com"));
        env()->setEmailPassword(QStringLiteral("old"));
        CSettingPageEnvironment page(&m_settings);
        QCOMPARE(env()->getEmailPassword(), QString()); // emptied when opened
        CModalDriver driver;
        driver.expectMessage();
        typeAddress(page, QStringLiteral("kim@GMAIL.com"));
        // Read without waiting: the message has already been shown and closed when typeAddress()
        // returns.
        QCOMPARE(driver.messageTexts(), QStringList {"Gmail accounts do not require additional sender information."});
        // The fields are emptied as well as greyed, so no server, port or password from an earlier
        // account stays visible behind the lock.
        for (const char* name : {"edtSetEmailSMTP", "edtSetEmailPPort", "edtSetEmailPassword"}) {
            QVERIFY(child<QLineEdit>(page, name)->text().isEmpty());
            QVERIFY(!child<QLineEdit>(page, name)->isEnabled());
        }
        QCOMPARE(child<QComboBox>(page, "cmbSetEmailSecurity")->currentData().toInt(), 1);
        // The same address in other letters is no change.
        QCOMPARE(env()->getEmailAddress(), QStringLiteral("kim@gmail.com"));
        QVERIFY(!page.isEmailAddressChanged());
    }

    // Each row spoils one field and fills the others, so the message can come from that field
    // alone.
    void testFieldChecks_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("smtp");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        QTest::newRow("address") << "" << "n" << "p" << "s" << "25" << "Please enter the E-mail address.";
        QTest::newRow("name") << "a@example.com" << "" << "p" << "s" << "25" << "Please enter the name.";
        QTest::newRow("password") << "a@example.com" << "n" << "" << "s" << "25" << "Please enter the password.";
        QTest::newRow("server") << "a@example.com" << "n" << "p" << "" << "25" << "Please enter the SMTP server address.";
        // The port field is not empty here, yet 0 is turned down with the same kind of message as
        // a missing value.
        QTest::newRow("port 0") << "a@example.com" << "n" << "p" << "s" << "0" << "Please enter the SMTP server port.";
    }
    void testFieldChecks()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, smtp);
        QFETCH(QString, port);
        QFETCH(QString, message);
        CSettingPageEnvironment page(&m_settings);
        // Plain setText() raises no editingFinished, so the provider rule stays out and the row's
        // own server and port reach the check.
        child<QLineEdit>(page, "edtSetEmailAddress")->setText(address);
        child<QLineEdit>(page, "edtSetEmailName")->setText(name);
        child<QLineEdit>(page, "edtSetEmailPassword")->setText(password);
        child<QLineEdit>(page, "edtSetEmailSMTP")->setText(smtp);
        child<QLineEdit>(page, "edtSetEmailPPort")->setText(port);
        QCOMPARE(runTest(page), QStringList {message});
        // A refused check must leave the button usable, so that the user can fill in the field and
        // press it again.
        QVERIFY(child<QPushButton>(page, "btnSetEmailTest")->isEnabled());
    }

    void testResults()
    {
        QTemporaryDir folder;
        CSmtpStandin smtp;
        QVERIFY2(smtp.start(folder.path(), m_pki, QStringLiteral("starttls")), qPrintable(smtp.errorText()));
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        // The number is read before close(), because a QTcpServer that no longer listens reports
        // port 0.
        const int closedPort = closed.serverPort();
        closed.close();

        // One page serves all three checks, which also shows that a failed check does not spoil
        // the next.
        CSettingPageEnvironment page(&m_settings);
        page.show();
        fillAccount(page, smtp.port(), CSmtpStandin::password());
        QCOMPARE(runTest(page), QStringList {"Email test is successful"});
        // Server and port stay the same and just the password is wrong, so the text must name the
        // login and not the connection.
        fillAccount(page, smtp.port(), QStringLiteral("wrong"));
        QCOMPARE(runTest(page), QStringList {"Failed to send E-Mail test.\n(Cannot login to SMTP server)"});
        fillAccount(page, closedPort, CSmtpStandin::password());
        QCOMPARE(runTest(page), QStringList {"Failed to send E-Mail test.\n(Connection to SMTP server failed)"});
        QCOMPARE(smtp.records().size(), 0); // a check sends nothing
    }

    void cancelEnablesTestAtOnce()
    {
        // The system completes the connection for a listening socket, but no greeting is ever
        // sent. The mail check therefore hangs in the middle, and the test can cancel it there.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        CSettingPageEnvironment page(&m_settings);
        page.show();
        fillAccount(page, silent.serverPort(), CSmtpStandin::password());
        auto* test = child<QPushButton>(page, "btnSetEmailTest");
        test->click();
        QVERIFY(!test->isEnabled());
        // Waits until the check has really connected. Cancelling earlier would test a check that
        // had not reached the server.
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections(), 20000);
        QTcpSocket* peer = silent.nextPendingConnection();
        // The progress dialog has its cancel button as a child, so clicking that child is the same
        // as the user pressing it.
        page.findChild<QProgressDialog*>()->findChild<QPushButton*>()->click();
        // Checked without any waiting: the button comes back on cancel, even though the peer is
        // still connected and the check has had no answer.
        QVERIFY(test->isEnabled());
        CMessageBoxWatcher watcher;
        // Breaking the connection gives the abandoned check an error to end with. The wait that
        // follows leaves time for a late result, which must not bring up a message box.
        peer->abort();
        QTest::qWait(1500);
        QCOMPARE(watcher.texts, QStringList());
    }

    // A changed address is saved with the five keys; a typed port is the search port.
    void serverConfig()
    {
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("10.0.0.5");
        conf.nSearchPort = 10000;
        conf.nPort = 8080;
        conf.nProtocol = 1;
        QCOMPARE(kalvora::writeWebServerConfig(conf), 0);
        CSettingPageEnvironment page(&m_settings);
        // Saving with nothing edited succeeds too and leaves the page unchanged in its own eyes.
        QCOMPARE(page.saveServerConfig(), 0);
        QVERIFY(!page.isServerChanged());
        // The field shows the search port 10000, not the nPort value 8080, which has no part in
        // this field.
        QCOMPARE(child<QLineEdit>(page, "edtSetEnvironPort")->text(), QStringLiteral("10000"));
        child<QLineEdit>(page, "edtSetEnvironIP")->setText(QStringLiteral("10.0.0.6"));
        QVERIFY(page.isServerChanged());
        QCOMPARE(page.saveServerConfig(), 0);
        // Read back into a fresh structure, so the values come from the file. The address is the
        // one thing edited; search port, port and protocol must survive the rewrite.
        SServerConf saved;
        QCOMPARE(kalvora::readWebServerConfig(saved), 0);
        QCOMPARE(saved.strIPAddress, QStringLiteral("10.0.0.6"));
        QCOMPARE(saved.nSearchPort, 10000);
        QCOMPARE(saved.nPort, 8080);
        QCOMPARE(saved.nProtocol, 1);
        QCOMPARE(saved.nServerSearchTimeout, 1000);
    }

    // A failed "Sync" shows its message and leaves the working copy as it was.
    void failedSyncKeepsTheCopy()
    {
        // Differs from the 15 that the server holds, as syncTakesTheServersCopy() shows, so a copy
        // replaced by mistake would be noticed.
        env()->setNumberList(20);
        kprestclient::CHttpClient dead;
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        dead.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        // Built while the working client is still set. The dead one is swapped in afterwards, so
        // the failure belongs to "Sync" and not to the loading of the page.
        CSettingPageEnvironment page(&m_settings);
        kalvora::CCommonstore::getInstance().setHttpClient(&dead);
        CModalDriver driver;
        driver.expectMessage();
        child<QPushButton>(page, "btnSetEnvironSync")->click();
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        QCOMPARE(driver.messageTexts(), QStringList {"Failed to load setting file."});
        QCOMPARE(env()->getNumberList(), 20);
    }

    void syncTakesTheServersCopy()
    {
        env()->setNumberList(20);
        CSettingPageEnvironment page(&m_settings);
        // The signal tells others that the whole working copy was replaced. It must come once, and
        // by the time click() returns.
        QSignalSpy replaced(&page, &CSettingPageEnvironment::signalSharingSettingsReplaced);
        child<QPushButton>(page, "btnSetEnvironSync")->click();
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(env()->getNumberList(), 15); // the demo clinic's shared settings
        QCOMPARE(child<QComboBox>(page, "cmbSetPatientDisplayLimit")->currentText(), QStringLiteral("15"));
    }

    // "Server Control Panel" starts the installed panel program; "Link" opens
    // the configured web console.
    void controlPanelAndLink()
    {
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("10.0.0.7");
        conf.nSearchPort = 10000;
        conf.nPort = 8080;
        conf.nProtocol = 0;
        QCOMPARE(kalvora::writeWebServerConfig(conf), 0);
        CSettingPageEnvironment page(&m_settings);
        auto* panel = child<QPushButton>(page, "btnSetEnvironPallworth");
        // isHidden() asks whether the button itself was hidden. isVisible() would be false here in
        // any case, because the page is not shown.
        QVERIFY(!panel->isHidden());
        panel->click();
        // The panel runs as a separate process, so the marker file can appear some time after the
        // click.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_panelMarker), 10000);

        // The handler is given by slot name, which is why openUrl() must be a slot of this class.
        // While it is set, no browser is started for "http" links.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
        child<QLineEdit>(page, "edtSetEnvironIP")->setText(QStringLiteral("10.9.9.9")); // not saved: not used
        child<QPushButton>(page, "btnLinkWebConsole")->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(m_openedUrls, QList<QUrl> {QUrl(QStringLiteral("http://10.0.0.7:8080/webconsole"))});
    }

    // The display limit held by the server says so, and where it is set;
    // chosen here it says nothing. Hide needs no limit.
    void displayLimitSaysWhoHoldsIt_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("listType");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("held");
        QTest::newRow("server") << QStringLiteral("Server") << int(kalvora::eRecentlyViewed) << false << true;
        // The location is compared without regard to case, so "server" must behave as "Server"
        // does.
        QTest::newRow("server, lower case") << QStringLiteral("server") << int(kalvora::eRecentlyAdded) << false << true;
        QTest::newRow("local") << QStringLiteral("Local") << int(kalvora::eRecentlyViewed) << true << false;
        QTest::newRow("server, hidden list") << QStringLiteral("Server") << int(kalvora::eRecentHide) << false << false;
    }
    void displayLimitSaysWhoHoldsIt()
    {
        QFETCH(QString, location);
        QFETCH(int, listType);
        QFETCH(bool, enabled);
        QFETCH(bool, held);
        m_settings.getLocalSettingData()->setSettingLocation(location);
        env()->setDefaultListType(static_cast<kalvora::ERecentPatientList>(listType));
        CSettingPageEnvironment page(&m_settings);
        // isVisible() needs a page on screen, and a widget on a tab that is not in front counts as
        // invisible. The page is therefore shown and the Patient tab is brought forward before the
        // hint is looked at.
        page.show();
        auto* limit = child<QComboBox>(page, "cmbSetPatientDisplayLimit");
        auto* tabs = child<QTabWidget>(page, "wdgSettingTab");
        tabs->setCurrentWidget(child<QWidget>(page, "wdgSettingTabPatient"));
        auto* hint = child<QLabel>(page, "lblSetPatientDisplayLimitHeld");
        QVERIFY(limit && hint);
        QCOMPARE(limit->isEnabled(), enabled);
        QCOMPARE(hint->isVisible(), held);
        for (const QString& tip : {limit->toolTip(), hint->toolTip()}) {
            if (!held) {
                QCOMPARE(tip, QString());
                continue;
            }
            // The tool tips are searched for the parts that matter, so other wording around them
            // can change without breaking the test.
            for (const char* part : {"server holds the Display Limit", "Setting Location", "Local", "General"})
                QVERIFY2(tip.contains(QLatin1String(part)), qPrintable(tip));
        }
    }

    // Setting Location changed on the General tab: the Patient tab's Display
    // Limit and its hint follow at once, as the settings dialog makes the
    // pages editable or not.
    void displayLimitFollowsTheLocation()
    {
        m_settings.getLocalSettingData()->setSettingLocation(QStringLiteral("Server"));
        env()->setDefaultListType(kalvora::eRecentlyViewed);
        CSettingPageEnvironment page(&m_settings);
        // The page is wired to itself in place of the settings dialog: a change of location emits
        // the signal, and the page's own setEditable() follows directly.
        connect(&page, &CSettingPageEnvironment::signalSetLocalUI, &page, &CSettingPageEnvironment::setEditable);
        // Brings the page into the read-only state that goes with the location "Server" set above.
        page.setEditable(false);
        page.show();
        child<QTabWidget>(page, "wdgSettingTab")->setCurrentWidget(child<QWidget>(page, "wdgSettingTabPatient"));
        auto* limit = child<QComboBox>(page, "cmbSetPatientDisplayLimit");
        auto* hint = child<QLabel>(page, "lblSetPatientDisplayLimitHeld");
        QVERIFY(hint->isVisible() && !limit->isEnabled());
        child<QRadioButton>(page, "rdoSetEnvironLocal")->setChecked(true);
        QVERIFY(!hint->isVisible());
        QVERIFY(limit->isEnabled());
        QCOMPARE(limit->toolTip(), QString());
        child<QRadioButton>(page, "rdoSetEnvironServer")->setChecked(true);
        QVERIFY(hint->isVisible());
        QVERIFY(!limit->isEnabled());
        // Local with the list hidden: no limit to choose, and nothing said of the server.
        child<QRadioButton>(page, "rdoSetEnvironLocal")->setChecked(true);
        auto* list = child<QComboBox>(page, "cmbSetPatientDisplayList");
        list->setCurrentIndex(list->findData(int(kalvora::eRecentHide)));
        QVERIFY(!hint->isVisible());
        QVERIFY(!limit->isEnabled());
    }

    // Read-only must spare the location buttons, or the user could not switch back to "Local". The
    // web console link changes no setting and stays usable too.
    void readOnlyAndBack()
    {
        CSettingPageEnvironment page(&m_settings);
        page.setEditable(false);
        for (const char* name : {"cmbSetEnvironLanguage", "edtSetEmailAddress", "btnSetEmailTest", "edtSetEnvironIP"})
            QVERIFY2(!page.findChild<QWidget*>(QLatin1String(name))->isEnabled(), name);
        QVERIFY(child<QRadioButton>(page, "rdoSetEnvironLocal")->isEnabled());
        QVERIFY(child<QPushButton>(page, "btnLinkWebConsole")->isEnabled());
        QSignalSpy local(&page, &CSettingPageEnvironment::signalSetLocalUI);
        child<QRadioButton>(page, "rdoSetEnvironServer")->setChecked(true);
        // Checking one radio button unchecks the other, yet the change must be announced once, not
        // once for each button.
        QCOMPARE(local.count(), 1);
        QCOMPARE(m_settings.getLocalSettingData()->getSettingLocation(), QStringLiteral("Server"));
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestSettingPageEnvironment, QApplication)
#include "test_settingpageenvironment.moc"
