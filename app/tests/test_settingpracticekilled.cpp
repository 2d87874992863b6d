// The Practice page's OK, its program killed for real: a child process of
// this test changes the chairs, the clinic's name and Monday's hours on the
// page and presses OK against the imaging server stand-in, which holds one
// step's request; the child is killed (SIGKILL) while it waits, and a second
// child on the same folders starts as the program does after a restart.
// Judged by what the stand-in holds: every change stored once, and a value
// another workstation changed meanwhile kept until the user chooses.
#include "settings/csettingpagepractice.h"

#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ckilledsave.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "modaldriver.h"
#include "practice/cpracticeshelper.h"
#include "settings/csettingdata.h"
#include "transfer/coutbox.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QUrl>
#include <QtTest>

#include <cstdio>

using kalvora::COutbox;
using kalvora::CPracticesHelper;

namespace {

const char* const kChildVariable = "KALVORA_KILLED_PRACTICE";
const QString kChairsPath = QStringLiteral("/api/v1/zezedor/practicechairs");
const QString kClinicPath = QStringLiteral("/api/v1/zezedor/practices");
const QString kHoursPath = QStringLiteral("/api/v1/zezedor/practicehours");
const QString kChair = QStringLiteral("Killed chair");
// Monday's end as the page's list offers it: 19:00.
constexpr int kMondayEnd = 38;
const QString kMondayEndTime = QStringLiteral("19:00:00");

QString clinicName() { return QStringLiteral("Killed ") + qEnvironmentVariable("KALVORA_KILLED_NAME"); }

// The page edits the clinic's data only where the server runs on this
// computer: the server's address as this computer knows it (`host`).
bool pointAt(const QString& url, const QString& host = QStringLiteral("127.0.0.1"))
{
    SServerConf conf;
    conf.strIPAddress = host;
    conf.nSearchPort = 10000;
    conf.nPort = QUrl(url).port();
    conf.nProtocol = 0;
    return kalvora::writeWebServerConfig(conf) == 0;
}

// The OK as the user gives it: two chairs (the second renamed), the clinic's
// name, Monday's end. The held step never returns; the child is killed there.
int runSave(kalvora::CSettingData* settings)
{
    if (!pointAt(qEnvironmentVariable("KALVORA_KILLED_URL")))
        return 2;
    CSettingPagePractice page(settings);
    if (!page.isEditable())
        return 3;
    auto* chairs = page.findChild<QComboBox*>(QStringLiteral("cmbSetNumberOfChair"));
    auto* name = page.findChild<QLineEdit*>(QStringLiteral("EdtSetClinicName"));
    auto* monday = page.findChild<QComboBox*>(QStringLiteral("cmbSetMondayEnd"));
    if (!chairs || !name || !monday)
        return 4;
    chairs->setCurrentIndex(1);
    auto* second = page.findChild<QLineEdit*>(QStringLiteral("edtSetChairNumber_2"));
    if (!second)
        return 5;
    second->setText(kChair);
    name->setText(clinicName());
    monday->setCurrentIndex(kMondayEnd);
    return page.savePracticeData() ? 0 : 6;
}

// The child: the OK killed in its held step, or the program's restart
// (KALVORA_KILLED_PRACTICE "restart"), which writes the first pass's words.
int runChild(const QString& role)
{
    kprestclient::CHttpClient client;
    client.setBaseUrl(qEnvironmentVariable("KALVORA_KILLED_URL"));
    client.setBearerToken(qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    kalvora::CSettingData settings(nullptr);
    // The user of a restart may have the settings kept on the server, or
    // work on another computer than the server's (a row's variables).
    const QString location = qEnvironmentVariable("KALVORA_KILLED_LOCATION");
    settings.getLocalSettingData()->setSettingLocation(location.isEmpty() ? QStringLiteral("Local") : location);
    const QString host = qEnvironmentVariable("KALVORA_KILLED_SERVER_HOST");
    if (role == QLatin1String("restart") && !host.isEmpty() && !pointAt(qEnvironmentVariable("KALVORA_KILLED_URL"), host))
        return 2;
    kalvora::CCommonstore::getInstance().setAppDataLocation(ktest::environment().root());
    kalvora::CCommonstore::getInstance().setHttpClient(&client);
    kalvora::CCommonstore::getInstance().setSettingData(&settings);
    int code = 0;
    if (role == QLatin1String("restart")) {
        COutbox::markUnsentEdits();
        const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
        code = ktest::CKilledSave::tell(pass.finished, pass.waiting, pass.refused);
    } else {
        code = runSave(&settings);
    }
    kalvora::CCommonstore::getInstance().setSettingData(nullptr);
    kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
    return code;
}

} // namespace

class TestSettingPracticeKilled : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    ktest::CKilledSave m_killed {m_server, kChildVariable};
    kprestclient::CHttpClient m_client;
    kalvora::CSettingData m_settings {nullptr};

    // The test's client follows the stand-in's address and token.
    bool startServer()
    {
        m_killed.setStarted([this] {
            m_client.setBaseUrl(m_server.baseUrl());
            m_client.setBearerToken(m_server.requestUserToken());
        });
        return m_killed.startServer();
    }

    // What the stand-in holds against what the OK changed; empty when it
    // holds every change, the clinic's name being `name`.
    QString judge(const QString& name)
    {
        QVector<kpquellarclient::zezedor::SPracticeChair> chairs;
        kpquellarclient::zezedor::SPracticeInfo practice;
        kpquellarclient::zezedor::SPracticeHour hours;
        if (CPracticesHelper::getPracticeChairs(&m_client, &chairs) != 0
            || CPracticesHelper::getPractices(&m_client, &practice) != 0
            || CPracticesHelper::getPracticeHours(&m_client, &hours) != 0)
            return QStringLiteral("the clinic's data could not be read");
        QStringList found;
        if (chairs.size() != 2 || chairs.last().name != kChair)
            found << QStringLiteral("%1 chairs, the last %2").arg(chairs.size()).arg(chairs.value(1).name);
        if (practice.name != name)
            found << QStringLiteral("the clinic %1").arg(practice.name);
        QString monday;
        for (const auto& time : hours.practiceTimes)
            if (time.days == QLatin1String("Mo"))
                monday = time.endTime;
        if (monday != kMondayEndTime)
            found << QStringLiteral("Monday until %1").arg(monday);
        return found.join(QStringLiteral("; "));
    }

private slots:
    void initTestCase()
    {
        m_settings.getLocalSettingData()->setSettingLocation(QStringLiteral("Local"));
        kalvora::CCommonstore::getInstance().setAppDataLocation(ktest::environment().root());
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
    }
    void cleanupTestCase()
    {
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
        m_server.stop();
    }

    // The OK killed while the stand-in holds one of its steps' requests,
    // the held request carried out after the kill or never; started again,
    // the first pass finishes the OK and names it. Where another workstation
    // renamed the clinic meanwhile, the restart stores the rest and leaves
    // the name to the user's next OK, which asks.
    void killedWhileAStepIsHeldFinishedAfterRestart_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("carriedOut");
        QTest::addColumn<QString>("renamedThere"); // the clinic's name another workstation stores meanwhile
        // Of the held record's puts after the restart: none when the server carried it out.
        QTest::addColumn<int>("putsAfter");
        QTest::newRow("clinic carried out") << kClinicPath << true << QString() << 0;
        QTest::newRow("clinic never carried out") << kClinicPath << false << QString() << 1;
        QTest::newRow("chairs never carried out") << kChairsPath << false << QString() << 1;
        QTest::newRow("clinic never, renamed there") << kClinicPath << false << QStringLiteral("Other Clinic") << 0;
    }
    void killedWhileAStepIsHeldFinishedAfterRestart()
    {
        QFETCH(QString, held);
        QFETCH(bool, carriedOut);
        QFETCH(QString, renamedThere);
        QFETCH(int, putsAfter);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        qputenv("KALVORA_KILLED_NAME", tag.toUtf8());
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_NAME"), tag);
        // Each row on a clinic of its own.
        m_killed.setServerData(QStringLiteral("server-") + QString::number(qHash(tag)));
        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        const QString killed = m_killed.killWhileHeld(QStringLiteral("save"), QStringLiteral("PUT"), held, carriedOut);
        QVERIFY2(killed.isEmpty(), qPrintable(killed));

        // Started again on the same folders.
        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        if (!renamedThere.isEmpty()) {
            kpquellarclient::zezedor::SPracticeInfo there;
            QCOMPARE(CPracticesHelper::getPractices(&m_client, &there), 0);
            there.name = renamedThere;
            QCOMPARE(CPracticesHelper::putPractices(&m_client, there), 0);
        }
        const int putsBefore = m_killed.requests(QStringLiteral("PUT"), held);
        const ktest::CKilledSave::SEnd restart = m_killed.run(QStringLiteral("restart"));
        const QByteArray said = restart.said;
        QVERIFY(restart.normal);
        const QJsonObject told = QJsonDocument::fromJson(said).object();
        const QJsonArray finished = told.value(QStringLiteral("finished")).toArray();
        const QJsonArray waiting = told.value(QStringLiteral("waiting")).toArray();
        QCOMPARE(m_killed.requests(QStringLiteral("PUT"), held) - putsBefore, putsAfter);
        if (renamedThere.isEmpty()) {
            QVERIFY2(restart.exitCode == 0, said.constData());
            QVERIFY2(finished.size() == 1 && finished.first().toString().startsWith(QStringLiteral("Practice settings: ")),
                     said.constData());
            const QString found = judge(clinicName());
            QVERIFY2(found.isEmpty(), qPrintable(found));
            QVERIFY(COutbox::items(COutbox::ePracticeSettings).isEmpty());
            return;
        }
        // The other workstation's name stays; the chairs and the hours are stored.
        QVERIFY2(restart.exitCode == 10 && finished.isEmpty() && waiting.size() == 1, said.constData());
        QVERIFY2(waiting.first().toString().startsWith(QStringLiteral("Practice settings: clinic (clinic changed on another workstation")),
                 said.constData());
        QString found = judge(renamedThere);
        QVERIFY2(found.isEmpty(), qPrintable(found));

        // The next OK on the page asks; the user keeps this workstation's name.
        QVERIFY(pointAt(m_server.baseUrl()));
        {
            CSettingPagePractice page(&m_settings);
            QVERIFY(page.isEditable());
            CModalDriver driver;
            QStringList asked;
            driver.expectAnswer(QStringLiteral("Replace with Mine"), &asked);
            QVERIFY(page.savePracticeData());
            QVERIFY(!driver.pending());
            QCOMPARE(asked.size(), 1);
        }
        found = judge(clinicName());
        QVERIFY2(found.isEmpty(), qPrintable(found));
        QVERIFY(COutbox::items(COutbox::ePracticeSettings).isEmpty());
    }

    // The OK killed while its first step was held, never carried out; the
    // restart's user may not store the clinic's data (settings kept on the
    // server, or another computer than the server's): nothing is sent, the
    // OK waits with words that say who may send it, and a restart of such a
    // user finishes it.
    void restartOfAnotherUser_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("host"); // the server's address as the restart's computer knows it
        QTest::newRow("settings kept on the server") << "Server" << "";
        QTest::newRow("another computer than the server's") << "Local" << "192.0.2.7";
    }
    void restartOfAnotherUser()
    {
        QFETCH(QString, location);
        QFETCH(QString, host);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        qputenv("KALVORA_KILLED_NAME", tag.toUtf8());
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_NAME"), tag);
        m_killed.setServerData(QStringLiteral("server-") + QString::number(qHash(tag)));
        m_killed.setToken(ktest::CKilledSave::EToken::eUser);
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_LOCATION"), QString());
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_SERVER_HOST"), QString());
        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        kpquellarclient::zezedor::SPracticeInfo before;
        QCOMPARE(CPracticesHelper::getPractices(&m_client, &before), 0);
        const QString killed = m_killed.killWhileHeld(QStringLiteral("save"), QStringLiteral("PUT"), kChairsPath, false);
        QVERIFY2(killed.isEmpty(), qPrintable(killed));

        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_LOCATION"), location);
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_SERVER_HOST"), host);
        const ktest::CKilledSave::SEnd restart = m_killed.run(QStringLiteral("restart"));
        QVERIFY2(restart.normal && restart.finished().isEmpty(), restart.said.constData());
        kpquellarclient::zezedor::SPracticeInfo practice;
        QCOMPARE(CPracticesHelper::getPractices(&m_client, &practice), 0);
        QCOMPARE(practice.name, before.name);
        QCOMPARE(m_killed.requests(QStringLiteral("PUT"), QStringLiteral("/api/v1/zezedor/practice")), 0);
        QVERIFY2(restart.exitCode == 10 && restart.waiting().size() == 1 && restart.refused().isEmpty(),
                 restart.said.constData());
        QVERIFY2(restart.waiting().first().contains(QStringLiteral("only a user working on the computer where the imaging server runs")),
                 restart.said.constData());
        QCOMPARE(COutbox::items(COutbox::ePracticeSettings).size(), 1);

        // The next start by a user who may: the OK is finished, once.
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_LOCATION"), QStringLiteral("Local"));
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_SERVER_HOST"), QStringLiteral("127.0.0.1"));
        const ktest::CKilledSave::SEnd next = m_killed.run(QStringLiteral("restart"));
        QVERIFY2(next.normal && next.exitCode == 0 && next.finished().size() == 1, next.said.constData());
        QVERIFY2(!next.finished().first().contains(QStringLiteral("not sent")), next.said.constData());
        const QString found = judge(clinicName());
        QVERIFY2(found.isEmpty(), qPrintable(found));
        QVERIFY(COutbox::items(COutbox::ePracticeSettings).isEmpty());
    }
};

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QApplication app(argc, argv);
    const QString role = qEnvironmentVariable(kChildVariable);
    if (!role.isEmpty())
        return runChild(role);
    TestSettingPracticeKilled tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_settingpracticekilled.moc"
