// The practice settings page: its time lists and order rules, when it may be
// edited, and the clinic data it reads, creates and writes on the imaging
// server stand-in (and never creates or writes after a failed read).
#include "settings/csettingpagepractice.h"

#include "ctestenvironment.h"
#include "cimagingserverstandin.h"
#include "crecordinghttpserver.h"
#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "modaldriver.h"
#include "settings/csettingdata.h"
#include "practice/cpracticeshelper.h"
#include "chttpclient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

using kalvora::CPracticesHelper;

namespace {

// Writes the address from which the page judges whether it may be edited. The write must come
// before the page is built. QCOMPARE returns from this helper when it fails, while the calling
// test carries on, already marked as failed.
void writeServerAddress(const QString& address, int port)
{
    SServerConf conf;
    conf.strIPAddress = address;
    conf.nSearchPort = 10000;
    conf.nPort = port;
    conf.nProtocol = 0;
    QCOMPARE(kalvora::writeWebServerConfig(conf), 0);
}

// Takes a QString because some names are put together in loops, such as "cmbSet%1Start" with
// "Monday". A missing widget gives a warning and null.
template <typename T>
T* child(QWidget& page, const QString& name)
{
    T* widget = page.findChild<T*>(name);
    if (!widget)
        qWarning("no %s", qPrintable(name));
    return widget;
}

// Requests the stand-in logged, as "METHOD path" lines.
QStringList loggedWrites(const QString& logFile)
{
    QStringList writes;
    QFile file(logFile);
    // A log that cannot be opened counts as no writes, so the caller's comparison reports the
    // difference.
    if (!file.open(QIODevice::ReadOnly))
        return writes;
    // Each line of the log is one JSON object. The empty piece behind the last line break parses
    // to an empty object, has no method and drops out below.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const QString method = o.value(QStringLiteral("method")).toString();
        const QString path = o.value(QStringLiteral("path")).toString();
        // Reads are left out on purpose of the count: the tests care about what was changed on the
        // server, so PUT and POST below /api/ are kept.
        if ((method == QLatin1String("PUT") || method == QLatin1String("POST")) && path.startsWith(QLatin1String("/api/")))
            writes << method + QLatin1Char(' ') + o.value(QStringLiteral("path")).toString();
    }
    return writes;
}

} // namespace

class TestSettingPagePractice : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_settings.getLocalSettingData()->setSettingLocation(QStringLiteral("Local"));
        kalvora::CCommonstore::getInstance().setAppDataLocation(ktest::environment().root());
    }
    // Each test gives the store a client that lives in the test function. This runs after every
    // test, also after one that failed half way, so the next one does not start with a pointer to
    // a destroyed client.
    void cleanup() { kalvora::CCommonstore::getInstance().setHttpClient(nullptr); }

    void timeLabels()
    {
        const QStringList h24 = CSettingPagePractice::timeLabels24();
        const QStringList h12 = CSettingPagePractice::timeLabels12();
        // Forty-eight half hours and one closing entry, 23:59. Elsewhere the index divided by two
        // is the hour: 18 is 09:00 and 26 is 13:00, or "PM 01:00".
        QCOMPARE(h24.size(), 49);
        QCOMPARE(h12.size(), 49);
        const QList<QPair<int, QPair<QString, QString>>> rows = {
            {0, {"00:00", "AM 00:00"}},  {1, {"00:30", "AM 00:30"}},  {18, {"09:00", "AM 09:00"}},
            {23, {"11:30", "AM 11:30"}}, {24, {"12:00", "PM 12:00"}}, {26, {"13:00", "PM 01:00"}},
            {36, {"18:00", "PM 06:00"}}, {47, {"23:30", "PM 11:30"}}, {48, {"23:59", "PM 11:59"}}};
        for (const auto& row : rows) {
            QCOMPARE(h24.at(row.first), row.second.first);
            QCOMPARE(h12.at(row.first), row.second.second);
        }
    }

    // A stand-in without clinic data: each record is created once with its
    // defaults, and the page shows them; unchanged, OK sends nothing more.
    void createsMissingRecords()
    {
        ktest::CImagingServerStandin server;
        // The log has its own name because each test counts the writes of its own server.
        const QString log = ktest::environment().root() + QStringLiteral("/requests-empty.log");
        QVERIFY2(server.start(ktest::environment().root() + QStringLiteral("/empty"),
                              {QStringLiteral("--no-practice"), QStringLiteral("--request-log"), log}),
                 qPrintable(server.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(server.baseUrl());
        client.setBearerToken(server.requestUserToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        // The page may be edited when the configured address fits the server in use, so the
        // address is written before the page is built. writesOnlyChanges() shows what happens with
        // another one.
        writeServerAddress(QStringLiteral("127.0.0.1"), server.port());

        // The constructor does the reading and creates what is missing, so the log can be checked
        // right after this line.
        CSettingPagePractice page(&m_settings);
        QVERIFY(page.isEditable());
        QCOMPARE(loggedWrites(log), (QStringList{QStringLiteral("PUT /api/v1/zezedor/practices"),
                                                 QStringLiteral("PUT /api/v1/zezedor/practicehours"),
                                                 QStringLiteral("PUT /api/v1/zezedor/practicechairs")}));
        QVERIFY(child<QRadioButton>(page, "rdoSetCalendar12H")->isChecked());
        QVERIFY(!child<QCheckBox>(page, "chkSetCalendarSunday")->isChecked());
        for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}) {
            QVERIFY(child<QCheckBox>(page, QStringLiteral("chkSetCalendar") + QLatin1String(day))->isChecked());
            QCOMPARE(child<QComboBox>(page, QStringLiteral("cmbSet%1Start").arg(QLatin1String(day)))->currentText(),
                     QStringLiteral("AM 09:00"));
            QCOMPARE(child<QComboBox>(page, QStringLiteral("cmbSet%1End").arg(QLatin1String(day)))->currentText(),
                     QStringLiteral("PM 06:00"));
        }
        QCOMPARE(child<QComboBox>(page, "cmbSetNumberOfChair")->currentText(), QStringLiteral("1"));
        QCOMPARE(child<QLineEdit>(page, "edtSetChairNumber_1")->text(), QStringLiteral("Chair Name 1"));
        // With one chair, the second name box exists but is greyed.
        QVERIFY(!child<QLineEdit>(page, "edtSetChairNumber_2")->isEnabled());

        // The page has to take the records it has just created as its starting point; otherwise
        // this save would send them again and the count would go beyond three.
        QVERIFY(page.savePracticeData());
        QCOMPARE(loggedWrites(log).size(), 3);

        // The clock switch keeps the chosen times, only their labels change.
        child<QRadioButton>(page, "rdoSetCalendar24H")->setChecked(true);
        QCOMPARE(child<QComboBox>(page, "cmbSetMondayStart")->currentText(), QStringLiteral("09:00"));
        QCOMPARE(child<QComboBox>(page, "cmbSetMondayEnd")->currentText(), QStringLiteral("18:00"));
        child<QRadioButton>(page, "rdoSetCalendar12H")->setChecked(true);
        QCOMPARE(child<QComboBox>(page, "cmbSetMondayEnd")->currentText(), QStringLiteral("PM 06:00"));

        // Equal start and end is a wrong order, corrected with a warning.
        CModalDriver driver;
        driver.expectMessage();
        // Entry 18 is 09:00, which is also Monday's start. The page moves the end to entry 19,
        // 09:30, the first time that lies after the start.
        child<QComboBox>(page, "cmbSetMondayEnd")->setCurrentIndex(18);
        QTRY_COMPARE(driver.messages().size(), 1);
        QCOMPARE(driver.messages().first().text, QStringLiteral("End time cannot be earlier than Start time."));
        QCOMPARE(child<QComboBox>(page, "cmbSetMondayEnd")->currentIndex(), 19);
        driver.expectMessage();
        // The same rule from the other side: the end now stands at 19, so a start of 19 is put
        // back to 18.
        child<QComboBox>(page, "cmbSetMondayStart")->setCurrentIndex(19);
        QTRY_COMPARE(driver.messages().size(), 2);
        QCOMPARE(driver.messages().last().text, QStringLiteral("Start time cannot be greater than End time."));
        QCOMPARE(child<QComboBox>(page, "cmbSetMondayStart")->currentIndex(), 18);

        // Three chairs: boxes 2 and 3 get their default names, the others stay off.
        child<QComboBox>(page, "cmbSetNumberOfChair")->setCurrentIndex(2);
        QCOMPARE(child<QLineEdit>(page, "edtSetChairNumber_3")->text(), QStringLiteral("Chair Name 3"));
        QVERIFY(!child<QLineEdit>(page, "edtSetChairNumber_4")->isEnabled());
        // Chairs and hours have both changed and go out as two requests, which takes the count
        // from three to five. The clinic record is unchanged and is not sent.
        QVERIFY(page.savePracticeData());
        QVector<kpquellarclient::zezedor::SPracticeChair> chairs;
        QCOMPARE(CPracticesHelper::getPracticeChairs(&client, &chairs), 0);
        QCOMPARE(chairs.size(), 3);
        QCOMPARE(loggedWrites(log).size(), 5); // the chairs and the hours with Monday's new end

        // Typed text beyond 128 characters is cut back.
        auto* logoText = child<QPlainTextEdit>(page, "edtSetClinicLogoText");
        logoText->setFocus();
        // The text is typed key by key, as a user would enter it. Of the 130 characters, the last
        // two must be dropped.
        QTest::keyClicks(logoText, QString(130, QLatin1Char('x')));
        QCOMPARE(logoText->toPlainText().size(), 128);
    }

    // Changed fields replace only themselves; the address parts stay while the address text does.
    void writesOnlyChanges()
    {
        ktest::CImagingServerStandin server;
        const QString log = ktest::environment().root() + QStringLiteral("/requests-demo.log");
        QVERIFY(server.start(ktest::environment().root() + QStringLiteral("/demo"), {QStringLiteral("--request-log"), log}));
        kprestclient::CHttpClient client;
        client.setBaseUrl(server.baseUrl());
        client.setBearerToken(server.requestUserToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        writeServerAddress(QStringLiteral("127.0.0.1"), server.port());
        kpquellarclient::zezedor::SPracticeInfo practice;
        // The demo record is read first and then changed in a few fields, so the rest of what is
        // put back is what the server already held.
        QCOMPARE(CPracticesHelper::getPractices(&client, &practice), 0);
        practice.address = QStringLiteral("1 Main Street");
        // An empty part must leave no gap: street, country and zip code are joined by single
        // spaces, without a second one where the state would stand.
        practice.state.clear();
        practice.country = QStringLiteral("Norway");
        practice.zipCode = QStringLiteral("0150");
        practice.clockType = 1;
        QCOMPARE(CPracticesHelper::putPractices(&client, practice), 0);
        // The record written by the test itself is in the log too, so later counts are compared
        // with this number and not with zero.
        const int before = loggedWrites(log).size();

        {
            // Each page lives in its own block and is gone before the next is built, so the next
            // one reads the server's state afresh.
            CSettingPagePractice page(&m_settings);
            QCOMPARE(child<QTextEdit>(page, "EdtSetClinicAddress")->toPlainText(),
                     QStringLiteral("1 Main Street Norway 0150"));
            QVERIFY(page.savePracticeData());
            QCOMPARE(loggedWrites(log).size(), before);
        }
        {
            CSettingPagePractice page(&m_settings);
            child<QLineEdit>(page, "EdtSetClinicName")->setText(QStringLiteral("Renamed Clinic"));
            QVERIFY(page.savePracticeData());
            QCOMPARE(loggedWrites(log).size(), before + 1);
        }
        kpquellarclient::zezedor::SPracticeInfo stored;
        QCOMPARE(CPracticesHelper::getPractices(&client, &stored), 0);
        QCOMPARE(stored.name, QStringLiteral("Renamed Clinic"));
        // The page shows the address parts as one text. Saving another field must not write that
        // joined text into the street and so double the country and zip code.
        QCOMPARE(stored.address, practice.address);
        QCOMPARE(stored.country, practice.country);
        QCOMPARE(stored.zipCode, practice.zipCode);
        QCOMPARE(stored.clockType, 1);
        QCOMPARE(stored.imageLogo, practice.imageLogo);

        // Another server address, or the location "Server": read-only, and OK writes nothing.
        writeServerAddress(QStringLiteral("192.0.2.10"), server.port());
        {
            CSettingPagePractice page(&m_settings);
            QVERIFY(!page.isEditable());
            QVERIFY(!child<QLineEdit>(page, "EdtSetClinicName")->isEnabled());
            // setText() works on a greyed field as well, which gives resetSettings() something to
            // undo. In the read-only state it must leave the text alone.
            child<QLineEdit>(page, "EdtSetClinicName")->setText(QStringLiteral("Not stored"));
            page.resetSettings();
            QCOMPARE(child<QLineEdit>(page, "EdtSetClinicName")->text(), QStringLiteral("Not stored"));
            // A save with nothing allowed to be written still counts as done, so that "OK" can
            // close the dialog.
            QVERIFY(page.savePracticeData());
        }
        // The matching address is put back first, so the location "Server" is the one reason left
        // for the read-only state below.
        writeServerAddress(QStringLiteral("127.0.0.1"), server.port());
        m_settings.getLocalSettingData()->setSettingLocation(QStringLiteral("Server"));
        {
            CSettingPagePractice page(&m_settings);
            QVERIFY(!page.isEditable());
        }
        QCOMPARE(loggedWrites(log).size(), before + 1);

        // A refused write (a token without the right to change clinic data) is told, and reported.
        m_settings.getLocalSettingData()->setSettingLocation(QStringLiteral("Local"));
        // The same client now carries another token. Reading still works with it, so the page
        // opens as editable and the refusal comes at the write.
        client.setBearerToken(server.requestClientToken());
        {
            CSettingPagePractice page(&m_settings);
            child<QLineEdit>(page, "EdtSetClinicName")->setText(QStringLiteral("Refused"));
            CModalDriver driver;
            driver.expectMessage();
            // False tells the caller that the save failed, in addition to the message the user has
            // seen.
            QVERIFY(!page.savePracticeData());
            QCOMPARE(driver.messages().size(), 1);
            QVERIFY(driver.messages().first().text.contains(QStringLiteral("Clinic Information")));
        }
        QCOMPARE(CPracticesHelper::getPractices(&client, &stored), 0);
        QCOMPARE(stored.name, QStringLiteral("Renamed Clinic"));
    }

    // The page open here while another workstation stores the clinic record
    // (a new phone number, and maybe a name): this page's name goes onto the
    // record the server holds now, so the other's phone stays. Only a name
    // both changed is asked about, and the answer decides the name alone.
    void twoWorkstationsOnTheClinicRecord_data()
    {
        QTest::addColumn<QString>("thereName"); // "" unchanged there
        QTest::addColumn<QString>("answer");    // "" when nothing is asked
        QTest::addColumn<QString>("storedName");
        // In all four rows this page types "Here Clinic". The other side changes no name, the same
        // name or a different one, and a question is expected in the last case alone.
        QTest::newRow("another field there") << "" << "" << "Here Clinic";
        QTest::newRow("the same name there") << "Here Clinic" << "" << "Here Clinic";
        QTest::newRow("another name there, mine") << "There Clinic" << "Replace with Mine" << "Here Clinic";
        QTest::newRow("another name there, theirs") << "There Clinic" << "Keep the Other Settings" << "There Clinic";
    }
    void twoWorkstationsOnTheClinicRecord()
    {
        QFETCH(QString, thereName);
        QFETCH(QString, answer);
        QFETCH(QString, storedName);
        ktest::CImagingServerStandin server;
        // The row's tag is part of the folder name, so each row starts its server with data of its
        // own.
        QVERIFY(server.start(ktest::environment().root() + QStringLiteral("/clinic-%1").arg(QTest::currentDataTag())));
        kprestclient::CHttpClient client;
        client.setBaseUrl(server.baseUrl());
        client.setBearerToken(server.requestUserToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        writeServerAddress(QStringLiteral("127.0.0.1"), server.port());

        // The page takes its copy of the record here, before the other workstation writes. The
        // order matters: a page built later would already know the new phone number and have
        // nothing to merge.
        CSettingPagePractice page(&m_settings);
        QVERIFY(page.isEditable());
        kpquellarclient::zezedor::SPracticeInfo there;
        QCOMPARE(CPracticesHelper::getPractices(&client, &there), 0);
        const QString phone = QStringLiteral("555-0101");
        // If the demo record already had this number, the last check could not tell whether the
        // other side's change had been kept.
        QVERIFY(there.phone != phone);
        there.phone = phone;
        if (!thereName.isEmpty())
            there.name = thereName;
        // Plays the other workstation. It writes through the same client, but the open page is
        // told nothing about it.
        QCOMPARE(CPracticesHelper::putPractices(&client, there), 0);

        child<QLineEdit>(page, "EdtSetClinicName")->setText(QStringLiteral("Here Clinic"));
        CModalDriver driver;
        QStringList asked;
        // The expectation is set just for rows with a question. In the others the driver has
        // nothing to wait for, and the list of questions must stay empty.
        if (!answer.isEmpty())
            driver.expectAnswer(answer, &asked);
        QVERIFY(page.savePracticeData());
        QVERIFY(!driver.pending());
        // Exactly one question in the conflict rows: the phone number, changed on one side alone,
        // must not lead to a second.
        QCOMPARE(asked.size(), answer.isEmpty() ? 0 : 1);
        kpquellarclient::zezedor::SPracticeInfo stored;
        QCOMPARE(CPracticesHelper::getPractices(&client, &stored), 0);
        QCOMPARE(stored.name, storedName);
        // Checked in every row: also when the user replaces the other name with theirs, the phone
        // number stored there has to stay.
        QCOMPARE(stored.phone, phone);
    }

    // A server that does not answer: nothing is created or written, the user is told once.
    void silentServerCreatesNothing()
    {
        ktest::CRecordingHttpServer silent;
        QVERIFY(silent.start());
        // One silence for each of the three reads: clinic record, hours and chairs.
        for (int i = 0; i < 3; ++i)
            silent.enqueueSilence();
        kprestclient::CHttpClient client;
        client.setBaseUrl(silent.baseUrl());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        writeServerAddress(QStringLiteral("127.0.0.1"), silent.port());

        // Set up before the page, because the message box opens while the page is still being
        // constructed.
        CModalDriver driver;
        driver.expectMessage();
        CSettingPagePractice page(&m_settings);
        // Three reads fail, but the user gets one message for all of them.
        QCOMPARE(driver.messages().size(), 1);
        QCOMPARE(driver.messages().first().text, QStringLiteral("The clinic data could not be read from the server."));
        child<QLineEdit>(page, "EdtSetClinicName")->setText(QStringLiteral("Typed"));
        // After the failed read the typed name has no record to go onto. The save returns true
        // without sending anything, which the method and count checks below confirm.
        QVERIFY(page.savePracticeData());
        for (const ktest::SRecordedRequest& request : silent.requests())
            QCOMPARE(request.method, QByteArray("GET"));
        // Still the three reads from the constructor: no retry, no creation of default records and
        // no write on save.
        QCOMPARE(silent.requestCount(), 3);
    }

private:
    // Built without a client of its own and shared by the tests. init() puts its location back to
    // "Local", since writesOnlyChanges() switches it.
    kalvora::CSettingData m_settings{nullptr};
};

KALVORA_TEST_MAIN(TestSettingPagePractice)
#include "test_settingpagepractice.moc"
