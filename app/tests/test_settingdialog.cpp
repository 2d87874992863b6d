// The settings dialog frame against the imaging server stand-in: read-only
// pages while the shared settings live on the server, "Local" unlocking
// them, the server question with the exit request, the mail switches applied
// only when the dialog is accepted, a typed server port and address saved by
// OK, the scale check, and reset then Cancel.
#include "settings/csettingdialog.h"

#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "emailconnection.h"
#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "modaldriver.h"
#include "settings/csettingdata.h"
#include "sserverconf.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

namespace {

template <typename T>
T* child(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no %s", name);
    return widget;
}

} // namespace

class TestSettingDialog : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    kprestclient::CHttpClient m_client;
    kalvora::CSettingData m_settings {&m_client};

    // Presses OK; the handlers answer the message boxes in order (true: OK).
    QStringList pressOk(QWidget& dialog, const QList<bool>& answers)
    {
        CModalDriver driver;
        QStringList texts;
        for (bool answer : answers) {
            driver.expect([&texts, answer](QWidget* widget) {
                auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
                if (!box)
                    return false;
                texts << box->textLabel()->text();
                answer ? box->accept() : box->reject();
                return true;
            });
        }
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        if (!QTest::qWaitFor([&] { return !driver.pending(); }, 5000))
            texts << QStringLiteral("<unanswered>");
        return texts;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_server.errorText()));
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
    }
    void init()
    {
        m_settings.setDefaultSharingSettings();
        // An installed font, so that opening corrects nothing.
        m_settings.getSharingSettingData()->getEnvironment()->setFont(QFontDatabase().families().value(0));
        m_settings.getSharingSettingData()->getEnvironment()->setImageScale(100);
        // A box the View page need not correct ("Captured" is dropped when it loads).
        auto* view = m_settings.getSharingSettingData()->getView();
        QList<QString> box = view->getImageModalityBox();
        kalvora::CSharingSettingData::CView::correctImageModalityBoxForCompatibility(box);
        view->setImageModalityBox(box);
        m_settings.getLocalSettingData()->setSettingLocation(QStringLiteral("Local"));
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        conf.nSearchPort = 10000;
        conf.nPort = m_server.port();
        QCOMPARE(kalvora::writeWebServerConfig(conf), 0);
    }
    void cleanupTestCase()
    {
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
    }

    void frame()
    {
        CSettingDialog dialog(&m_settings);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
        QVERIFY(child<QPushButton>(dialog, "btnSettingCategoryEnvironment")->isChecked());
        for (QPushButton* button : dialog.findChildren<QPushButton*>(QRegularExpression("^btnSettingCategory")))
            QVERIFY(button->isEnabled());
        QCOMPARE(dialog.findChildren<QPushButton*>(QRegularExpression("^btnSettingCategory")).size(), 8);
        child<QPushButton>(dialog, "btnSettingCategoryService")->click();
        QVERIFY(child<QPushButton>(dialog, "btnSettingCategoryService")->isChecked());
        QVERIFY(!child<QPushButton>(dialog, "btnSettingCategoryEnvironment")->isChecked());
        // Nothing changed: OK shows nothing.
        QCOMPARE(pressOk(dialog, {}), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void readOnlyWhileOnServer()
    {
        m_settings.getLocalSettingData()->setSettingLocation(QStringLiteral("Server"));
        CSettingDialog dialog(&m_settings);
        QVERIFY(!child<QComboBox>(dialog, "cmbSetEnvironLanguage")->isEnabled());
        QVERIFY(!child<QPushButton>(dialog, "btnSetNimbrelTest")->isEnabled());
        for (const char* name : {"cmbSetRatioOnScreen", "cmbSetViewGridSpacing", "cmbSetTracingLandmarkThick",
                                 "cmbSetProfilogramLineThick"})
            QVERIFY2(!child<QComboBox>(dialog, name)->isEnabled(), name);
        child<QRadioButton>(dialog, "rdoSetEnvironLocal")->setChecked(true);
        QVERIFY(child<QComboBox>(dialog, "cmbSetEnvironLanguage")->isEnabled());
        for (const char* name : {"cmbSetRatioOnScreen", "cmbSetViewGridSpacing", "cmbSetTracingLandmarkThick",
                                 "cmbSetProfilogramLineThick"})
            QVERIFY2(child<QComboBox>(dialog, name)->isEnabled(), name);
        QVERIFY(child<QPushButton>(dialog, "btnSetNimbrelTest")->isEnabled());
        child<QRadioButton>(dialog, "rdoSetEnvironServer")->setChecked(true);
        QVERIFY(!child<QLineEdit>(dialog, "edtSetNimbrelID")->isEnabled());
    }

    // Declining the server question keeps the dialog open and the mail
    // switches as they were; accepting it requests the exit and saves.
    void serverQuestion()
    {
        kalvora::writeDontShowGmailAPIPolicy(true);
        CSettingDialog dialog(&m_settings);
        dialog.show();
        auto* address = child<QLineEdit>(dialog, "edtSetEmailAddress");
        address->setText(QStringLiteral("new@clinic.test"));
        child<QLineEdit>(dialog, "edtSetEnvironIP")->setText(QStringLiteral("127.0.0.2"));
        const QString question =
            QStringLiteral("Changing server information requires a restart of the program to apply changes. Close Kalvora?");
        QCOMPARE(pressOk(dialog, {false}), QStringList {question});
        QVERIFY(dialog.isVisible());
        QVERIFY(kalvora::readDontShowGmailAPIPolicy());
        QCOMPARE(pressOk(dialog, {true}), QStringList {question});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.isExitRequested());
        QVERIFY(!kalvora::readDontShowGmailAPIPolicy());
        SServerConf saved;
        QCOMPARE(kalvora::readWebServerConfig(saved), 0);
        QCOMPARE(saved.strIPAddress, QStringLiteral("127.0.0.2"));
    }

    // What is typed into the Server tab is what OK saves: a port alone is a
    // change of server, and with the address both are kept.
    void typedServerIsSaved_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("savedAddress");
        QTest::newRow("port only") << QString() << "43200" << "127.0.0.1";
        QTest::newRow("port and address") << "127.0.0.3" << "43200" << "127.0.0.3";
    }
    void typedServerIsSaved()
    {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, savedAddress);
        CSettingDialog dialog(&m_settings);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto type = [&dialog](const char* name, const QString& text) {
            auto* edit = child<QLineEdit>(dialog, name);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, text);
        };
        if (!address.isEmpty())
            type("edtSetEnvironIP", address);
        type("edtSetEnvironPort", port);
        QCOMPARE(pressOk(dialog, {true}),
                 QStringList {"Changing server information requires a restart of the program to apply changes. "
                              "Close Kalvora?"});
        QVERIFY(dialog.isExitRequested());
        QSettings ini(kalvora::getServerConfigFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("quellar/search_port_number")).toString(), port);
        QCOMPARE(ini.value(QStringLiteral("quellar/ip_address")).toString(), savedAddress);
        QCOMPARE(ini.value(QStringLiteral("quellar/server_port_number")).toInt(), m_server.port());
    }

    void scaleCheck()
    {
        CSettingDialog dialog(&m_settings);
        dialog.show();
        auto* scale = child<QLineEdit>(dialog, "edtSetEnvironScale");
        // Its label shows the "&" of its text, not a mnemonic.
        auto* form = qobject_cast<QFormLayout*>(scale->parentWidget()->layout());
        QVERIFY(form);
        auto* caption = qobject_cast<QLabel*>(form->labelForField(scale));
        QVERIFY(caption);
        QVERIFY2(QKeySequence::mnemonic(caption->text()).isEmpty(), qPrintable(caption->text()));
        QCOMPARE(caption->text().replace(QLatin1String("&&"), QLatin1String("&")),
                 QStringLiteral("Image & Measurement Scale (%)"));
        scale->setText(QStringLiteral("9"));
        QCOMPARE(pressOk(dialog, {true}),
                 QStringList {"Image & Measurement Scale : Please enter a value between 10 ~ 1,000 (%)."});
        QVERIFY(dialog.isVisible());
        scale->setText(QStringLiteral("1000"));
        QCOMPARE(pressOk(dialog, {true}), QStringList {"Please restart Kalvora to apply the changes."});
        QCOMPARE(m_settings.getSharingSettingData()->getEnvironment()->getImageScale(), 1000);
    }

    void resetThenCancel()
    {
        m_settings.getSharingSettingData()->getEnvironment()->setNumberList(30);
        kalvora::CSettingData before(&m_client, m_settings);
        CSettingDialog dialog(&m_settings);
        CModalDriver driver;
        driver.expectMessage();
        child<QPushButton>(dialog, "btnSettingReset")->click();
        QCOMPARE(driver.messageTexts().value(0),
                 QStringLiteral("Are you sure you want to reset the settings?\nYou should restart the program after "
                                "you reset the settings."));
        QCOMPARE(m_settings.getSharingSettingData()->getEnvironment()->getNumberList(), 15);
        QCOMPARE(child<QComboBox>(dialog, "cmbSetPatientDisplayLimit")->currentText(), QStringLiteral("15"));
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        m_settings = before; // the caller drops the working copy
    }
};

KALVORA_TEST_MAIN(TestSettingDialog)
#include "test_settingdialog.moc"
