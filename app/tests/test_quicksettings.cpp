// The first-run quick settings: the form at start, refusals without a server
// or a search port, the search (inside a private network namespace, against
// a loopback responder), and the three files written on OK.
#include "isolatedtestmain.h"

#include "appfolders.h"
#include "discovery/csearchserverdialog.h"
#include "discoveryresponder.h"
#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "locale/clanguagelist.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "quicksettings/cquicksetting.h"
#include "settingfile.h"
#include "settingfiles/settingfiles.h"
#include "settings/csettingdata.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace kalvora;

namespace {

// Takes ints because a value such as 0xFB does not fit a signed char, so a braced list of chars
// would be refused as narrowing. Bytes are appended one at a time, which keeps zero bytes that a C
// string would end at.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int v : values)
        result.append(static_cast<char>(v));
    return result;
}

QString localFile() { return settingFilePath(QLatin1String(kLocalSettingFileName)); }
QString sharingFile() { return settingFilePath(QLatin1String(kSharingSettingFileName)); }

// Looks through all descendants by object name and by type, so a widget of that name but another
// class also gives null. The warning prints the name before the caller uses the result, which
// points to the renamed or retyped widget.
template <typename T>
T* child(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no %s", name);
    return widget;
}

QPushButton* boxButton(QWidget& dialog, QDialogButtonBox::StandardButton which)
{
    return child<QDialogButtonBox>(dialog, "buttonBox")->button(which);
}

// A workstation set up before: its server configuration file.
SServerConf configuredServer()
{
    // The two ports differ so that a test can tell which one was used: formAtStart expects the
    // search port 45000 in the form, okRetriesTheConfiguredServer expects the web port 8443 to
    // survive the rewrite.
    SServerConf conf;
    conf.strIPAddress = QStringLiteral("10.1.2.3");
    conf.nSearchPort = 45000;
    conf.nPort = 8443;
    conf.nProtocol = 1;
    return conf;
}

} // namespace

// Each test builds its own dialog and reaches the settings behind it through m_settings. The
// dialog is handed no settings object; the link is CCommonstore, so init() must register the
// settings before a dialog is made. Choices in the form change m_settings in memory, and files
// appear on OK.
class TestQuickSettings : public QObject
{
    Q_OBJECT

    CSettingData* m_settings = nullptr;

    // One file is enough to make this true, so its negation proves that none of the three exists.
    // It tells something only in tests that do not write the server configuration themselves, as
    // init() removes all three beforehand.
    static bool anyFileWritten()
    {
        return QFile::exists(getServerConfigFilePath()) || QFile::exists(localFile()) || QFile::exists(sharingFile());
    }

    // Opens the search from the dialog and takes the row of `address`, or
    // cancels the search when the address is empty.
    static void searchAndTake(CQuickSetting& dialog, CModalDriver& driver, const QString& address)
    {
        // The handler is queued before the click, since the click opens a modal search and returns
        // when that is closed. Returning false leaves the expectation open, so the handler is
        // tried again later.
        driver.expect([address](QWidget* widget) {
            auto* search = qobject_cast<CSearchServerDialog*>(widget);
            // Some other window is up; the search is still to come.
            if (!search)
                return false;
            auto* table = search->findChild<QTableWidget*>(QStringLiteral("tblSearchServerList"));
            if (address.isEmpty()) {
                search->reject();
                return true;
            }
            for (int row = 0; row < table->rowCount(); ++row) {
                if (table->item(row, 0)->text() == address) {
                    // The signal is emitted by hand in place of a mouse click at the row's
                    // position. That alone does not change the table's own selection, so the
                    // search dialog has to take the server from the signal, before OK is clicked.
                    emit table->itemClicked(table->item(row, 0));
                    search->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                        ->button(QDialogButtonBox::Ok)
                        ->click();
                    return true;
                }
            }
            return false; // the answer is not in yet
        });
        child<QPushButton>(dialog, "btnQuickSettingSearch")->click();
        // The click has returned, so the search is closed and the handler must have been used. A
        // failure here leaves this helper only; the calling test is marked failed but runs on.
        QVERIFY(!driver.pending());
    }

private slots:
    void initTestCase()
    {
        // Locale folders left from an earlier run would show up as extra languages. The form lists
        // exactly what is created here, plus "Default": en_US as English and ko_KR as Korean.
        QDir(getLocaleFolder()).removeRecursively();
        for (const char* folder : {"ko_KR", "en_US"})
            QVERIFY(QDir().mkpath(getLocaleFolder() + QLatin1Char('/') + QLatin1String(folder)));
    }

    // Runs before each test and each data row, so no row sees the settings or the files of the one
    // before. Removing a file that does not exist just returns false.
    void init()
    {
        m_settings = new CSettingData(nullptr);
        CCommonstore::getInstance().setSettingData(m_settings);
        QFile::remove(getServerConfigFilePath());
        QFile::remove(localFile());
        QFile::remove(sharingFile());
    }
    void cleanup()
    {
        // The store lets go of the settings before they are deleted, so it holds no dangling
        // pointer between tests. Qt Test calls this after a failed test too.
        CCommonstore::getInstance().setSettingData(nullptr);
        delete m_settings;
        m_settings = nullptr;
    }

    // Only "http", in either letter case, counts as plain. Everything else falls to https,
    // including an empty text and " http", whose leading space is not trimmed.
    void protocolText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("https");
        QTest::newRow("http") << "http" << false;
        QTest::newRow("HTTP") << "HTTP" << false;
        QTest::newRow("https") << "https" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("padded") << " http" << true;
    }
    void protocolText()
    {
        QFETCH(QString, text);
        QFETCH(bool, https);
        QCOMPARE(isHttpsProtocol(text), https);
    }

    void formAtStart_data()
    {
        QTest::addColumn<bool>("configFile");
        QTest::addColumn<QString>("port");
        QTest::newRow("search port of the configuration file") << true << "45000";
        QTest::newRow("port of the local settings") << false << "44321";
    }
    void formAtStart()
    {
        QFETCH(bool, configFile);
        QFETCH(QString, port);
        // Set in both rows. With a configuration file its search port 45000 must win over this
        // 44321; without one, 44321 is shown.
        m_settings->getLocalSettingData()->setServerPort(44321);
        // A stored language that differs from the form's first entry: the list still starts at
        // "Default", and the check further down proves that filling it did not overwrite en_US.
        m_settings->getSharingSettingData()->getEnvironment()->setLanguage(QStringLiteral("en_US"));
        m_settings->getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(false);
        if (configFile) {
            QCOMPARE(writeWebServerConfig(configuredServer()), 0);
        }
        // The settings and the file must be in place by now, because the form is checked without
        // being shown and so has its values from construction.
        CQuickSetting dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("QUICK SETTINGS"));
        QCOMPARE(dialog.width(), 584);
        auto* combo = child<QComboBox>(dialog, "cmbQuickSettingLanguage");
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, (QStringList {"Default", "English", "Korean"}));
        QCOMPARE(combo->currentIndex(), 0);
        // Filling the list picks no language.
        QCOMPARE(m_settings->getSharingSettingData()->getEnvironment()->getLanguage(), QStringLiteral("en_US"));

        auto* address = child<QLineEdit>(dialog, "editQuickSettingIP");
        QVERIFY(address->isReadOnly());
        // A workstation set up before shows its server, to be tried again.
        QCOMPARE(address->text(), configFile ? QStringLiteral("10.1.2.3") : QString());
        auto* portField = child<QLineEdit>(dialog, "edtQuickSettingPort");
        QCOMPARE(portField->text(), port);
        // validate() takes its arguments by non-const reference, hence the named variables. 70000
        // must be Invalid and not merely Intermediate, as a line edit refuses the keystroke only
        // for Invalid; 65535 is the highest port and must pass.
        QString probe = QStringLiteral("70000");
        int position = 0;
        QCOMPARE(portField->validator()->validate(probe, position), QValidator::Invalid);
        probe = QStringLiteral("65535");
        QCOMPARE(portField->validator()->validate(probe, position), QValidator::Acceptable);
        // Local and FDI are what fresh settings give; the privacy choice follows the value set
        // above.
        for (const char* name : {"rdoQuickSettingLocal", "rdoTeethCodeFDI", "rdoPrivacyPolicyDisable"})
            QVERIFY2(child<QRadioButton>(dialog, name)->isChecked(), name);
        for (const char* name : {"rdoQuickSettingServer", "rdoTeethCodeUniversal", "rdoPrivacyPolicyEnable"})
            QVERIFY2(!child<QRadioButton>(dialog, name)->isChecked(), name);
    }

    // Shown again after a start that could not reach the configured server:
    // OK tries that server again without a search, and keeps the tooth code,
    // privacy policy and settings location chosen before.
    void okRetriesTheConfiguredServer()
    {
        const SServerConf conf = configuredServer();
        QCOMPARE(writeWebServerConfig(conf), 0);
        m_settings->getSharingSettingData()->getEnvironment()->setToothCode(eToothCodeUniversal);
        m_settings->getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(true);
        // With the location "Server" the form opens with its choices locked, which the isEnabled()
        // check below relies on. Locked choices must still reach the sharing file on OK.
        m_settings->getLocalSettingData()->setSettingLocation(QStringLiteral("Server"));
        CModalDriver driver;
        CQuickSetting dialog(nullptr);
        dialog.show();
        QVERIFY(child<QRadioButton>(dialog, "rdoQuickSettingServer")->isChecked());
        QVERIFY(!child<QRadioButton>(dialog, "rdoTeethCodeFDI")->isEnabled());
        boxButton(dialog, QDialogButtonBox::Ok)->click();
        // No box was announced to the driver, so one that did come up would be listed here.
        QVERIFY(driver.messages().isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        SServerConf written;
        QCOMPARE(readWebServerConfig(written), 0);
        QCOMPARE(written.strIPAddress, conf.strIPAddress);
        QCOMPARE(written.nPort, 8443);
        QCOMPARE(written.nProtocol, 1);
        // An empty settings object is filled from the file. Checking m_settings instead would
        // prove only what is in memory, not what was saved.
        CSettingData local(nullptr);
        QVERIFY(readSettingDocument(localFile(), &local));
        QCOMPARE(local.getLocalSettingData()->getSettingLocation(), QStringLiteral("Server"));
        CSettingData sharing(nullptr);
        QVERIFY(readSettingDocument(sharingFile(), &sharing));
        QCOMPARE(sharing.getSharingSettingData()->getEnvironment()->getToothCode(), eToothCodeUniversal);
        QVERIFY(sharing.getSharingSettingData()->getPrivacyPolicy()->isUsePrivacyPolicySetting());
    }

    void okWithoutServer()
    {
        CModalDriver driver;
        // Announced before the click, because the box is modal and blocks until it is answered.
        driver.expectMessage();
        CQuickSetting dialog(nullptr);
        dialog.show();
        boxButton(dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(driver.messages().size(), 1);
        QCOMPARE(driver.messages().first().title, QStringLiteral("WARNING"));
        QCOMPARE(driver.messages().first().text,
                 QStringLiteral("There is no server IP address. Please select a server IP address."));
        // The visibility check is needed beside the result: 0 is also the value of
        // QDialog::Rejected, so the result alone does not tell a refused OK from a closed dialog.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QVERIFY(!anyFileWritten());
    }

    void cancelWritesNothing()
    {
        CQuickSetting dialog(nullptr);
        dialog.show();
        boxButton(dialog, QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!anyFileWritten());
    }

    // Follows the choices without pressing OK: a language goes straight into the settings in
    // memory, together with its font, while the files stay unwritten to the end.
    void languageAndLocation()
    {
        CQuickSetting dialog(nullptr);
        auto* combo = child<QComboBox>(dialog, "cmbQuickSettingLanguage");
        CSharingSettingData::CEnvironment* environment = m_settings->getSharingSettingData()->getEnvironment();
        combo->setCurrentText(QStringLiteral("Korean"));
        QCOMPARE(environment->getLanguage(), QStringLiteral("ko_KR"));
        QCOMPARE(environment->getFont(), CLanguageList::getInstance().fontOfLocale(QStringLiteral("ko_KR")));
        // The comparison above would also hold for two empty strings, so the font has to be shown
        // to exist.
        QVERIFY(!environment->getFont().isEmpty());
        combo->setCurrentText(QStringLiteral("Default"));
        // "Default" is stored as the locale name "C", not as an empty string.
        QCOMPARE(environment->getLanguage(), QStringLiteral("C"));

        // Server: the choices are locked as they stand; Local again resets two.
        child<QRadioButton>(dialog, "rdoTeethCodeUniversal")->setChecked(true);
        child<QRadioButton>(dialog, "rdoPrivacyPolicyEnable")->setChecked(true);
        // click() and not setChecked(), so that clicked() is emitted as it is for a user.
        child<QRadioButton>(dialog, "rdoQuickSettingServer")->click();
        for (const char* name : {"rdoTeethCodeFDI", "rdoTeethCodeUniversal", "rdoPrivacyPolicyEnable",
                                 "rdoPrivacyPolicyDisable"})
            QVERIFY2(!child<QRadioButton>(dialog, name)->isEnabled(), name);
        QVERIFY(!combo->isEnabled());
        QVERIFY(child<QRadioButton>(dialog, "rdoTeethCodeUniversal")->isChecked());
        QVERIFY(child<QRadioButton>(dialog, "rdoPrivacyPolicyEnable")->isChecked());
        // Going back to Local unlocks the choices but does not bring back what was picked:
        // Universal and Enable, set above, become FDI and Disable.
        child<QRadioButton>(dialog, "rdoQuickSettingLocal")->click();
        QVERIFY(combo->isEnabled());
        QVERIFY(child<QRadioButton>(dialog, "rdoTeethCodeFDI")->isChecked());
        QVERIFY(child<QRadioButton>(dialog, "rdoPrivacyPolicyDisable")->isChecked());
        QVERIFY(!anyFileWritten());
    }

    void searchWithoutPort()
    {
        if (!apptest::insideNetworkNamespace())
            QSKIP("the search needs a private network namespace");
        // This responder is there to stay silent: it would record a request if the empty port did
        // not stop the search.
        CDiscoveryResponder responder(43112, {{QHostAddress(QStringLiteral("127.0.0.3")), 0, bytes({0, 1, 0x20, 0xFB})}});
        QVERIFY(responder.begin());
        CModalDriver driver;
        driver.expectMessage();
        CQuickSetting dialog(nullptr);
        dialog.show();
        child<QLineEdit>(dialog, "edtQuickSettingPort")->clear();
        child<QPushButton>(dialog, "btnQuickSettingSearch")->click();
        QCOMPARE(driver.messageTexts(), QStringList {"Invalid port format entered. Please check it."});
        // Runs the event loop for a while, so that a request sent in spite of the refusal would
        // have arrived before the list is checked.
        QTest::qWait(100);
        QVERIFY(responder.requests().isEmpty());
    }

    void searchThenOk_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("universal");
        QTest::addColumn<bool>("privacy");
        QTest::addColumn<int>("webPort");
        QTest::addColumn<bool>("https");
        QTest::newRow("https server, local settings") << "127.0.0.3" << false << false << false << 8443 << true;
        // -1 marks a web port that is not known yet: it is the port this responder replies from,
        // which exists once the responder has begun.
        QTest::newRow("http server, server settings") << "127.0.0.4" << true << true << true << -1 << false;
        QTest::newRow("this computer") << "127.0.0.1" << false << true << true << 43112 << false;
    }
    void searchThenOk()
    {
        if (!apptest::insideNetworkNamespace())
            QSKIP("the search needs a private network namespace");
        QFETCH(QString, address);
        QFETCH(bool, server);
        QFETCH(bool, universal);
        QFETCH(bool, privacy);
        QFETCH(int, webPort);
        QFETCH(bool, https);
        CDiscoveryResponder responder(43200, {{QHostAddress(QStringLiteral("127.0.0.3")), 0, bytes({0, 1, 0x20, 0xFB})},
                                              {QHostAddress(QStringLiteral("127.0.0.4")), 0, bytes({1, 0, 0, 0})}});
        QVERIFY(responder.begin());
        if (webPort == -1)
            webPort = responder.replyPorts().at(1);
        // Must equal the port the responder listens on, and must be set before the dialog is made,
        // since the search port field is filled from it.
        m_settings->getLocalSettingData()->setServerPort(43200);
        CLogCapture log({QStringLiteral("Main")});
        CModalDriver driver;
        CQuickSetting dialog(nullptr);
        dialog.show();
        searchAndTake(dialog, driver, address);
        QCOMPARE(child<QLineEdit>(dialog, "editQuickSettingIP")->text(), address);
        // The search port stays in the field; the web port is kept aside.
        QCOMPARE(child<QLineEdit>(dialog, "edtQuickSettingPort")->text(), QStringLiteral("43200"));
        // Taking a server fills the form and nothing more; the files wait for OK.
        QVERIFY(!anyFileWritten());

        if (universal)
            child<QRadioButton>(dialog, "rdoTeethCodeUniversal")->click();
        if (privacy)
            child<QRadioButton>(dialog, "rdoPrivacyPolicyEnable")->click();
        // Clicked last, because Server disables the tooth code and privacy buttons, and click() on
        // a disabled button does nothing.
        if (server)
            child<QRadioButton>(dialog, "rdoQuickSettingServer")->click();
        boxButton(dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(driver.messages().isEmpty());
        QVERIFY(log.contains(QStringLiteral("Accepted Quick Settings")));

        SServerConf conf;
        QCOMPARE(readWebServerConfig(conf), 0);
        QCOMPARE(conf.strIPAddress, address);
        QCOMPARE(conf.nSearchPort, 43200);
        QCOMPARE(conf.nPort, webPort);
        QCOMPARE(conf.nProtocol, https ? 1 : 0);
        QCOMPARE(conf.nServerSearchTimeout, 1000);
        QFile raw(getServerConfigFilePath());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // "protocol=http" is also the beginning of "protocol=https", so the plain case includes
        // the line end to tell them apart.
        QVERIFY(raw.readAll().contains(https ? "protocol=https" : "protocol=http\n"));

        CSettingData local(nullptr);
        QVERIFY(readSettingDocument(localFile(), &local));
        QCOMPARE(local.getLocalSettingData()->getSettingLocation(),
                 server ? QStringLiteral("Server") : QStringLiteral("Local"));
        CSettingData sharing(nullptr);
        QVERIFY(readSettingDocument(sharingFile(), &sharing));
        QCOMPARE(sharing.getSharingSettingData()->getEnvironment()->getToothCode(),
                 universal ? eToothCodeUniversal : eToothCodeFDI);
        QCOMPARE(sharing.getSharingSettingData()->getPrivacyPolicy()->isUsePrivacyPolicySetting(), privacy);
    }

    // Without the search port the picked server is not replaced by another.
    void portClearedAfterSearch()
    {
        if (!apptest::insideNetworkNamespace())
            QSKIP("the search needs a private network namespace");
        CDiscoveryResponder responder(43200, {{QHostAddress(QStringLiteral("127.0.0.3")), 0, bytes({0, 1, 0x20, 0xFB})}});
        QVERIFY(responder.begin());
        m_settings->getLocalSettingData()->setServerPort(43200);
        CModalDriver driver;
        CQuickSetting dialog(nullptr);
        dialog.show();
        searchAndTake(dialog, driver, QStringLiteral("127.0.0.3"));
        child<QLineEdit>(dialog, "edtQuickSettingPort")->clear();
        // Announced after the search: searchAndTake() requires that nothing is pending when it
        // ends, and a box still expected would break that.
        driver.expectMessage();
        boxButton(dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(driver.messageTexts(), QStringList {"Invalid port format entered. Please check it."});
        QVERIFY(dialog.isVisible());
        QVERIFY(!anyFileWritten());
    }

    void searchCancelledOrAbandoned()
    {
        if (!apptest::insideNetworkNamespace())
            QSKIP("the search needs a private network namespace");
        CDiscoveryResponder responder(43200, {{QHostAddress(QStringLiteral("127.0.0.3")), 0, bytes({0, 1, 0x20, 0xFB})}});
        QVERIFY(responder.begin());
        m_settings->getLocalSettingData()->setServerPort(43200);
        CModalDriver driver;
        CQuickSetting dialog(nullptr);
        dialog.show();
        // The empty address makes the helper reject the search. The form must stay as it was, with
        // no address and the port unchanged, and the same dialog must be able to search again.
        searchAndTake(dialog, driver, QString());
        QCOMPARE(child<QLineEdit>(dialog, "editQuickSettingIP")->text(), QString());
        QCOMPARE(child<QLineEdit>(dialog, "edtQuickSettingPort")->text(), QStringLiteral("43200"));

        // A server taken, then Cancel: nothing is written.
        searchAndTake(dialog, driver, QStringLiteral("127.0.0.3"));
        boxButton(dialog, QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!anyFileWritten());
    }

    void unwritableSettingsAreReported()
    {
        if (!apptest::insideNetworkNamespace())
            QSKIP("the search needs a private network namespace");
        CDiscoveryResponder responder(43200, {{QHostAddress(QStringLiteral("127.0.0.3")), 0, bytes({0, 1, 0x20, 0xFB})}});
        QVERIFY(responder.begin());
        m_settings->getLocalSettingData()->setServerPort(43200);
        CLogCapture log({QStringLiteral("Main")});
        CModalDriver driver;
        CQuickSetting dialog(nullptr);
        dialog.show();
        searchAndTake(dialog, driver, QStringLiteral("127.0.0.3"));
        // A folder in place of the local setting file.
        QVERIFY(QDir().mkpath(localFile()));
        // The folder now occupies the path of the local setting file, so opening that file for
        // writing fails even for a user who may write everywhere.
        driver.expectMessage();
        boxButton(dialog, QDialogButtonBox::Ok)->click();
        // Cleared away before the checks, as a failed check leaves the test at once and
        // QFile::remove() in init() cannot delete a folder. The tests that follow would then fail
        // to save too.
        QDir(localFile()).removeRecursively();
        QCOMPARE(driver.messageTexts(), QStringList {"Failed to save the settings."});
        QVERIFY(dialog.isVisible());
        QVERIFY(!log.contains(QStringLiteral("Accepted Quick Settings")));
        // The failure of the local file stops the saving before the sharing file. Whether the
        // server configuration was written by then is not checked here.
        QVERIFY(!QFile::exists(sharingFile()));
    }
};

// Asks for the private network namespace. The search tests still check for it when they run and
// skip themselves without it.
KALVORA_APP_TEST_MAIN(TestQuickSettings, apptest::eNetworkNamespace)
#include "test_quicksettings.moc"
