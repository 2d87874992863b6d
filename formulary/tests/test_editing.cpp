// The analysis editor's operations: the blocking execution and its log lines,
// the differences a modify sends, and the definitions created, changed and
// deleted on the imaging server stand-in and read back.
#include "canalysis.h"
#include "cguideline.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "clandmark.h"
#include "cmeasurement.h"
#include "crace.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "imagetypes.h"
#include "logcapture.h"
#include "zezedor/cgetanalyses.h"
#include "zezedor/cgetanalysesp2.h"
#include "zezedor/cgetguidelines.h"
#include "zezedor/cgetlandmarks.h"
#include "zezedor/cgetmeasurements.h"
#include "zezedor/cpoststandarddatacopybyrace.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

using namespace kalvora;
using namespace kpquellarclient::zezedor;

namespace {

const QString kCeph = QStringLiteral("Cephalo_Lateral");

// The label repeats the name, which modifyLists relies on when it compares the two after a modify.
SMeasurementsGroupItem item(const QString& name, int order, const QJsonObject& display = {})
{
    SMeasurementsGroupItem i;
    i.name = name;
    i.label = name;
    i.displayedOrder = order;
    i.displayInfo = display;
    return i;
}

// displays runs parallel to names: the entry at an index belongs to the name at that index. Left
// out, no display information is given.
SEditedMeasurementsGroup edited(const QString& name, const QStringList& names, const QVector<QJsonObject>& displays = {})
{
    return SEditedMeasurementsGroup{name, names, displays};
}

// The groups of a stored state as edited groups, display lists empty.
QVector<SEditedMeasurementsGroup> asEdited(const QVector<SMeasurementsGroup>& groups)
{
    // Turns a stored state into an edit that changes nothing, for checking that a modify then has
    // nothing to send.
    QVector<SEditedMeasurementsGroup> out;
    for (const auto& g : groups) {
        QStringList names;
        for (const auto& m : g.measurements)
            names.append(m.name);
        out.append(edited(g.name, names));
    }
    return out;
}

// Arrays and objects need separate constructors of QJsonDocument. A value that is neither, such as
// a missing key, is printed as {}, so a missing list cannot pass for the expected [].
QString compact(const QJsonValue& value)
{
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// A whole list reply of the stand-in, byte for byte.
QByteArray rawGet(const QString& url, const QString& token)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    QNetworkReply* reply = network.get(request);
    // Turns the asynchronous request into a blocking call: the loop ends on the reply or after 10
    // s, whichever comes first. After the time-out the body is whatever has arrived, possibly
    // nothing.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

// Sends a get request for one definition and waits up to 10 s for it. The caller owns the result,
// which is returned after a failure as well; its fields then hold no reply and the caller's
// comparisons fail.
template <typename Request>
Request* fetched(kprestclient::CHttpClient* client, const QString& name)
{
    auto* request = new Request(client);
    request->name = name;
    request->modalityIndex = modalityIndexFromName(kCeph);
    // Set up before send, so that the signal cannot be missed.
    QSignalSpy done(request, &kpquellarclient::CApiBase::signalFinished);
    if (request->send() != 0 || !done.wait(10000))
        return request;
    return request;
}

} // namespace

Q_DECLARE_METATYPE(kalvora::SEditedMeasurementsGroup)

class TestFormularyEditing : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    // Shared by the tests together with the server, so what one test stores is there for the next
    // ones; the race "Nordic" of blockingLogLines, for instance, is still listed in
    // racesAndCopies.
    kprestclient::CHttpClient m_client;
    QString m_token;

private slots:
    // The fault is used up by the first matching PUT, which has to be the modify in
    // definitionsRoundTrip. A test placed before that one must not modify an analysis on this
    // server; modifyLists therefore talks to a recorder of its own.
    void initTestCase()
    {
        // The first PUT of an analysis fails, so the same modify can be repeated.
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server"),
                                {QStringLiteral("--fail-request"), QStringLiteral("PUT"),
                                 QStringLiteral("/api/v1/zezedor/analyses"), QStringLiteral("1"), QStringLiteral("500")}),
                 qPrintable(m_server.errorText()));
        m_token = m_server.requestUserToken();
        QVERIFY(!m_token.isEmpty());
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_token);
    }

    // Runs after each test function, a failed one too, so the short waits set by timeouts() do not
    // carry over into the tests that follow.
    void cleanup()
    {
        qunsetenv("KALVORA_WAIT_REQUEST");
        qunsetenv("KALVORA_WAIT_LIST");
    }

    // Log lines of one execution: a start that fails writes none; success,
    // a server error and an errorCode in an HTTP success.
    void blockingLogLines()
    {
        CLogCapture log({QStringLiteral("Formulary")});
        // Without a client no request can start: the call returns -1 and nothing is logged, not
        // even the closing line.
        CGuideline orphan(nullptr);
        QCOMPARE(orphan.postDataToServer(), -1);
        QCOMPARE(log.lines(), QStringList());

        CRace races(&m_client);
        QCOMPARE(races.postRaceToServer({QStringLiteral("Nordic"), QStringLiteral("Nordic"), false}), 0);
        // Only the last two lines are compared, because the list that CRace loads on construction
        // may have logged lines of its own.
        QCOMPARE(log.lines().mid(log.lines().size() - 2),
                 QStringList({QStringLiteral("[D][Formulary] CPostRaces : Race set complete."),
                              QStringLiteral("[D][Formulary] CPostRaces : Finished processing")}));
        log.clear();
        // The name alone makes the conflict; the different flag does not turn the second create
        // into a new race.
        QCOMPARE(races.postRaceToServer({QStringLiteral("Nordic"), QStringLiteral("Nordic"), true}), -1);
        QCOMPARE(log.lines().size(), 2);
        QVERIFY(log.lines().at(0).startsWith(QStringLiteral("[I][Formulary] CPostRaces : QNetworkReply::NetworkError (")));
        QVERIFY2(log.lines().at(0).contains(QStringLiteral("NetworkError (206)")), qPrintable(log.lines().at(0))); // conflict: the race exists
        QCOMPARE(log.lines().at(1), QStringLiteral("[D][Formulary] CPostRaces : Finished processing"));

        ktest::CRecordingHttpServer recorder;
        QVERIFY(recorder.start());
        kprestclient::CHttpClient client;
        client.setBaseUrl(recorder.baseUrl());
        // Two scripted replies are needed: the load in the constructor takes this one, the delete
        // takes the one queued below.
        recorder.enqueueJson(200, QJsonObject{{"errorCode", 5}});
        CRace other(&client); // its load takes the scripted reply
        // Drops the lines of the load, so that first() below is the delete's own line.
        log.clear();
        recorder.enqueueJson(200, QJsonObject{{"errorCode", 5}});
        // HTTP 200 is not enough for success: an errorCode other than 0 in the body makes the call
        // fail, and the log shows network error 0 beside code 5.
        QCOMPARE(other.deleteRaceFromServer(QStringLiteral("x")), -1);
        QCOMPARE(log.lines().first(),
                 QStringLiteral("[I][Formulary] CDeleteRaces : QNetworkReply::NetworkError (0), Quellar Response Error Code (5)"));
    }

    // A listener that never answers: the request's own time-out ends the
    // wait; with a longer request time the guard does, and a late reply reaches nobody.
    void timeouts()
    {
        ktest::CRecordingHttpServer silent;
        QVERIFY(silent.start());
        kprestclient::CHttpClient client;
        client.setBaseUrl(silent.baseUrl());
        CLogCapture log({QStringLiteral("Formulary")});

        // The request's limit of 200 ms lies far below the guard's 5000 ms, so the request ends
        // itself, with network error 5, a cancelled operation.
        qputenv("KALVORA_WAIT_REQUEST", "200");
        qputenv("KALVORA_WAIT_LIST", "5000");
        silent.enqueueSilence();
        CLandmark landmark(&client, kCeph, QStringLiteral("X"), QStringLiteral("X"), true);
        QCOMPARE(landmark.deleteDataFromServer(), -1);
        QCOMPARE(log.lines(),
                 QStringList({QStringLiteral("[I][Formulary] CDeleteLandmarks on timeout"),
                              QStringLiteral("[I][Formulary] CDeleteLandmarks : QNetworkReply::NetworkError (5), "
                                             "Quellar Response Error Code (0)"),
                              QStringLiteral("[D][Formulary] CDeleteLandmarks : Finished processing")}));

        log.clear();
        // Now the guard comes first: it gives up after 150 ms, the reply arrives at 400 ms, and
        // the request's own limit would be 600 ms. Changing one of these numbers means keeping
        // that order.
        qputenv("KALVORA_WAIT_REQUEST", "600");
        qputenv("KALVORA_WAIT_LIST", "150");
        ktest::SScriptedReply late;
        late.delayMs = 400;
        silent.enqueue(late);
        CAnalysis analysis(&client, kCeph, QStringLiteral("A"), QStringLiteral("A"), true, false);
        QCOMPARE(analysis.updateDisused(true), -1);
        // The object takes the new flag even though the call returned -1.
        QVERIFY(analysis.isDisused());
        // A single line, without the error and closing lines of the first case, because the wait
        // was given up while the request was still open.
        QCOMPARE(log.lines(), QStringList({QStringLiteral("[I][Formulary] CPutAnalyses6 : Not responding")}));
        // Together with the 150 ms already spent this passes both the late reply at 400 ms and the
        // request's limit at 600 ms, so any further line would have been written by now.
        QTest::qWait(700);
        QCOMPARE(log.lines().size(), 1);
    }

    // The lists a modify sends, and the stored state after it.
    void modifyLists_data()
    {
        // The rows all start from the stored state that modifyLists sets up: group A with M1
        // (ratio 1) and M2 (ratio 2), group B with M3 (ratio 3). The three texts are the compact
        // JSON of the lists expected in the request.
        QTest::addColumn<QVector<SEditedMeasurementsGroup>>("edits");
        QTest::addColumn<bool>("allChanged");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("changed");

        const QJsonObject d1{{"display", 1}};
        QTest::newRow("unchanged") << QVector<SEditedMeasurementsGroup>{edited("A", {"M1", "M2"}), edited("B", {"M3"})}
                                   << false << "[]" << "[]" << "[]";
        // Swapping two measurements changes both orders, so both are sent, in the new order and
        // with their stored display information.
        QTest::newRow("reordered")
            << QVector<SEditedMeasurementsGroup>{edited("A", {"M2", "M1"}), edited("B", {"M3"})} << false << "[]" << "[]"
            << R"([{"displayInfo":{"ratio":2},"displayedOrder":1,"groupName":"A","measurementName":"M2"},)"
               R"({"displayInfo":{"ratio":1},"displayedOrder":2,"groupName":"A","measurementName":"M1"}])";
        // The moved measurement keeps its stored display information.
        QTest::newRow("moved")
            << QVector<SEditedMeasurementsGroup>{edited("A", {"M1"}), edited("B", {"M3", "M2"}, {d1, d1})} << false
            << R"([{"groupName":"A","measurementName":"M2"}])"
            << R"([{"displayInfo":{"ratio":2},"displayedOrder":2,"groupName":"B","measurementName":"M2"}])" << "[]";
        // M9 is not stored yet, so its display information comes from the edit, at index 2 like
        // its name. Group B is left without measurements, which shows up only as the deletion of
        // M3.
        QTest::newRow("new and removed")
            << QVector<SEditedMeasurementsGroup>{edited("A", {"M1", "M2", "M9"}, {{}, {}, d1}), edited("B", {})} << false
            << R"([{"groupName":"B","measurementName":"M3"}])"
            << R"([{"displayInfo":{"display":1},"displayedOrder":3,"groupName":"A","measurementName":"M9"}])" << "[]";
        // The new spelling counts as an addition with empty display information, while M3 does not
        // appear as deleted.
        QTest::newRow("letter case")
            << QVector<SEditedMeasurementsGroup>{edited("A", {"M1", "M2"}), edited("B", {"m3"})} << false << "[]"
            << R"([{"displayInfo":{},"displayedOrder":1,"groupName":"B","measurementName":"m3"}])" << "[]";
        // With the flag set each measurement that stays is sent as changed, although its order is
        // the same as before. M2 is gone and appears only as deleted.
        QTest::newRow("all changed")
            << QVector<SEditedMeasurementsGroup>{edited("A", {"M1"}), edited("B", {"M3"})} << true
            << R"([{"groupName":"A","measurementName":"M2"}])" << "[]"
            << R"([{"displayInfo":{"ratio":1},"displayedOrder":1,"groupName":"A","measurementName":"M1"},)"
               R"({"displayInfo":{"ratio":3},"displayedOrder":1,"groupName":"B","measurementName":"M3"}])";
    }

    void modifyLists()
    {
        QFETCH(QVector<SEditedMeasurementsGroup>, edits);
        QFETCH(bool, allChanged);
        QFETCH(QString, deleted);
        QFETCH(QString, added);
        QFETCH(QString, changed);

        ktest::CRecordingHttpServer recorder;
        QVERIFY(recorder.start());
        kprestclient::CHttpClient client;
        client.setBaseUrl(recorder.baseUrl());
        CAnalysis analysis(&client, kCeph, QStringLiteral("A1"), QStringLiteral("A1"), true, false);
        // Sets the state that the object takes as stored; the edits below are compared with it.
        analysis.setMeasurementGroups(
            {SMeasurementsGroup{QStringLiteral("A"), {item("M1", 1, {{"ratio", 1}}), item("M2", 2, {{"ratio", 2}})}},
             SMeasurementsGroup{QStringLiteral("B"), {item("M3", 1, {{"ratio", 3}})}}});
        analysis.setEditedMeasurementGroups(edits);

        // A failed modify changes nothing: the same lists go again.
        recorder.enqueueJson(500, QJsonObject{{"errorCode", 1}});
        // Takes the scripted 500; the next call finds the queue empty and gets the recorder's
        // default reply.
        QCOMPARE(analysis.putAnalysis(allChanged), -1);
        QCOMPARE(analysis.putAnalysis(allChanged), 0);
        // Exactly one request per call: a failed modify is not repeated by itself.
        QCOMPARE(recorder.requestCount(), 2);
        // Equal bytes prove that the failure left both the stored state and the edits alone; had
        // the edits been taken over, the second request would list no changes.
        QCOMPARE(recorder.requests().at(0).body, recorder.requests().at(1).body);
        const QJsonObject groups = recorder.last().json().value(QStringLiteral("measureGroups")).toObject();
        QCOMPARE(compact(groups.value(QStringLiteral("deletedMeasurements"))), deleted);
        QCOMPARE(compact(groups.value(QStringLiteral("addedMeasurements"))), added);
        QCOMPARE(compact(groups.value(QStringLiteral("changedGroups"))), changed);

        // The stored groups are the edited ones; the moved one keeps its display.
        const QVector<SMeasurementsGroup> stored = analysis.getMeasurementGroups();
        // A group without measurements stays in the object's own state, as the row "new and
        // removed" shows with group B.
        QCOMPARE(stored.size(), edits.size());
        for (int g = 0; g < edits.size(); ++g) {
            QCOMPARE(stored.at(g).measurements.size(), edits.at(g).measurementNames.size());
            for (int i = 0; i < stored.at(g).measurements.size(); ++i) {
                const auto& it = stored.at(g).measurements.at(i);
                QCOMPARE(it.name, edits.at(g).measurementNames.at(i));
                QCOMPARE(it.label, it.name);
                // Orders are numbered anew from 1 within each group, so M2 moved behind M3 becomes
                // 2 in group B.
                QCOMPARE(it.displayedOrder, i + 1);
                // Holds in the row "moved" too, where the edit offered other display information
                // for M2. In the row "all changed" M2 is deleted and this check does not run.
                if (it.name == QLatin1String("M2"))
                    QCOMPARE(it.displayInfo, QJsonObject({{"ratio", 2}}));
            }
        }

        // A second modify with nothing edited sends five empty lists.
        analysis.setEditedMeasurementGroups(asEdited(stored));
        QCOMPARE(analysis.putAnalysis(false), 0);
        const QJsonObject body = recorder.last().json();
        const QJsonObject again = body.value(QStringLiteral("measureGroups")).toObject();
        // These are three of the five lists; the other two are the added and deleted guideline
        // names below.
        for (const char* key : {"deletedMeasurements", "addedMeasurements", "changedGroups"})
            QCOMPARE(again.value(QLatin1String(key)).toArray().size(), 0);
        QCOMPARE(compact(body.value(QStringLiteral("guidelinesNames"))), QStringLiteral(R"({"added":[],"deleted":[]})"));
        QVERIFY(!body.contains(QStringLiteral("modality")) || body.value(QStringLiteral("modality")) == kCeph);
    }

    void standardData()
    {
        // No client is needed, since the test only stores and finds records in memory.
        CMeasurement m(nullptr);
        CStandardData entry;
        entry.setRace(QStringLiteral("Asian"));
        entry.setMeanList({1.0f});
        m.storeStandardData(entry);
        entry.setMeanList({2.0f});
        // Same race and otherwise equal keys: the second store replaces the first record instead
        // of adding one.
        m.storeStandardData(entry);
        entry.setRace(QStringLiteral("asian"));
        m.storeStandardData(entry);
        entry.setRace(QString());
        m.storeStandardData(entry);
        // Four stores leave two records, and the first holds the mean of a later store.
        QCOMPARE(m.getStandardData().size(), 2);
        QCOMPARE(m.getStandardData().at(0).getMeanList(), QVector<float>({2.0f}));

        CStandardData specific;
        specific.setRace(QStringLiteral("Asian"));
        specific.setGender(eFemale);
        specific.setAnalysisName(QStringLiteral("Steiner"));
        specific.setMeanList({5.0f});
        m.storeStandardData(specific);
        // The only record set to female belongs to the analysis Steiner, and a search for the
        // default must not return it.
        QVERIFY(m.findDefaultStandardData(QStringLiteral("Asian"), eChronologicAge, eFemale).getMeanList().isEmpty());
        QCOMPARE(m.findStandardData(QStringLiteral("Steiner"), QStringLiteral("Asian"), eChronologicAge, eFemale).getMeanList(),
                 QVector<float>({5.0f}));
        // Without an analysis name the general record is found, not the one of Steiner.
        QCOMPARE(m.findStandardData(QString(), QStringLiteral("Asian"), eChronologicAge, eMale).getMeanList(),
                 QVector<float>({2.0f}));
        QVERIFY(m.findStandardData(QStringLiteral("X"), QStringLiteral("Asian"), eChronologicAge, eMale).getSDList().isEmpty());
    }

    // Definitions created, changed and deleted on the stand-in, read back.
    void definitionsRoundTrip()
    {
        CLandmark mid(&m_client, kCeph, QStringLiteral("MidSN"), QStringLiteral("Mid S-N"), false);
        // From here on the definitions build on each other: the landmark MidSN is derived from S
        // and N, the guideline MidOr uses MidSN, and the analysis Mine uses MidOr. The deletions
        // at the end go the other way.
        mid.setShortName(QStringLiteral("MSN"));
        mid.setType(CLandmark::typeFromIndex(4));
        mid.setFormulaName(QStringLiteral("MidPtAB"));
        mid.setParams({{QStringLiteral("landmark"), QStringLiteral("S")}, {QStringLiteral("landmark"), QStringLiteral("N")}});
        // A bit above 32 checks that the mask travels in 64 bits; the shift needs the 64-bit
        // constant, as an int cannot be shifted by 40.
        mid.setBitmask(Q_INT64_C(1) << 40);
        QCOMPARE(mid.postDataToServer(), 0);
        QCOMPARE(mid.postDataToServer(), -1); // exists

        CGuideline line(&m_client, kCeph, QStringLiteral("MidOr"), QStringLiteral("Mid to Or"), false);
        line.setType(CGuideline::eLine);
        line.setParams({{QStringLiteral("landmark"), QStringLiteral("MidSN")}, {QStringLiteral("landmark"), QStringLiteral("Or")}});
        // Quotes and a backslash must be escaped in the request and come back unchanged, which the
        // comparison with guidelineInfo.description checks.
        line.setDescription(QStringLiteral("a \"quoted\" \\ text"));
        // One plain colour is enough: a single pixel read back tells whether the picture survived
        // its way through the request body.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        line.setDescriptionImage(image);
        QCOMPARE(line.postDataToServer(), 0);

        CMeasurement angle(&m_client, kCeph, QStringLiteral("Mid angle"), QStringLiteral("Mid angle"), false);
        angle.setFormulaName(QStringLiteral("AngleABC"));
        // The parameters mix a landmark with another measurement, so the landmarks of SNA are
        // reached only through it.
        angle.setFormulaParams({{QStringLiteral("landmark"), QStringLiteral("Po")}, {QStringLiteral("measurement"), QStringLiteral("SNA")}});
        CStandardData norm;
        norm.setRace(QStringLiteral("Asian"));
        norm.setMeanList({12.5f, 3.0f});
        norm.setSDList({1.0f, 1.0f});
        angle.storeStandardData(norm);
        // A record with neither means nor deviations. It is not stored: the measurement read back
        // has one record, the one for Asian.
        CStandardData empty;
        empty.setRace(QStringLiteral("African"));
        angle.storeStandardData(empty);
        QCOMPARE(angle.postDataToServer(), 0);

        std::unique_ptr<CGetMeasurements> m(fetched<CGetMeasurements>(&m_client, angle.getName()));
        QCOMPARE(m->measurementInfo.standardData.size(), 1);
        // The values travel as text joined by "|", and 3.0 is written without decimals.
        QCOMPARE(m->measurementInfo.standardData.at(0).mean, QStringLiteral("12.5|3"));
        // The object was built with false, yet a created definition is stored as added by the
        // user.
        QCOMPARE(m->measurementInfo.userAdded, true);
        std::unique_ptr<CGetGuidelines> g(fetched<CGetGuidelines>(&m_client, line.getName()));
        QCOMPARE(g->guidelineInfo.description, line.getDescription());
        QCOMPARE(QImage::fromData(g->guidelineInfo.descriptionImage).pixel(1, 1), QColor(Qt::red).rgb());

        // A new analysis: its landmark list comes from what it reaches.
        CAnalysis analysis(&m_client, kCeph, QStringLiteral("Mine"), QStringLiteral("My analysis"), true, false);
        analysis.clearGroupsAndGuidelines();
        analysis.setMeasurementGroups({SMeasurementsGroup{QStringLiteral("G1"), {item("Mid angle", 1, {{"display", 1}})}},
                                       SMeasurementsGroup{QStringLiteral("G2"), {item("SNB", 1)}}});
        analysis.setStoredGuidelineNames({QStringLiteral("MidOr")});
        QCOMPARE(analysis.postAnalysis(), 0);
        std::unique_ptr<CGetAnalyses> a(fetched<CGetAnalyses>(&m_client, QStringLiteral("Mine")));
        QStringList landmarks;
        for (const auto& l : a->analysisInfo.landmarks)
            landmarks.append(l.name);
        // MidSN and Or are the parameters of MidOr, Po is one of Mid angle, and S and N are those
        // of MidSN. Each name is listed once, and the comparison covers the order as well.
        QCOMPARE(landmarks, QStringList({"MidSN", "Or", "Po", "S", "N", "B-Point", "A-Point"}));

        // The first modify meets the fault switch; the same one then goes through.
        analysis.setGuidelineNames({QStringLiteral("MidOr"), QStringLiteral("SN")});
        // SNB moves from G2 to the front of G1, which leaves G2 empty.
        analysis.setEditedMeasurementGroups({edited("G1", {"SNB", "Mid angle"}), edited("G2", {})});
        // Fails with the 500 set up in initTestCase.
        QCOMPARE(analysis.putAnalysis(false), -1);
        // The guideline SN is not taken over as stored, so the repeated modify still sends it as
        // added.
        QCOMPARE(analysis.getStoredGuidelineNames(), QStringList({"MidOr"}));
        QCOMPARE(analysis.putAnalysis(false), 0);
        a.reset(fetched<CGetAnalyses>(&m_client, QStringLiteral("Mine")));
        // The emptied G2 is no longer in the server's reply.
        QCOMPARE(a->analysisInfo.measurementGroups.size(), 1);
        QCOMPARE(a->analysisInfo.measurementGroups.at(0).measurements.size(), 2);
        QCOMPARE(a->analysisInfo.measurementGroups.at(0).measurements.at(0).name, QStringLiteral("SNB"));
        // Mid angle kept its display information although the edit gave none.
        QCOMPARE(a->analysisInfo.measurementGroups.at(0).measurements.at(1).displayInfo, QJsonObject({{"display", 1}}));
        QCOMPARE(a->analysisInfo.guidelines.size(), 2);

        // Flag, order and the using lists.
        QCOMPARE(analysis.updateDisused(true), 0);
        QCOMPARE(analysis.postAnalysesOrder({QStringLiteral("Mine"), QStringLiteral("Downs")}), 0);
        CGetAnalysesP2 list(&m_client);
        list.modalityIndex = modalityIndexFromName(kCeph);
        // Set up before send, as in fetched, so that the signal cannot be missed.
        QSignalSpy listed(&list, &kpquellarclient::CApiBase::signalFinished);
        QCOMPARE(list.send(), 0);
        QVERIFY(listed.wait(10000));
        // Only the two names of the posted order are checked; they lead the list.
        QCOMPARE(list.analyses.at(0).name, QStringLiteral("Mine"));
        QCOMPARE(list.analyses.at(1).name, QStringLiteral("Downs"));
        QCOMPARE(list.analyses.at(0).disused, true);
        QCOMPARE(line.loadUsingAnalysisListFromServer(), 0);
        QCOMPARE(line.getUsingAnalysisList(), QVector<QString>({"Mine"}));
        QCOMPARE(analysis.postMeasurementGroupsOrder({QStringLiteral("G1")}, QStringLiteral("Mine")), 0);

        // Changes and deletions; what is still referred to stays.
        line.setLabel(QStringLiteral("Renamed"));
        // The flag is sent as the object holds it, so userAdded turns from the true of the create
        // into false.
        QCOMPARE(line.putDataToServer(), 0);
        g.reset(fetched<CGetGuidelines>(&m_client, line.getName()));
        QCOMPARE(g->guidelineInfo.label, QStringLiteral("Renamed"));
        QCOMPARE(g->guidelineInfo.userAdded, false);
        // Refused because the analysis Mine still uses the guideline; the landmark below is
        // refused because the guideline names it.
        QCOMPARE(line.deleteDataFromServer(), -1);
        QCOMPARE(mid.deleteDataFromServer(), -1);
        // With the analysis gone the guideline can be deleted, and after that the landmark. In
        // another order these calls would fail like the two above.
        QCOMPARE(analysis.deleteAnalysis(), 0);
        QCOMPARE(line.deleteDataFromServer(), 0);
        QCOMPARE(mid.deleteDataFromServer(), 0);
        QCOMPARE(angle.putDataToServer(), 0);
        QCOMPARE(angle.deleteDataFromServer(), 0);
        QCOMPARE(angle.deleteDataFromServer(), -1);
        // The guideline no longer exists, so the request fails, and the list from the earlier load
        // stays as it was.
        QCOMPARE(line.loadUsingAnalysisListFromServer(), -1);
        QCOMPARE(line.getUsingAnalysisList(), QVector<QString>({"Mine"}));
    }

    void racesAndCopies()
    {
        CRace races(&m_client);
        // Counted instead of fixed, since the server starts with races of its own and earlier
        // tests add to them.
        const int before = races.getRaceList().size();
        QVERIFY(before >= 1);
        // The slash and the spaces in the name test its encoding: the copy and the delete below
        // have to reach the same race by it.
        QCOMPARE(races.postRaceToServer({QStringLiteral("East / West"), QStringLiteral("East and West"), false}), 0);
        // A create leaves the object's list alone; the new race appears after the next load.
        QCOMPARE(races.getRaceList().size(), before);
        QCOMPARE(races.loadDataFromServer(), 0);
        QCOMPARE(races.getRaceList().size(), before + 1);
        // Sent with false but stored as added by the user, as with the other created definitions.
        QCOMPARE(races.getRaceList().last().userAdded, true);

        auto* copy = new CPostStandardDataCopyByRace(&m_client);
        copy->sourceRaceName = QStringLiteral("Caucasian");
        copy->targetRaceName = QStringLiteral("East / West");
        QSignalSpy copied(copy, &kpquellarclient::CApiBase::signalFinished);
        QCOMPARE(copy->send(), 0);
        QVERIFY(copied.wait(10000));
        // The first argument of signalFinished tells whether the request succeeded.
        QCOMPARE(copied.first().first().toBool(), true);
        delete copy;
        std::unique_ptr<CGetMeasurements> m(fetched<CGetMeasurements>(&m_client, QStringLiteral("SNA")));
        int copies = 0;
        for (const auto& e : m->measurementInfo.standardData)
            copies += e.race == QLatin1String("East / West") ? 1 : 0;
        QVERIFY(copies > 0);

        QCOMPARE(races.deleteRaceFromServer(QStringLiteral("East / West")), 0);
        QCOMPARE(races.deleteRaceFromServer(QStringLiteral("East / West")), -1);

        // A failed load keeps the list.
        kprestclient::CHttpClient nowhere;
        // Nothing listens on this port, so the load in the constructor fails and the list stays
        // empty.
        nowhere.setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
        CRace lost(&nowhere);
        QVERIFY(lost.getRaceList().isEmpty());
    }

    // An account without the right changes nothing: every list reads the same.
    void refusalForViewer()
    {
        const QString viewerToken = m_server.requestUserToken(m_server.viewerUser(), m_server.password());
        QVERIFY(!viewerToken.isEmpty());
        const QStringList lists{"analysesbyallmodalities", "landmarksbyallmodalities", "guidelinesbyallmodalities",
                                "measurementsbyallmodalities", "races", "analysesp2/modality/Cephalo_Lateral"};
        // Reads with the token of the full account, not the viewer's, so that a difference can
        // only come from changed data.
        const auto snapshot = [&] {
            QList<QByteArray> out;
            for (const QString& list : lists)
                out.append(rawGet(m_server.baseUrl() + QStringLiteral("/api/v1/zezedor/") + list, m_token));
            return out;
        };
        const QList<QByteArray> before = snapshot();
        // Makes sure the snapshot holds real data; two empty or failed replies would also compare
        // equal.
        QVERIFY(before.first().contains("Steiner"));

        kprestclient::CHttpClient viewer;
        viewer.setBaseUrl(m_server.baseUrl());
        viewer.setBearerToken(viewerToken);
        CLogCapture log({QStringLiteral("Formulary")});
        // The label differs from the stored one, so a modify that got through would show in the
        // snapshot.
        CAnalysis steiner(&viewer, kCeph, QStringLiteral("Steiner"), QStringLiteral("x"), false, false);
        steiner.setEditedMeasurementGroups({edited("Skeletal", {"SNA"})});
        QCOMPARE(steiner.putAnalysis(false), -1);
        QCOMPARE(steiner.updateDisused(true), -1);
        QCOMPARE(steiner.postAnalysesOrder({QStringLiteral("Downs")}), -1);
        QCOMPARE(steiner.postMeasurementGroupsOrder({QStringLiteral("Dental")}, QStringLiteral("Steiner")), -1);
        QCOMPARE(steiner.deleteAnalysis(), -1);
        CAnalysis fresh(&viewer, kCeph, QStringLiteral("New"), QStringLiteral("New"), true, false);
        QCOMPARE(fresh.postAnalysis(), -1);
        CLandmark s(&viewer, kCeph, QStringLiteral("S"), QStringLiteral("S"), false);
        QCOMPARE(s.putDataToServer(), -1);
        QCOMPARE(s.deleteDataFromServer(), -1);
        // A name that is not stored yet, so the refusal cannot come from a conflict.
        CGuideline sn(&viewer, kCeph, QStringLiteral("SN2"), QStringLiteral("SN2"), false);
        QCOMPARE(sn.postDataToServer(), -1);
        CMeasurement sna(&viewer, kCeph, QStringLiteral("SNA"), QStringLiteral("SNA"), false);
        QCOMPARE(sna.putDataToServer(), -1);
        CRace races(&viewer);
        QCOMPARE(races.postRaceToServer({QStringLiteral("R"), QStringLiteral("R"), true}), -1);
        QCOMPARE(races.deleteRaceFromServer(QStringLiteral("Asian")), -1);
        // One refusal for each of the twelve calls above that expect -1: five on Steiner, one on
        // the new analysis, two on the landmark, one each on guideline and measurement, two on
        // races. A call added above changes this number.
        QCOMPARE(log.lines().filter(QStringLiteral("NetworkError (201)")).size(), 12); // access denied
        QCOMPARE(snapshot(), before);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestFormularyEditing)
#include "test_editing.moc"
