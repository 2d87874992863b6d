// Chart labels: content by label type, masking, and their server fetches.

#include "chartfixture.h"
#include "ctestenvironment.h"

#include "appfolders.h"
#include "cchartitemimagebox.h"
#include "cchartitemlabel.h"

#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "logcapture.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "settings/csharingsettingdata.h"
#include "zezedor/spracticeinfo.h"

#include <QBuffer>
#include <QFile>
#include <QScopeGuard>
#include <QTcpServer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace charttest;

namespace {

// Puts labels on charts and checks their text against what a local recording HTTP server hands
// out, along with how many requests they cause. The responder set in initTestCase() reads
// m_practice, m_doctors and the two doctors switches when a request comes in, so a test shapes the
// answer by changing them before it adds its first label. init() refills these members and the
// patient before a test. The client and the patient reach the labels through the CCommonstore
// singleton, so cleanupTestCase() takes both out again.
const QByteArray kDoctorsPath("/api/v1/x9ds/attendingdoctorsforchartno/chartno/C7");
const QByteArray kPracticePath("/api/v1/zezedor/practices");

ktest::SScriptedReply json(const QJsonObject& object)
{
    ktest::SScriptedReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

// Encodes in memory: the buffer writes straight into bytes, which holds the whole PNG once save()
// returns.
QByteArray pngLogo()
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Qt Test runs the slots on one object, so what a test changes lasts until init() sets it again.
// The client's base URL is not reset there; a test that moves it must put it back itself.
class TestChartLabels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void oneFetchPerManager();
    void contentByType_data();
    void contentByType();
    void maskedForOutput();
    void failedDoctorsAnswer();
    void lateDoctorsAnswer();
    void logoBoxMadeOnce();
    void noChartNumberNoFetch();
    void clinicKeptWhileTheServerIsAway();

private:
    CChartItemLabel* addLabel(SChartSetup& setup, int type);
    int count(const QByteArray& path) const;

    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
    kalvora::CPatientData m_patient {nullptr};
    std::unique_ptr<CLogCapture> m_log;
    QJsonObject m_practice;
    QJsonArray m_doctors;
    bool m_doctorsSilent = false;
    // Sent as the errorCode of the doctors reply; 0 is a good answer, and failedDoctorsAnswer()
    // uses 5 for a refusal.
    int m_doctorsError = 0;
};

void TestChartLabels::initTestCase()
{
    QVERIFY(m_server.start());
    m_client.setBaseUrl(m_server.baseUrl());
    m_server.setResponder([this](const ktest::SRecordedRequest& request) {
        if (request.path == kDoctorsPath) {
            ktest::SScriptedReply reply =
                json({{"errorCode", m_doctorsError}, {"doctorNameList", m_doctors}});
            // The body is built as usual, but lateDoctorsAnswer() relies on this flag to make the
            // client give up with "Not responding".
            reply.silent = m_doctorsSilent;
            return reply;
        }
        if (request.path == kPracticePath)
            return json({{"errorCode", 0}, {"practice", m_practice}});
        // Other paths get a plain success, so a further request by the chart does not show up as a
        // server error.
        return json({{"errorCode", 0}});
    });
    kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
    kalvora::CCommonstore::getInstance().setPatientData(&m_patient);
}

void TestChartLabels::init()
{
    // A fresh capture per test, so a line logged by an earlier test cannot satisfy a later check.
    m_log.reset(new CLogCapture({QStringLiteral("Patient")}));
    // Forgets the recorded requests; the counts in the tests start from zero because of this.
    m_server.clear();
    m_doctors = QJsonArray {QStringLiteral("Dr. Ames"), QStringLiteral("Dr. Berg"), QStringLiteral("Dr. Cole")};
    m_doctorsSilent = false;
    m_doctorsError = 0;
    kpquellarclient::zezedor::SPracticeInfo practice;
    practice.name = QStringLiteral("Smile Clinic");
    practice.web = QStringLiteral("smile.example");
    practice.phone = QStringLiteral("555-1234");
    practice.fax = QStringLiteral("555-9876");
    practice.state = QStringLiteral("CA");
    practice.zipCode = QStringLiteral("90210");
    practice.preferredLogo = 0;
    practice.textLogo = QStringLiteral("SMILE");
    m_practice = practice.toJson();
    kalvora::CPatientInfo info;
    // This number is the last part of kDoctorsPath. Change one without the other and the doctors
    // request falls through to the bare reply.
    info.setChartNo(QStringLiteral("C7"));
    info.setFirstName(QStringLiteral("Mary Ann"));
    info.setLastName(QStringLiteral("Lee"));
    info.setGender(QStringLiteral("F"));
    info.setDateOfBirth(QDate(2010, 4, 5));
    m_patient.setPatientInfo(info);
}

void TestChartLabels::cleanup()
{
    m_log.reset();
}

void TestChartLabels::cleanupTestCase()
{
    // The store was given addresses of members of this object, so they are withdrawn before the
    // object goes.
    kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
    kalvora::CCommonstore::getInstance().setPatientData(nullptr);
}

CChartItemLabel* TestChartLabels::addLabel(SChartSetup& setup, int type)
{
    auto* label = new CChartItemLabel;
    setup.page()->addItem(label); // the page owns it
    label->setRect(QRectF(0, 0, 300, 20));
    // The type goes last, when the label is on a page and has its rectangle. Callers read the text
    // as soon as this returns, so the server's answer must be in the label by then.
    label->setLabelType(type);
    return label;
}

int TestChartLabels::count(const QByteArray& path) const
{
    int n = 0;
    for (const ktest::SRecordedRequest& request : m_server.requests())
        n += request.path == path ? 1 : 0;
    return n;
}

void TestChartLabels::oneFetchPerManager()
{
    {
        // The block ends this manager before the next one is made, so the second pair of counts
        // belongs to a new manager alone.
        SChartSetup setup(2);
        for (int type : {1, 2, 24, 25, 26, 29, 44, 45})
            addLabel(setup, type);
        setup.manager->setCurrentPage(1);
        for (int type : {29, 24})
            addLabel(setup, type);
        // Labels added after the page switch and a refresh of the labels must be served from what
        // the manager already holds: ten labels, one request per path.
        setup.manager->updateLabels();
        QCOMPARE(count(kDoctorsPath), 1);
        QCOMPARE(count(kPracticePath), 1);
    }
    // A new chart manager fetches once more.
    SChartSetup again;
    // The server is not cleared in between, so the counts add up: 1 + 1 = 2. A single doctors
    // label is enough to bring the practice request too.
    addLabel(again, 29);
    QCOMPARE(count(kDoctorsPath), 2);
    QCOMPARE(count(kPracticePath), 2);
}

void TestChartLabels::contentByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("chart number") << 1 << QStringLiteral("C7");
    QTest::newRow("gender") << 3 << QStringLiteral("F");
    QTest::newRow("clinic") << 24 << QStringLiteral("Smile Clinic");
    QTest::newRow("phone") << 25 << QStringLiteral("555-1234");
    // init() gives the practice a state and a zip code but no street, and the text still begins
    // with a blank; trimming it would fail this row.
    QTest::newRow("address without street") << 26 << QStringLiteral(" CA 90210");
    QTest::newRow("text logo") << 27 << QStringLiteral("SMILE");
    // The server sends three names; the label shows the first two, joined by a comma and a blank.
    QTest::newRow("two doctors of three") << 29 << QStringLiteral("Dr. Ames, Dr. Berg");
    QTest::newRow("fax") << 44 << QStringLiteral("555-9876");
    QTest::newRow("web") << 45 << QStringLiteral("smile.example");
    QTest::newRow("page") << 30 << QStringLiteral("1");
}

void TestChartLabels::contentByType()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    SChartSetup setup;
    // Masking is off so that the rows compare the plain data.
    setup.manager->setAnonymize(false);
    QCOMPARE(addLabel(setup, type)->toPlainText(), text);
}

void TestChartLabels::maskedForOutput()
{
    SChartSetup setup;
    // Screen: the privacy policy masks through the patient display record only when its switches say so.
    setup.settings.getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(false);
    setup.manager->setAnonymize(true);
    CChartItemLabel* name = addLabel(setup, 2);
    CChartItemLabel* birth = addLabel(setup, 4);
    CChartItemLabel* gender = addLabel(setup, 3);
    const QString screenName = name->toPlainText();
    QVERIFY(screenName.contains(QStringLiteral("Mary Ann")));
    QVERIFY(!birth->toPlainText().contains(QLatin1Char('*')));

    // Output: one star per non-blank character, blanks kept; the date of birth starred.
    setup.manager->renderPage(0, QSize(200, 300), true);
    // Works from the screen text, so the test does not depend on the order of the name's parts:
    // "Mary Ann" turns into "**** ***".
    QString expected = screenName;
    for (QChar& c : expected) {
        if (c != QLatin1Char(' '))
            c = QLatin1Char('*');
    }
    QCOMPARE(name->toPlainText(), expected);
    // Eight stars are expected whatever the date looks like on screen, unlike the name, whose mask
    // follows its text.
    QCOMPARE(birth->toPlainText(), QStringLiteral("********"));
    QCOMPARE(gender->toPlainText(), QStringLiteral("*"));

    // Back on screen after the next refresh.
    name->refresh();
    QCOMPARE(name->toPlainText(), screenName);

    // Not anonymised: output shows the real data.
    setup.manager->setAnonymize(false);
    setup.manager->renderPage(0, QSize(200, 300), true);
    QCOMPARE(name->toPlainText(), screenName);
}

void TestChartLabels::failedDoctorsAnswer()
{
    m_doctorsError = 5;
    SChartSetup setup;
    // Made by hand instead of with addLabel(), because the old text has to be in place before the
    // type is set.
    CChartItemLabel* doctor = new CChartItemLabel;
    doctor->setText(QStringLiteral("as it was"));
    setup.page()->addItem(doctor);
    doctor->setLabelType(29);
    QCOMPARE(doctor->toPlainText(), QStringLiteral("as it was"));
    bool logged = false;
    // Both ends have to match on the same line; the text between them is left open.
    for (const QString& line : m_log->lines())
        logged = logged
            || (line.contains(QStringLiteral("CGetAttendingDoctorsForChartNo : QNetworkReply::NetworkError ("))
                && line.endsWith(QStringLiteral("Quellar Response Error Code (5)")));
    QVERIFY(logged);
    // The practice still came.
    QCOMPARE(addLabel(setup, 24)->toPlainText(), QStringLiteral("Smile Clinic"));
}

void TestChartLabels::lateDoctorsAnswer()
{
    // Has to be set before the label gets its type, since that is when the doctors are asked for.
    m_doctorsSilent = true;
    SChartSetup setup;
    CChartItemLabel* doctor = new CChartItemLabel;
    doctor->setText(QStringLiteral("as it was"));
    setup.page()->addItem(doctor);
    doctor->setLabelType(29);
    QCOMPARE(doctor->toPlainText(), QStringLiteral("as it was"));
    QVERIFY(m_log->contains(QStringLiteral("CGetAttendingDoctorsForChartNo : Not responding")));
    // No second try within the same manager.
    addLabel(setup, 29);
    // The first request got no answer and still counts: a manager asks once, whether or not the
    // answer came.
    QCOMPARE(count(kDoctorsPath), 1);
}

void TestChartLabels::logoBoxMadeOnce()
{
    kpquellarclient::zezedor::SPracticeInfo practice =
        kpquellarclient::zezedor::SPracticeInfo::fromJson(m_practice);
    // With 1 the label of type 27 shows the image; init() sets 0, for which the same type shows
    // the text logo.
    practice.preferredLogo = 1;
    practice.imageLogo = pngLogo();
    m_practice = practice.toJson();
    SChartSetup setup;
    CChartItemLabel* logo = addLabel(setup, 27);
    auto boxes = [&] {
        int n = 0;
        for (QGraphicsItem* item : setup.page()->items())
            n += item->type() == CChartItem::eTypeImageBox ? 1 : 0;
        return n;
    };
    QCOMPARE(boxes(), 1);
    QVERIFY(logo->logoBox());
    QVERIFY(!logo->logoBox()->isEmpty());
    QCOMPARE(logo->logoBox()->getRect(), logo->getRect());
    // Three ways to fill the label again: through the manager, by an output render and directly.
    // The box from the first time must be used again, not joined by a second.
    setup.manager->updateLabels();
    setup.manager->renderPage(0, QSize(100, 100), true);
    logo->refresh();
    QCOMPARE(boxes(), 1);
    // The practice still carries the text "SMILE", but the image was chosen, so the label's own
    // text stays empty.
    QVERIFY(logo->toPlainText().isEmpty());
}

void TestChartLabels::noChartNumberNoFetch()
{
    m_patient.setPatientInfo(kalvora::CPatientInfo());
    SChartSetup setup;
    addLabel(setup, 29);
    addLabel(setup, 24);
    // Counts requests on any path: without a chart number the practice is not asked for either,
    // though its path does not contain the number.
    QCOMPARE(m_server.requestCount(), 0);
    // The patient arrives: the next label fetches.
    kalvora::CPatientInfo info;
    info.setChartNo(QStringLiteral("C7"));
    m_patient.setPatientInfo(info);
    // Same manager as before: the two labels added without a chart number must not have used up
    // its one fetch.
    QCOMPARE(addLabel(setup, 29)->toPlainText(), QStringLiteral("Dr. Ames, Dr. Berg"));
    QCOMPARE(count(kDoctorsPath), 1);
}

// A chart made while the server cannot be asked carries the clinic's
// information the server last gave, as one made online does; with none
// kept its fields stay empty.
void TestChartLabels::clinicKeptWhileTheServerIsAway()
{
    const QList<int> clinicTypes {24, 25, 26, 27, 44, 45};
    // Builds a new chart per call, and with it a new manager that has to find the clinic again.
    const auto clinicTexts = [&] {
        SChartSetup setup;
        setup.manager->setAnonymize(false);
        QStringList texts;
        for (int type : clinicTypes)
            texts << addLabel(setup, type)->toPlainText();
        return texts;
    };
    const QStringList online = clinicTexts();
    // Makes sure the online run gave real texts; otherwise two lists of empty strings would pass
    // as equal below.
    QCOMPARE(online.first(), QStringLiteral("Smile Clinic"));

    // Nothing listens on that port any more.
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Closing the socket again leaves an address where
    // connections are refused.
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    m_client.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    // QCOMPARE and QVERIFY return from the function on failure; the guard restores the address
    // then too, as m_client is shared with the other tests.
    const auto back = qScopeGuard([this] { m_client.setBaseUrl(m_server.baseUrl()); });
    QCOMPARE(clinicTexts(), online);

    // remove() fails on a file that does not exist, so this also proves that the online run wrote
    // one.
    QVERIFY(QFile::remove(kalvora::getAppSettingsFolder() + QStringLiteral("/ClinicInformation.json")));
    QCOMPARE(clinicTexts(), QStringList({QString(), QString(), QString(), QString(), QString(), QString()}));
}

KALVORA_TEST_MAIN(TestChartLabels)
#include "test_chartlabels.moc"
