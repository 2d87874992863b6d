// The settings dialog frame against the imaging server stand-in: read-only
// pages while the shared settings live on the server, "Local" unlocking
// them, the server question with the exit request, the mail switches applied
// only when the dialog is accepted, a typed server port and address saved by
// OK, the scale check, reset then Cancel, and the settings menu on the demo
// workstation's files writing and sending only what the user changed.
#include "settings/csettingdialog.h"

#include "appfolders.h"
#include "buttonpicture.h"
#include "settingfile.h"
#include "settingfiles/settingfiles.h"
#include "transfer/cfiletransferhelper.h"

#include "ccipherkeystore.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "emailconnection.h"
#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "modaldriver.h"
#include "popupchoice.h"
#include "settings/csettingdata.h"
#include "settingshare.h"
#include "sserverconf.h"
#include "transfer/cservercopyguard.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDomDocument>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFontDatabase>
#include <QFormLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Returns null when there is no such widget, after printing the name, so that a renamed widget can
// be recognised in the test output.
template <typename T>
T* child(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no %s", name);
    return widget;
}

// A click where a user clicks a button: a radio button on its indicator
// (the middle of a wide one is no part of it).
void clickAsUser(QAbstractButton* button)
{
    QPoint at = button->rect().center();
    if (auto* radio = qobject_cast<QRadioButton*>(button)) {
        // The style needs the button's rectangle and state to work out where the indicator is.
        // initFrom() fills them in from the widget.
        QStyleOptionButton option;
        option.initFrom(radio);
        at = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio).center();
    }
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

// A file that cannot be opened gives a marker instead of an empty array, so a missing file never
// compares equal to an empty one. The tests with an emptied server copy depend on this difference.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every element of an XML document as "path[attributes]=text", in document order.
QStringList elementsOf(const QByteArray& xml)
{
    QDomDocument document;
    // Input that does not parse gives a single marker entry. An empty list would look like a
    // document without elements.
    if (!document.setContent(xml))
        return {QStringLiteral("<not XML>")};
    QStringList out;
    // The lambda calls itself for child elements, which needs a named std::function. It receives
    // the parent's path and extends it by its own tag.
    std::function<void(const QDomElement&, const QString&)> walk = [&](const QDomElement& element, const QString& at) {
        const QString path = at + QLatin1Char('/') + element.tagName();
        QStringList attributes;
        const QDomNamedNodeMap map = element.attributes();
        for (int i = 0; i < map.count(); ++i)
            attributes << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
        // A QDomNamedNodeMap promises no order, so the attributes are sorted. Otherwise two equal
        // elements could give different entries.
        attributes.sort();
        // The text is added for leaves only, because text() of a parent joins the text of
        // everything below it and one changed value would show in each ancestor too. A font gives
        // "/KalvoraSharingSetting/Environment/Font[]=Segoe UI", its parent just
        // "/KalvoraSharingSetting/Environment[]".
        const bool leaf = element.firstChildElement().isNull();
        out << path + QLatin1Char('[') + attributes.join(QLatin1Char(',')) + QLatin1Char(']')
                   + (leaf ? QLatin1Char('=') + element.text() : QString());
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            walk(child, path);
    };
    walk(document.documentElement(), QString());
    return out;
}

// In the settings dialog: Local chosen, then `item` of the combo box `combo`
// on the Environment page's tab `tab`, as a user chooses them. Says what failed.
QString chooseShared(QWidget* dialog, const char* tab, const char* combo, const QString& item)
{
    // Local has to come first, since the shared controls are disabled while the location is
    // Server. Each failure is returned as text and an empty string means success, so a handler
    // that must return bool can pass the reason to its test.
    auto* local = dialog->findChild<QRadioButton*>(QStringLiteral("rdoSetEnvironLocal"));
    if (!local || !local->isVisible())
        return QStringLiteral("no Local to choose");
    if (!local->isChecked())
        clickAsUser(local);
    auto* page = dialog->findChild<QWidget*>(QLatin1String(tab));
    QTabWidget* tabs = nullptr;
    // The page's direct parent is the tab widget's inner stack, not the tab widget itself, so the
    // search climbs until the cast succeeds. It ends with null at the top if the page is in no tab
    // widget.
    for (QWidget* up = page; up && !tabs; up = up->parentWidget())
        tabs = qobject_cast<QTabWidget*>(up);
    if (!tabs || tabs->indexOf(page) < 0)
        return QStringLiteral("no tab %1").arg(QLatin1String(tab));
    // Clicks the tab itself, so the page comes to the front and the combo box can open its list.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(tabs->indexOf(page)).center());
    auto* box = page->findChild<QComboBox*>(QLatin1String(combo));
    // The item may be given as the entry's stored data or as its visible text, with the data tried
    // first. The index is -1 when the box is missing or has neither.
    const int index = !box ? -1 : box->findData(item) >= 0 ? box->findData(item) : box->findText(item);
    if (!ktest::chooseInPopup(box, index))
        return QStringLiteral("%1 could not be set to %2").arg(QLatin1String(combo), item);
    return QString();
}

// The shared settings of a sharing setting file.
kalvora::CSharingSettingData sharingOf(const QString& path)
{
    // The settings object is local and needs no client, as only a file is read. The result is
    // handed back by value because the object ends with the function.
    kalvora::CSettingData read(nullptr);
    kalvora::readSettingDocument(path, &read);
    return read.refSharingSettingData();
}

// The entries of one list that the other lacks, marked "-" (only before) or "+".
QStringList changedElements(const QStringList& before, const QStringList& after)
{
    // Compares by membership, so a changed order or number of equal entries does not show. A value
    // changed from 2 to 3 gives two entries, "-...=2" followed by "+...=3", with the removed ones
    // first.
    QStringList out;
    for (const QString& entry : before)
        if (!after.contains(entry))
            out << QLatin1Char('-') + entry;
    for (const QString& entry : after)
        if (!before.contains(entry))
            out << QLatin1Char('+') + entry;
    return out;
}

} // namespace

class TestSettingDialog : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    kprestclient::CHttpClient m_client;
    // Holds a pointer to m_client, so it is declared after it: members are constructed in this
    // order and destroyed in the reverse one.
    kalvora::CSettingData m_settings {&m_client};
    QString m_requestLog;
    QString m_sharingFile;

    QString serverSharingFile() const
    {
        return ktest::environment().root() + QStringLiteral("/server/files/SET/KalvoraSharingSetting.xml");
    }
    // The requests since the log was last cleared that write, as "METHOD path".
    QStringList writes() const
    {
        QStringList out;
        QFile file(m_requestLog);
        // Tests clear the log by deleting the file, so a missing file means that nothing has been
        // requested since.
        if (!file.open(QIODevice::ReadOnly))
            return out;
        // The log holds one JSON object per line. The empty piece after the last line break parses
        // to an empty object without a method and is skipped below.
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject request = QJsonDocument::fromJson(line).object();
            const QString method = request.value(QStringLiteral("method")).toString();
            const QString path = request.value(QStringLiteral("path")).toString();
            // Token requests are left out although they are not GETs, as they store no settings.
            if (!method.isEmpty() && method != QLatin1String("GET") && !path.startsWith(QLatin1String("/oauth")))
                out << method + QLatin1Char(' ') + path;
        }
        return out;
    }
    // The workstation as the demo starts it: the practice's shared settings
    // taken from the server, a new installation's local settings, the server
    // on this computer.
    void startAsTheDemo()
    {
        // The folder is emptied first so that no file of an earlier test survives. The copy below
        // needs this as well, since QFile::copy() does not overwrite an existing file.
        QDir(kalvora::getSettingFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(kalvora::getSettingFolder()));
        // The practice's file as the stand-in's demo seed made it.
        QVERIFY(kalvora::CFileTransferHelper::overwriteSystemFileOnServer(&m_client, 11,
                                                                          QStringLiteral("KalvoraSharingSetting.xml"),
                                                                          m_sharingFile)
                == 0);
        // A fresh state is assigned into the same object. The common store holds the address of
        // m_settings, which therefore has to stay the same.
        m_settings = kalvora::CSettingData(&m_client);
        QVERIFY(QFile::copy(ktest::CTestEnvironment::buildDir() + QStringLiteral("/defaultsettings/KalvoraLocalSetting.xml"),
                            kalvora::settingFilePath(QStringLiteral("KalvoraLocalSetting.xml"))));
        QVERIFY(kalvora::loadSharingSettingsFromServer());
        kalvora::loadLocalSettings();
        // The tests built on this start expect the shared pages to be locked at first, which is
        // the case only while the location is Server.
        QCOMPARE(m_settings.getLocalSettingData()->getSettingLocation(), QStringLiteral("Server"));
        // Done last, so that the upload which restored the server's file is not counted by
        // writes().
        QFile::remove(m_requestLog);
    }
    // The whole folder as name and content. Comparing two such maps shows an added, a removed and
    // a changed file in one check.
    QMap<QString, QByteArray> settingFiles() const
    {
        QMap<QString, QByteArray> out;
        for (const QString& name : QDir(kalvora::getSettingFolder()).entryList(QDir::Files))
            out.insert(name, bytesOf(kalvora::settingFilePath(name)));
        return out;
    }

    // Presses OK; the handlers answer the message boxes in order (true: OK).
    QStringList pressOk(QWidget& dialog, const QList<bool>& answers)
    {
        // The handlers have to be queued before OK is clicked, as click() does not return while a
        // message box is open. Each one takes one box, and the texts come back in the order the
        // boxes appeared.
        CModalDriver driver;
        QStringList texts;
        for (bool answer : answers) {
            driver.expect([&texts, answer](QWidget* widget) {
                auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
                // Returning false leaves the handler waiting, so a widget that is not a message
                // box does not use up an answer.
                if (!box)
                    return false;
                texts << box->textLabel()->text();
                answer ? box->accept() : box->reject();
                return true;
            });
        }
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        // A box that was expected but never came leaves its handler pending. After five seconds
        // this adds a marker to the list, so the caller's comparison of the texts fails.
        if (!QTest::qWaitFor([&] { return !driver.pending(); }, 5000))
            texts << QStringLiteral("<unanswered>");
        return texts;
    }

private slots:
    void initTestCase()
    {
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.log");
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server"),
                                {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_server.errorText()));
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
        // Never the build's setting folder.
        QVERIFY(kalvora::getSettingFolder() != QDir(ktest::CTestEnvironment::buildDir()).absoluteFilePath("setting"));
        // Keeps a copy of the practice's file before any test has touched it. startAsTheDemo()
        // uploads it again each time, which undoes what earlier tests stored or broke on the
        // server.
        m_sharingFile = ktest::environment().root() + QStringLiteral("/served/KalvoraSharingSetting.xml");
        QVERIFY(QDir().mkpath(QFileInfo(m_sharingFile).path()));
        QVERIFY(QFile::copy(serverSharingFile(), m_sharingFile));
    }
    // Runs before every test and data row. It leaves settings which the dialog has no reason to
    // correct, and the location Local so that the pages can be edited. An OK without a user's
    // change can then be expected to stay silent.
    void init()
    {
        m_settings.setDefaultSharingSettings();
        // An installed font, so that opening corrects nothing.
        m_settings.getSharingSettingData()->getEnvironment()->setFont(QFontDatabase().families().value(0));
        m_settings.getSharingSettingData()->getEnvironment()->setImageScale(100);
        // A box the View page need not correct ("Captured" is dropped when it loads).
        auto* view = m_settings.getSharingSettingData()->getView();
        // The correction works on the list in place, so the list is read, corrected and set again.
        QList<QString> box = view->getImageModalityBox();
        kalvora::CSharingSettingData::CView::correctImageModalityBoxForCompatibility(box);
        view->setImageModalityBox(box);
        m_settings.getLocalSettingData()->setSettingLocation(QStringLiteral("Local"));
        // Tests save other addresses and ports, so the server configuration is written anew each
        // time. The address and port set here are also the values expected where a test leaves a
        // field untouched.
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        conf.nSearchPort = 10000;
        conf.nPort = m_server.port();
        QCOMPARE(kalvora::writeWebServerConfig(conf), 0);
    }
    // Takes the pointers out of the common store while the members they point to still exist.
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
        // Category buttons exclude each other: choosing Service must also release Environment, the
        // page the dialog opens on.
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
        // Where the greyed pages are, the dialog says why.
        auto* why = child<QLabel>(dialog, "lblSettingLocationServer");
        // The dialog is not shown in this test, so isVisible() would be false for every child.
        // isHidden() tells whether the label itself was hidden.
        QVERIFY(!why->isHidden());
        QVERIFY(why->text().contains(QStringLiteral("Setting Location is Server")));
        QVERIFY(!child<QComboBox>(dialog, "cmbSetEnvironLanguage")->isEnabled());
        QVERIFY(!child<QPushButton>(dialog, "btnSetNimbrelTest")->isEnabled());
        // One or more controls from other pages, to show that the lock reaches beyond the
        // Environment page where the location is chosen.
        for (const char* name : {"cmbSetRatioOnScreen", "cmbSetViewGridSpacing", "cmbSetTracingLandmarkThick",
                                 "cmbSetProfilogramLineThick"})
            QVERIFY2(!child<QComboBox>(dialog, name)->isEnabled(), name);
        // Changing the radio button is enough to unlock the pages, without OK. Changing it back
        // below must lock them again.
        child<QRadioButton>(dialog, "rdoSetEnvironLocal")->setChecked(true);
        QVERIFY(why->isHidden());
        QVERIFY(child<QComboBox>(dialog, "cmbSetEnvironLanguage")->isEnabled());
        for (const char* name : {"cmbSetRatioOnScreen", "cmbSetViewGridSpacing", "cmbSetTracingLandmarkThick",
                                 "cmbSetProfilogramLineThick"})
            QVERIFY2(child<QComboBox>(dialog, name)->isEnabled(), name);
        QVERIFY(child<QPushButton>(dialog, "btnSetNimbrelTest")->isEnabled());
        child<QRadioButton>(dialog, "rdoSetEnvironServer")->setChecked(true);
        QVERIFY(!child<QLineEdit>(dialog, "edtSetNimbrelID")->isEnabled());
    }

    // Settings kept on the server are shown, not editable, yet readable: the
    // text of a control that cannot be changed stands at 4.5:1 on its ground
    // with the program's skin.
    void readableWhileOnServer_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("control");
        QTest::newRow("environment") << "btnSettingCategoryEnvironment" << "cmbSetEnvironLanguage";
        QTest::newRow("analysis") << "btnSettingCategoryAnalysis" << "cmbSetTracingLandmarkThick";
        QTest::newRow("view") << "btnSettingCategoryView" << "cmbSetRatioOnScreen";
    }

    void readableWhileOnServer()
    {
        QFETCH(QString, category);
        QFETCH(QString, control);
        const QString skin = ktest::naturalSkin();
        // Without the skin the contrast would be measured on the default look, so an empty style
        // sheet fails here.
        QVERIFY(!skin.isEmpty());
        m_settings.getLocalSettingData()->setSettingLocation(QStringLiteral("Server"));
        CSettingDialog dialog(&m_settings);
        dialog.setStyleSheet(skin);
        dialog.resize(1000, 760);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The control has to be on the page in front, since pixels are taken from what the dialog
        // draws.
        child<QPushButton>(dialog, qPrintable(category))->click();
        auto* widget = child<QWidget>(dialog, qPrintable(control));
        QTRY_VERIFY(widget->isVisible());
        QVERIFY(!widget->isEnabled());
        // The left half holds the text, away from the drop-down arrow.
        const QRect at(widget->mapTo(&dialog, QPoint(0, 0)), QSize(widget->width() / 2, widget->height()));
        const QImage picture = dialog.grab(at).toImage().convertToFormat(QImage::Format_RGB32);
        // Leaves out three pixels on each side, so that the frame of the control is not taken for
        // its text or its ground.
        const QRect inside = picture.rect().adjusted(3, 3, -3, -3);
        // Starts at white, and each darker pixel replaces it. The darkest pixel stands for the
        // text, as the edges of drawn letters are blended toward the ground and would give too low
        // a contrast.
        QRgb darkest = qRgb(255, 255, 255);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (ktest::relativeLuminance(picture.pixel(x, y)) < ktest::relativeLuminance(darkest))
                    darkest = picture.pixel(x, y);
        // The ground fills more of the area than the letters do, so the most frequent colour is
        // taken for it.
        const QRgb ground = ktest::commonestColour(picture, inside);
        const double ratio = ktest::contrastRatio(darkest, ground);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                              .arg(QColor(darkest).name(), QColor(ground).name())
                                              .arg(ratio, 0, 'f', 2)));
    }

    // Declining the server question keeps the dialog open and the mail
    // switches as they were; accepting it requests the exit and saves.
    void serverQuestion()
    {
        // Set to true beforehand, so that there is something for the new mail address to clear. It
        // must still be true after the declined question and false once the dialog has been
        // accepted.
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
        // The same dialog is confirmed a second time. The question must come again, as declining
        // it has neither saved the address nor been remembered as an answer.
        QCOMPARE(pressOk(dialog, {true}), QStringList {question});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.isExitRequested());
        QVERIFY(!kalvora::readDontShowGmailAPIPolicy());
        // Read back from the configuration file, since the exit has been requested and the file is
        // what the next start finds.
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
        // Sends keys instead of calling setText(), because only typing makes a line edit emit
        // textEdited(). The old content is selected and deleted first, as the keys would otherwise
        // be added to it.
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
        // In a label with a buddy a single "&" marks a shortcut letter and is not drawn, while
        // "&&" draws one. An empty mnemonic therefore shows that the text is escaped.
        QVERIFY2(QKeySequence::mnemonic(caption->text()).isEmpty(), qPrintable(caption->text()));
        QCOMPARE(caption->text().replace(QLatin1String("&&"), QLatin1String("&")),
                 QStringLiteral("Image & Measurement Scale (%)"));
        // 9 is just below the lowest accepted value, 10. The message must appear, and the dialog
        // must stay open for a correction.
        scale->setText(QStringLiteral("9"));
        QCOMPARE(pressOk(dialog, {true}),
                 QStringList {"Image & Measurement Scale : Please enter a value between 10 ~ 1,000 (%)."});
        QVERIFY(dialog.isVisible());
        // 1000 is the upper limit itself and is accepted. The one message left is the request to
        // restart.
        scale->setText(QStringLiteral("1000"));
        QCOMPARE(pressOk(dialog, {true}), QStringList {"Please restart Kalvora to apply the changes."});
        QCOMPARE(m_settings.getSharingSettingData()->getEnvironment()->getImageScale(), 1000);
    }

    void resetThenCancel()
    {
        // 30 differs from the default of 15 expected below, so the reset has a visible effect.
        m_settings.getSharingSettingData()->getEnvironment()->setNumberList(30);
        kalvora::CSettingData before(&m_client, m_settings);
        CSettingDialog dialog(&m_settings);
        CModalDriver driver;
        // Queued before the click, as the question blocks inside click().
        driver.expectMessage();
        child<QPushButton>(dialog, "btnSettingReset")->click();
        QCOMPARE(driver.messageTexts().value(0),
                 QStringLiteral("Are you sure you want to reset the settings?\nYou should restart the program after "
                                "you reset the settings."));
        // The reset works on the settings object at once, before the dialog is closed, and the
        // page shows the new value straight away. Cancel then only reports Rejected, so the saved
        // copy is assigned back at the end.
        QCOMPARE(m_settings.getSharingSettingData()->getEnvironment()->getNumberList(), 15);
        QCOMPARE(child<QComboBox>(dialog, "cmbSetPatientDisplayLimit")->currentText(), QStringLiteral("15"));
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        m_settings = before; // the caller drops the working copy
    }

    // The demo's shared file read and written back keeps every element.
    void sharingFileRoundTrip()
    {
        kalvora::CSettingData read(nullptr);
        QVERIFY(kalvora::readSettingDocument(m_sharingFile, &read));
        const QString written = ktest::environment().root() + QStringLiteral("/written.xml");
        // The last argument chooses the document: true writes the shared settings, false further
        // down the local ones.
        QVERIFY(kalvora::writeSettingDocument(written, &read, true));
        const QStringList served = elementsOf(bytesOf(m_sharingFile));
        // Makes sure that the file was really parsed. Two unreadable files would both give the
        // same marker entry and compare without a difference.
        QVERIFY(served.contains(QStringLiteral("/KalvoraSharingSetting/Environment/Font[]=Segoe UI")));
        QCOMPARE(changedElements(served, elementsOf(bytesOf(written))), QStringList());
        const QString local = ktest::CTestEnvironment::buildDir() + QStringLiteral("/defaultsettings/KalvoraLocalSetting.xml");
        QVERIFY(kalvora::readSettingDocument(local, &read));
        QVERIFY(kalvora::writeSettingDocument(written, &read, false));
        // The local file must come back byte for byte, which is stricter than the comparison by
        // elements used for the shared file above.
        QCOMPARE(bytesOf(written), bytesOf(local));
    }

    // The settings menu on the demo workstation (a font it lacks, an image box
    // holding "Captured"): every page visited, then what the row changes. The
    // shared file is written and sent only for a shared change, and then
    // differs from the practice's in that value alone.
    void menuWritesWhatChanged_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("changedShared");
        QTest::addColumn<bool>("localChanged");
        const QStringList restart {"Please restart Kalvora to apply the changes."};
        QTest::newRow("nothing changed") << QStringList() << true << QStringList() << QStringList() << false;
        const QStringList local {"btnSettingCategoryEnvironment", "rdoSetEnvironLocal"};
        const QStringList group {"btnSettingCategoryTools", "rdoSetToolsMeasurement"};
        // The setting location belongs to this workstation, so the local file changes but nothing
        // is sent.
        QTest::newRow("setting location") << local << true << restart << QStringList() << true;
        // The toolbar group is a shared value and can be changed only after Local has been chosen.
        // This row therefore changes the local file as well as the shared one.
        QTest::newRow("toolbar group")
            << local + group << true << restart
            << QStringList {"-/KalvoraSharingSetting/Tools/FavoriteToolbarGroup[]=View",
                            "+/KalvoraSharingSetting/Tools/FavoriteToolbarGroup[]=Measurement"}
            << true;
        // The same clicks as in the row before, but closed with Cancel: no message, no changed
        // file, nothing sent.
        QTest::newRow("cancelled") << local + group << false
                                   << QStringList() << QStringList() << false;
    }
    void menuWritesWhatChanged()
    {
        QFETCH(QStringList, clicks);
        QFETCH(bool, accept);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, changedShared);
        QFETCH(bool, localChanged);
        startAsTheDemo();
        // The practice's file names this font. The case of a font the workstation lacks exists
        // only if it is not installed here.
        QVERIFY(!QFontDatabase().families().contains(QStringLiteral("Segoe UI")));
        const QMap<QString, QByteArray> before = settingFiles();
        const QByteArray stored = bytesOf(serverSharingFile());

        CModalDriver driver;
        bool driven = false;
        // Collected in the handler and checked after the dialog has closed, because QVERIFY
        // returns without a value and cannot be used in a lambda that returns bool.
        QStringList missing;
        driver.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<CSettingDialog*>(widget);
            if (!dialog)
                return false;
            // Visits each page, as merely loading a page must not count as a change to its values.
            for (QPushButton* category : dialog->findChildren<QPushButton*>(QRegularExpression("^btnSettingCategory")))
                QTest::mouseClick(category, Qt::LeftButton);
            for (const QString& name : clicks) {
                auto* button = dialog->findChild<QAbstractButton*>(name);
                if (!button || !button->isEnabled() || !button->isVisible()) {
                    missing << name;
                    continue;
                }
                clickAsUser(button);
            }
            QAbstractButton* close = child<QDialogButtonBox>(*dialog, "buttonBox")
                                         ->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            // The press is queued and happens after this handler has returned. The driver is then
            // free to deal with a message box that the press opens.
            QTimer::singleShot(0, close, [close] { QTest::mouseClick(close, Qt::LeftButton); });
            driven = true;
            return true;
        });
        // Prepares for up to three boxes, more than a row expects, so that an unexpected one is
        // answered and recorded instead of blocking the run. Handlers left over are not an error.
        for (int i = 0; i < 3; ++i)
            driver.expectMessage();
        CSettingDialog::editSettings(nullptr);
        QVERIFY(driven);
        QCOMPARE(missing, QStringList());
        QCOMPARE(driver.messageTexts(), messages);

        const QMap<QString, QByteArray> after = settingFiles();
        // Checked apart from the contents, so that a file added to or removed from the folder is
        // noticed too.
        QCOMPARE(after.keys(), before.keys());
        QCOMPARE(after.value(QStringLiteral("KalvoraLocalSetting.xml")) != before.value(QStringLiteral("KalvoraLocalSetting.xml")),
                 localChanged);
        const QString sharing = QStringLiteral("KalvoraSharingSetting.xml");
        QCOMPARE(changedElements(elementsOf(before.value(sharing)), elementsOf(after.value(sharing))), changedShared);
        if (changedShared.isEmpty()) {
            // Without a shared change the file must be byte-equal. The comparison by elements
            // would miss a file that was rewritten with other spacing or order.
            QCOMPARE(after.value(sharing), before.value(sharing));
            QCOMPARE(writes(), QStringList());
            QCOMPARE(bytesOf(serverSharingFile()), stored);
        } else {
            // One upload and no other write. The server must then hold exactly the bytes of this
            // workstation's file.
            QCOMPARE(writes(), QStringList {"POST /api/v1/fs/sysfilesforupdate"});
            QCOMPARE(bytesOf(serverSharingFile()), after.value(sharing));
        }
        if (localChanged)
            QCOMPARE(m_settings.getLocalSettingData()->getSettingLocation(), QStringLiteral("Local"));
    }

    // Opened after another workstation stored the shared settings, the
    // dialog shows the server's values, not those read at start-up. A server
    // copy that cannot be read leaves the start-up values and says so.
    void openingShowsTheServersValues_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("stored by another workstation") << true;
        QTest::newRow("server's copy unreadable") << false;
    }
    void openingShowsTheServersValues()
    {
        QFETCH(bool, readable);
        startAsTheDemo();
        const int atStart = m_settings.getSharingSettingData()->getEnvironment()->getNumberList();
        // Picks a value that surely differs from the one at start: 25 if that was 20, otherwise
        // 20.
        const int other = atStart == 20 ? 25 : 20;
        if (readable) {
            // The other workstation is played by a second settings object. It reads the server's
            // file, changes one value and uploads the result, while m_settings keeps what it read
            // at its start.
            kalvora::CSettingData theirs(nullptr);
            QVERIFY(kalvora::readSettingFileTo(serverSharingFile(), &theirs));
            theirs.getSharingSettingData()->getEnvironment()->setNumberList(other);
            // Written to a folder of its own, so that the file keeps its real name without
            // touching this workstation's copy.
            const QString written = ktest::environment().root() + QStringLiteral("/other/KalvoraSharingSetting.xml");
            QVERIFY(QDir().mkpath(QFileInfo(written).path()));
            QVERIFY(kalvora::writeSettingDocument(written, &theirs, true));
            QCOMPARE(kalvora::CFileTransferHelper::overwriteSystemFileOnServer(
                         &m_client, 11, QStringLiteral("KalvoraSharingSetting.xml"), written),
                     0);
        } else {
            QFile file(serverSharingFile());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // A document that breaks off with open tags is present but cannot be parsed, which is
            // a different case from a missing file.
            QVERIFY(file.write("<KalvoraSharingSetting><Environment>") > 0);
        }
        // Drops the upload made above on behalf of the other workstation, so that writes() tells
        // only what opening the dialog does.
        QFile::remove(m_requestLog);
        CModalDriver driver;
        QString shown;
        bool told = false;
        QString words;
        driver.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<CSettingDialog*>(widget);
            if (!dialog)
                return false;
            // The values are read inside the handler, as the dialog exists only while
            // editSettings() is running.
            if (auto* limit = dialog->findChild<QComboBox*>(QStringLiteral("cmbSetPatientDisplayLimit")))
                shown = limit->currentText();
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lblSharingSettingsUnread"))) {
                // isVisibleTo() tells whether the label would show in the dialog, whatever the
                // state of the dialog itself at this moment.
                told = label->isVisibleTo(dialog);
                words = label->text();
            }
            QAbstractButton* cancel = child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Cancel);
            QTimer::singleShot(0, cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
            return true;
        });
        CSettingDialog::editSettings(nullptr);
        QCOMPARE(shown, QString::number(readable ? other : atStart));
        QCOMPARE(told, !readable);
        // The label holds its text in both rows. Only its visibility, checked just before, tells
        // the user about an unreadable copy.
        QVERIFY2(words.contains(QLatin1String("could not be read from the server")), qPrintable(words));
        QCOMPARE(writes(), QStringList());
    }

    // Passwords typed on the Service and E-mail pages, Test never pressed,
    // then OK: stored, enciphered with the clinic's key. Without the key they
    // cannot be enciphered: the server's and this computer's files keep the
    // passwords they held, byte for byte, and the user is told why.
    void typedPasswordsAreStored_data()
    {
        QTest::addColumn<bool>("keyHeld");
        QTest::newRow("clinic key held") << true;
        QTest::newRow("clinic key not held") << false;
    }
    void typedPasswordsAreStored()
    {
        QFETCH(bool, keyHeld);
        const quint64 key = 0x0c11a1c0ffeeu;
        kalvora::CCipherKeyStore::setClinicValueKey(keyHeld ? key : 0);
        // The key is set through a static call and would outlast this row. The guard takes it back
        // on every way out, including the early return of the row without a key and a failed
        // check.
        auto forget = qScopeGuard([] { kalvora::CCipherKeyStore::setClinicValueKey(0); });
        startAsTheDemo();
        const QByteArray stored = bytesOf(serverSharingFile());
        // Keeps the entries of elements named Password that have no attributes, under whichever
        // parent they stand, so one list covers the account's password and the mail password.
        const auto passwordsIn = [](const QByteArray& xml) {
            return elementsOf(xml).filter(QRegularExpression(QStringLiteral("/Password\\[\\]=")));
        };
        CModalDriver driver;
        bool driven = false;
        QStringList failed;
        driver.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<CSettingDialog*>(widget);
            if (!dialog)
                return false;
            // The fields are disabled while the settings are kept on the server, and a disabled
            // field would be reported as failed below.
            clickAsUser(child<QRadioButton>(*dialog, "rdoSetEnvironLocal"));
            for (const auto& [name, text] : {std::pair {"edtSetNimbrelID", "cloud@clinic.example"},
                                             std::pair {"edtSetNimbrelPassword", "s3cret"},
                                             std::pair {"edtSetEmailPassword", "m4il"}}) {
                auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
                if (!edit || !edit->isEnabled()) {
                    failed << QLatin1String(name);
                    continue;
                }
                // Typed only: no Return, the focus never leaves.
                edit->clear();
                QTest::keyClicks(edit, QLatin1String(text));
            }
            QAbstractButton* ok = child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok);
            // click() leaves the focus in the field typed last. A real mouse press could move it
            // to the button, and the field would then report that editing has finished, which is
            // the very step this test does without.
            QTimer::singleShot(0, ok, [ok] { ok->click(); });
            driven = true;
            return true;
        });
        for (int i = 0; i < 3; ++i)
            driver.expectMessage();
        CSettingDialog::editSettings(nullptr);
        QVERIFY(driven);
        QCOMPARE(failed, QStringList());
        const QStringList told = driver.messageTexts();
        const QByteArray server = bytesOf(serverSharingFile());
        const QByteArray local = bytesOf(kalvora::settingFilePath(QStringLiteral("KalvoraSharingSetting.xml")));
        if (!keyHeld) {
            // Both passwords have to be named in one message, not in one message each.
            const QStringList notStored = told.filter(QStringLiteral("was not stored: this computer does not hold the clinic's key"));
            QVERIFY2(notStored.size() == 1 && notStored.first().contains(QLatin1String("e-mail password"))
                         && notStored.first().contains(QLatin1String("cloud tracing account's password")),
                     qPrintable(told.join('|')));
            // Only the password entries are compared. The account's ID was typed in the same pass
            // and needs no key, so this check says nothing about it.
            QCOMPARE(passwordsIn(server), passwordsIn(stored));
            QCOMPARE(passwordsIn(local), passwordsIn(stored));
            return;
        }
        QVERIFY2(told.filter(QStringLiteral("not stored")).isEmpty(), qPrintable(told.join('|')));
        // The server and this workstation must hold the same bytes, so reading one of them back
        // below speaks for both.
        QCOMPARE(server, local);
        kalvora::CSettingData reread(nullptr);
        QVERIFY(kalvora::readSettingFileTo(kalvora::settingFilePath(QStringLiteral("KalvoraSharingSetting.xml")), &reread));
        // Read through the program's own reader, the values come back as typed. The last check
        // looks for the typed passwords in the raw bytes and must not find them, so together they
        // show that the file holds an enciphered form.
        QCOMPARE(reread.getSharingSettingData()->getService()->getNIMBRELId(), QStringLiteral("cloud@clinic.example"));
        QCOMPARE(reread.getSharingSettingData()->getService()->getNIMBRELPassword(), QStringLiteral("s3cret"));
        QCOMPARE(reread.getSharingSettingData()->getEnvironment()->getEmailPassword(), QStringLiteral("m4il"));
        QVERIFY(!server.contains("s3cret") && !server.contains("m4il"));
    }

    // The server's copy of the shared settings truncated, random or empty:
    // a start-up read says it could not be read (not that there is none), and
    // a Settings OK is refused naming the broken file; the server's file and
    // this workstation's files stay as they were.
    void unreadableServerCopyIsNamed_data()
    {
        QTest::addColumn<QByteArray>("broken");
        QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?>\n<KalvoraSharingSetting><Environment><Ra");
        QTest::newRow("random") << QByteArray("\x8f\x02\xd1 not a document \x7f\x00\x13", 24);
        QTest::newRow("empty") << QByteArray();
    }
    void unreadableServerCopyIsNamed()
    {
        QFETCH(QByteArray, broken);
        startAsTheDemo();
        {
            // The inner block closes the file, so the broken content is completely written before
            // the server is asked for it.
            QFile file(serverSharingFile());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(broken), qint64(broken.size()));
        }
        const QMap<QString, QByteArray> before = settingFiles();
        // Unreadable has its own result, apart from "none". Taking a broken copy for a missing one
        // would allow it to be replaced with this workstation's settings.
        QCOMPARE(kalvora::takeSharingSettingsFromServer(), kalvora::EServerSharing::eUnreadable);
        QCOMPARE(settingFiles(), before);

        CModalDriver driver;
        QStringList texts;
        int shown = 0;
        // Three handlers follow the expected course: the dialog is changed and confirmed, the
        // refusal is acknowledged, and the dialog is then cancelled. Each one accepts only its own
        // kind of window.
        driver.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<CSettingDialog*>(widget);
            if (!dialog)
                return false;
            ++shown;
            for (QPushButton* category : dialog->findChildren<QPushButton*>(QRegularExpression("^btnSettingCategory")))
                QTest::mouseClick(category, Qt::LeftButton);
            // The order matters: Local on the Environment page unlocks the shared controls before
            // the toolbar group on the Tools page is clicked.
            for (const char* name : {"btnSettingCategoryEnvironment", "rdoSetEnvironLocal", "btnSettingCategoryTools",
                                     "rdoSetToolsMeasurement"})
                clickAsUser(child<QAbstractButton>(*dialog, name));
            QAbstractButton* ok = child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok);
            QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
            return true;
        });
        driver.expect([&](QWidget* widget) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
            if (!box)
                return false;
            texts << box->textLabel()->text();
            box->accept();
            return true;
        });
        // The refused OK does not end editing, so the dialog has to be closed by Cancel before
        // editSettings() can return.
        driver.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<CSettingDialog*>(widget);
            if (!dialog)
                return false;
            QAbstractButton* cancel = child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Cancel);
            QTimer::singleShot(0, cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
            return true;
        });
        CSettingDialog::editSettings(nullptr);
        QCOMPARE(shown, 1);
        QCOMPARE(texts, QStringList {QStringLiteral("Failed to save the settings.\nThe server's copy of the clinic's "
                                                    "shared settings (KalvoraSharingSetting.xml) could not be read.")});
        // The broken bytes have to stay exactly as they are. The refusal must not repair or
        // replace the clinic's file.
        QCOMPARE(bytesOf(serverSharingFile()), broken);
        QCOMPARE(settingFiles(), before);
    }

    // The real stand-in answers the list of setting files, or the sharing
    // file itself, so that it cannot be read. A start-up read never takes
    // that for the server's "none", and a change stored then sends nothing:
    // not as a new file, not merged onto the copy; the server's file stays
    // byte-equal.
    void unreadableServerReplyWritesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        const QString list = QStringLiteral("/api/v1/fs/sysfilesbytype/type/SET$");
        const QString file = QStringLiteral("/type/SET/path/KalvoraSharingSetting\\.xml/");
        QTest::newRow("file list empty body") << "empty-body" << list;
        QTest::newRow("file list empty object") << "empty-object" << list;
        QTest::newRow("file list wrong types") << "wrong-types" << list;
        QTest::newRow("file list nulls") << "nulls" << list;
        QTest::newRow("sharing file emptied") << "nulls" << file;
        QTest::newRow("sharing file nested deep") << "deep-nesting" << file;
    }
    void unreadableServerReplyWritesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        startAsTheDemo();
        const QTemporaryDir clinic(ktest::environment().root() + QStringLiteral("/hostile-XXXXXX"));
        QVERIFY(clinic.isValid());
        const QString requests = clinic.filePath(QStringLiteral("requests.jsonl"));
        ktest::CImagingServerStandin hostile;
        QVERIFY2(hostile.start(clinic.filePath(QStringLiteral("server")),
                               {QStringLiteral("--request-log"), requests, QStringLiteral("--hostile-reply"), kind,
                                QStringLiteral("GET"), path}),
                 qPrintable(hostile.errorText()));
        // The settings and the common store hold the address of m_client, so changing its URL and
        // token redirects the program's requests without replacing any pointer.
        m_client.setBaseUrl(hostile.baseUrl());
        m_client.setBearerToken(hostile.requestUserToken());
        // Later tests use the same client, so it is turned back to m_server on every way out, with
        // a new token from there.
        const auto restore = qScopeGuard([this] {
            m_client.setBaseUrl(m_server.baseUrl());
            m_client.setBearerToken(m_server.requestUserToken());
        });
        const QString onServer = clinic.filePath(QStringLiteral("server/files/SET/KalvoraSharingSetting.xml"));
        const QByteArray stored = bytesOf(onServer);
        QVERIFY(!stored.isEmpty());

        // Any result but "none" will do here, as the kinds of broken reply may be reported
        // differently. "None" would mean that the server has no file and that a new one may be
        // created.
        QVERIFY(kalvora::takeSharingSettingsFromServer() != kalvora::EServerSharing::eNone);
        kalvora::CSharingSettingData::CEnvironment* environment = m_settings.getSharingSettingData()->getEnvironment();
        // Chooses a race other than the present one, so that there is always a change to store.
        environment->setRace(environment->getRace() == QLatin1String("African") ? QStringLiteral("Asian")
                                                                                 : QStringLiteral("African"));
        const QMap<QString, QByteArray> before = settingFiles();
        // A result other than 0 is a failure. The checks after it show that the attempt left the
        // server's file and this workstation's folder as they were.
        QVERIFY(kalvora::storeSharingSettings(&m_settings) != 0);
        QCOMPARE(bytesOf(onServer), stored);
        QCOMPARE(settingFiles(), before);
        QStringList writes;
        for (const QJsonObject& request : ktest::readJsonLines(requests)) {
            const QString method = request.value(QStringLiteral("method")).toString();
            const QString at = request.value(QStringLiteral("path")).toString();
            if (method != QLatin1String("GET") && !at.startsWith(QLatin1String("/oauth")))
                writes << method + QLatin1Char(' ') + at;
        }
        QCOMPARE(writes, QStringList());
    }

    // A shared change the server refuses (an account without the right to
    // change shared data): one message, the dialog stays open, and after
    // Cancel the files, the server and the settings in force hold what they held.
    void refusedUploadIsOneMessage()
    {
        startAsTheDemo();
        // The change of account comes after startAsTheDemo(), because restoring the server's file
        // is itself an upload and needs an account that may write.
        m_client.setBearerToken(m_server.requestUserToken(m_server.viewerUser(), m_server.password()));
        auto restore = qScopeGuard([this] { m_client.setBearerToken(m_server.requestUserToken()); });
        const QMap<QString, QByteArray> before = settingFiles();
        const QByteArray stored = bytesOf(serverSharingFile());
        // The value in memory is kept as well, as a refused store must also leave the settings in
        // force unchanged, not only the files.
        const auto group = m_settings.getSharingSettingData()->getTools()->getFavoriteToolbarGroup();

        CModalDriver driver;
        QStringList texts;
        int shown = 0;
        // One handler serves every window, in whatever order they come. It acknowledges a message
        // box, changes and confirms the dialog the first time, and cancels it from the second time
        // on.
        const auto answer = [&](QWidget* widget) {
            if (auto* box = qobject_cast<CUIFXMessageDialog*>(widget)) {
                texts << box->textLabel()->text();
                box->accept();
                return true;
            }
            auto* dialog = qobject_cast<CSettingDialog*>(widget);
            if (!dialog)
                return false;
            QDialogButtonBox::StandardButton close = QDialogButtonBox::Cancel;
            if (++shown == 1) {
                for (QPushButton* category : dialog->findChildren<QPushButton*>(QRegularExpression("^btnSettingCategory")))
                    QTest::mouseClick(category, Qt::LeftButton);
                for (const char* name : {"btnSettingCategoryEnvironment", "rdoSetEnvironLocal", "btnSettingCategoryTools",
                                         "rdoSetToolsMeasurement"})
                    clickAsUser(child<QAbstractButton>(*dialog, name));
                close = QDialogButtonBox::Ok;
            }
            QAbstractButton* button = child<QDialogButtonBox>(*dialog, "buttonBox")->button(close);
            QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
            return true;
        };
        // The expected course needs three calls: dialog, message, dialog. The fourth takes one
        // more window, so that a second message ends up in the texts and fails the comparison
        // instead of blocking.
        for (int i = 0; i < 4; ++i)
            driver.expect(answer);
        const int result = CSettingDialog::editSettings(nullptr);
        QCOMPARE(texts, QStringList {"Failed to save the settings."});
        QCOMPARE(shown, 2);
        QCOMPARE(result, int(QDialog::Rejected));
        // The upload was tried once and refused. It must not be repeated when the dialog is
        // cancelled.
        QCOMPARE(writes(), QStringList {"POST /api/v1/fs/sysfilesforupdate"});
        QCOMPARE(bytesOf(serverSharingFile()), stored);
        QCOMPARE(settingFiles(), before);
        QCOMPARE(m_settings.getSharingSettingData()->getTools()->getFavoriteToolbarGroup(), group);
        QCOMPARE(m_settings.getLocalSettingData()->getSettingLocation(), QStringLiteral("Server"));
    }

    // Two workstations read the practice's shared settings. The other one
    // changes them in the Settings dialog (Local, race African, names first
    // name first, OK); then this one stores a change of its own: in the
    // Settings dialog, as the chart options are stored when the chart
    // window closes, or as the cloud-tracing account is kept. The server
    // keeps both. Only a value both changed is asked about, the question
    // says what "Replace with Mine" keeps, and the answer decides that value
    // alone. While this workstation keeps its settings locally, only the
    // Settings dialog sends them.
    void twoWorkstationsKeepBothChanges_data()
    {
        QTest::addColumn<QString>("writer");   // "dialog", "chart options" or "account"
        QTest::addColumn<QString>("location"); // this workstation's setting location
        QTest::addColumn<QString>("race");     // this one's race, "" unchanged
        QTest::addColumn<QString>("answer");   // to the question, "" when none is asked
        QTest::addColumn<QString>("storedRace");
        QTest::addColumn<bool>("ownStored");   // this one's other change on the server
        QTest::newRow("chart option") << "chart options" << "Server" << "" << "" << "African" << true;
        QTest::newRow("account") << "account" << "Server" << "" << "" << "African" << true;
        QTest::newRow("chart option, kept locally") << "chart options" << "Local" << "" << "" << "African" << false;
        QTest::newRow("account, kept locally") << "account" << "Local" << "" << "" << "African" << false;
        // Both workstations chose the same race. Equal changes do not clash, so no question is
        // expected.
        QTest::newRow("chart option and the same race") << "chart options" << "Server" << "African" << ""
                                                        << "African" << true;
        QTest::newRow("chart option and another race, mine")
            << "chart options" << "Server" << "Caucasian" << "Replace with Mine" << "Caucasian" << true;
        QTest::newRow("chart option and another race, theirs")
            << "chart options" << "Server" << "Caucasian" << "Keep the Other Settings" << "African" << true;
        // The dialog opens on the server's current values (the other's
        // race shown): the user's change is made on them, so nothing clashes.
        QTest::newRow("dialog opened after the other's store, another race")
            << "dialog" << "Server" << "Caucasian" << "" << "Caucasian" << false;
        // "ownStored" is false in the dialog rows because they change neither the chart option nor
        // the account. Their own change is the race, which "storedRace" covers.
        QTest::newRow("dialog opened after the other's store, the same race")
            << "dialog" << "Server" << "African" << "" << "African" << false;
    }
    void twoWorkstationsKeepBothChanges()
    {
        QFETCH(QString, writer);
        QFETCH(QString, location);
        QFETCH(QString, race);
        QFETCH(QString, answer);
        QFETCH(QString, storedRace);
        QFETCH(bool, ownStored);
        // This workstation starts as the demo does: the server's copy taken.
        startAsTheDemo();
        // Checks the starting values first. Each value that one of the workstations changes must
        // begin as something else, or a lost change could not be told from a stored one.
        const kalvora::CSharingSettingData read = sharingOf(serverSharingFile());
        QCOMPARE(read.getEnvironment()->getRace(), QStringLiteral("Asian"));
        QVERIFY(read.getEnvironment()->getPatientNameOption() != kalvora::eFirstNameLastName);
        QVERIFY(read.getAnalysis()->getAnalysisChartImageShowXray());
        const QString account = QStringLiteral("kept@clinic.test");
        QVERIFY(read.getService()->getNIMBRELId() != account);

        // The other workstation, with the copy it took at its own start.
        kalvora::CSettingData other(&m_client);
        // Both workstations live in one process. Whichever settings object is in the common store
        // is the one the program works with, so exchanging the pointer changes workstations.
        kalvora::CCommonstore::getInstance().setSettingData(&other);
        // Covers an early return, after which the store would still point to the local object. In
        // the normal course the pointer is put back further down, before this workstation's turn.
        auto back = qScopeGuard([this] { kalvora::CCommonstore::getInstance().setSettingData(&m_settings); });
        QVERIFY(kalvora::loadSharingSettingsFromServer());
        {
            CModalDriver driver;
            // Starts as a failure text that the handler overwrites, so a dialog that never opened
            // is reported instead of passing unnoticed.
            QString failed = QStringLiteral("the settings dialog did not open");
            driver.expect([&failed](QWidget* widget) {
                auto* dialog = qobject_cast<CSettingDialog*>(widget);
                if (!dialog)
                    return false;
                failed = chooseShared(dialog, "wdgSettingTabEnvironment", "cmbSetEnvironRace", QStringLiteral("African"));
                if (failed.isEmpty())
                    failed = chooseShared(dialog, "wdgSettingTabPatient", "cmbSetPatientNameType",
                                          QStringLiteral("FirstName LastName"));
                QAbstractButton* ok = child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok);
                QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
                return true;
            });
            driver.expectMessage();
            QCOMPARE(CSettingDialog::editSettings(nullptr), int(QDialog::Accepted));
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
            QCOMPARE(driver.messageTexts(), QStringList {"Please restart Kalvora to apply the changes."});
        }
        // Confirms that both of the other's changes have reached the server, before this
        // workstation, which still holds the older copy, stores its own.
        const kalvora::CSharingSettingData theirs = sharingOf(serverSharingFile());
        QCOMPARE(theirs.getEnvironment()->getRace(), QStringLiteral("African"));
        QCOMPARE(theirs.getEnvironment()->getPatientNameOption(), kalvora::eFirstNameLastName);
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);

        // This workstation's change, made on the copy it read.
        QFile::remove(m_requestLog);
        // Decides whether publishSharingSettings() sends anything: with Local the change stays on
        // this workstation.
        m_settings.getLocalSettingData()->setSettingLocation(location);
        CModalDriver driver;
        QStringList asked;
        if (writer == QLatin1String("dialog")) {
            QString failed = QStringLiteral("the settings dialog did not open");
            driver.expect([&failed, &race](QWidget* widget) {
                auto* dialog = qobject_cast<CSettingDialog*>(widget);
                if (!dialog)
                    return false;
                failed = chooseShared(dialog, "wdgSettingTabEnvironment", "cmbSetEnvironRace", race);
                QAbstractButton* ok = child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok);
                QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
                return true;
            });
            // The question is queued before the restart message because it comes while the
            // settings are being stored, and handlers wait in the order they were added.
            if (!answer.isEmpty())
                driver.expectAnswer(answer, &asked);
            driver.expectMessage();
            QCOMPARE(CSettingDialog::editSettings(nullptr), int(QDialog::Accepted));
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
        } else {
            kalvora::CSharingSettingData* sharing = m_settings.getSharingSettingData();
            if (!race.isEmpty())
                sharing->getEnvironment()->setRace(race);
            // Values are set directly on the copy read at start, without a dialog. The copy does
            // not contain the other's changes, so storing must merge them and not simply replace
            // the server's file.
            if (writer == QLatin1String("account"))
                sharing->getService()->setNIMBRELId(account);
            else
                sharing->getAnalysis()->setAnalysisChartImageShowXray(false);
            if (!answer.isEmpty())
                driver.expectAnswer(answer, &asked);
            // Expected to succeed with the location Local too, although nothing is sent then.
            QVERIFY(kalvora::publishSharingSettings());
        }
        // No handler may be left over, as that would mean a question or a message that was
        // expected did not come.
        QVERIFY(!driver.pending());
        // The expected text is taken from the guard itself, so rewording the question does not
        // break this line. The part that tells the user what stays is checked separately below.
        QCOMPARE(asked, answer.isEmpty() ? QStringList()
                                         : QStringList {kalvora::CServerCopyGuard::question(
                                               kalvora::CServerCopyGuard::eSharedSettings, {})});
        if (!asked.isEmpty())
            QVERIFY(asked.first().contains(QLatin1String("every other value the other workstation stored stays")));

        const kalvora::CSharingSettingData stored = sharingOf(serverSharingFile());
        // The dialog sends its shared changes whatever the location is. The other two writers send
        // only while the location is Server.
        const bool sent = location == QLatin1String("Server") || writer == QLatin1String("dialog");
        // With "theirs" as the answer the race stays African, yet the chart option is still stored
        // as false: the answer decides the clashing value and nothing else. When nothing was sent,
        // the other's race is simply still there.
        QCOMPARE(stored.getEnvironment()->getRace(), sent ? storedRace : QStringLiteral("African"));
        QCOMPARE(stored.getEnvironment()->getPatientNameOption(), kalvora::eFirstNameLastName);
        // The flag was true at the start, so false on the server proves that this workstation's
        // own change was stored there.
        QCOMPARE(stored.getAnalysis()->getAnalysisChartImageShowXray(), !(ownStored && writer == QLatin1String("chart options")));
        QCOMPARE(stored.getService()->getNIMBRELId() == account, ownStored && writer == QLatin1String("account"));
        if (!sent)
            QCOMPARE(writes(), QStringList());
        // This workstation holds what it stored, with the other's change where it is on the server.
        const kalvora::CSharingSettingData here = m_settings.refSharingSettingData();
        // Compared only after a store. With the settings kept locally, this workstation rightly
        // differs from the server.
        if (sent)
            QVERIFY(here == stored);
        // The file in this workstation's folder must match the settings in memory in each row,
        // whether or not they were sent.
        QVERIFY(sharingOf(kalvora::settingFilePath(QStringLiteral("KalvoraSharingSetting.xml"))) == here);
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestSettingDialog, QApplication)
#include "test_settingdialog.moc"
