// The demo clinic's simulation tables read from the imaging server stand-in
// through the request classes, and a tracing of its landmarks moved with them.
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "cvtostomovement.h"
#include "cvtostooverlay.h"
#include "analysis/canalysisdata.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "transfer/cblockingcall.h"
#include "zezedor/cgetvtostocontrolpoints.h"
#include "zezedor/cgetvtostosettings.h"

#include <QtTest>

using kalvora::CVtoStoMovement;
using kalvora::CVtoStoOverlay;

namespace {

// A landmark is an overlay record with a single point, given in image pixels.
viewdeck::SOverlayInfo landmark(const QString& name, float x, float y)
{
    viewdeck::SOverlayInfo record;
    record.type = viewdeck::OverlayLandmark;
    record.strName = name;
    record.points = {QVector2D(x, y)};
    return record;
}

// value(0) returns a default point, (0, 0), for a record without points. A missing landmark
// therefore fails the comparison and does not index out of range.
QVector2D pointOf(CVtoStoOverlay& set, const char* name) { return set.findOverlay(QString::fromLatin1(name)).points.value(0); }

} // namespace

// The tables travel from the local server through the HTTP client and the request classes into
// plain vectors, and a movement then works on those vectors.
class TestVtoStoStandin : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    kprestclient::CHttpClient m_client;
    kalvora::CSettingData m_settings {nullptr};
    // Declared after m_client and so destroyed before it, since the registry was constructed with
    // a pointer to that client.
    std::unique_ptr<kalvora::CAnalysisData> m_registry;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_server.errorText()));
        // The address and the token are asked for only after start() has succeeded, and both must
        // be set before the first request below.
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestClientToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
        m_registry.reset(new kalvora::CAnalysisData(&m_client));
        QCOMPARE(m_registry->loadAllAnalysisDataFromServer(true), 0);
        // The registry is published only once it has loaded: a failed QCOMPARE above returns
        // before this line.
        kalvora::CCommonstore::getInstance().setAnalysisData(m_registry.get());
    }
    void cleanupTestCase()
    {
        // The store lets go of the registry, settings and client before the server stops, so no
        // later user finds them through it.
        kalvora::CCommonstore::getInstance().setAnalysisData(nullptr);
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
        m_server.stop();
    }

    void tablesMoveTheDemoTracing()
    {
        QVector<SVtoStoControlPoint> points;
        auto* pointRequest = new kpquellarclient::zezedor::CGetVTOSTOControlPoints(&m_client);
        QCOMPARE(kalvora::CBlockingCall::execute(pointRequest, QStringLiteral("CGetVTOSTOControlPoints"), 30000,
                                                 [&](bool ok, int, int) {
                                                     // The list is copied out inside the callback, and
                                                     // the request is not touched after execute()
                                                     // returns. If the request fails, the vector stays
                                                     // empty.
                                                     if (ok)
                                                         points = pointRequest->controlPoints;
                                                 }),
                 0);
        QVector<SVtoStoSetting> ratios;
        auto* settingRequest = new kpquellarclient::zezedor::CGetVTOSTOSettings(&m_client);
        QCOMPARE(kalvora::CBlockingCall::execute(settingRequest, QStringLiteral("CGetVTOSTOSettings"), 30000,
                                                 [&](bool ok, int, int) {
                                                     if (ok)
                                                         ratios = settingRequest->settings;
                                                 }),
                 0);
        // Lower bounds and not exact counts, so the demo tables may grow. The rows checked by name
        // must stay first.
        QVERIFY(points.size() >= 3);
        QCOMPARE(points.first().controlPointLandmarkName, QStringLiteral("Maxilla 1 crown"));
        QCOMPARE(points.first().rotateCenterLandmarkName, QStringLiteral("Maxilla 1 root"));
        QVERIFY(ratios.size() >= 9);
        QVERIFY(!ratios.first().softTissueLandmarkMovements.first().userUpdated);

        // A tracing of the demo's lateral landmarks.
        CVtoStoOverlay set;
        set.setImageSize(QSize(1200, 1500));
        set.setPixelSpacing(0.1f, 0.1f);
        // Image y grows downwards, from N at 300 to Me at 1120, so the -5 used below moves a point
        // up.
        set.setSimulationOverlays({landmark("N", 700, 300), landmark("A-Point", 720, 700), landmark("B-Point", 700, 950),
                                   landmark("Pogonion", 710, 1050), landmark("Me", 680, 1120), landmark("Gn", 700, 1100),
                                   landmark("Go", 350, 950), landmark("Maxilla 1 crown", 740, 820), landmark("Maxilla 1 root", 690, 680),
                                   landmark("Mandible 1 crown", 730, 830), landmark("Mandible 1 root", 680, 960), landmark("Subnasale", 800, 690),
                                   landmark("Pronasale", 860, 600), landmark("Labrale superior", 820, 780), landmark("Labrale inferius", 810, 880),
                                   landmark("Soft tissue pogonion", 780, 1070)});
        set.extractProfileLandmarks();
        QVERIFY(set.hasAllLandmarks());

        CVtoStoMovement movement;
        movement.setModality(QStringLiteral("Cephalo_Lateral"));
        movement.setClassName(QStringLiteral("Class I"));
        movement.setControlPoints(&points);
        movement.setSettings(&ratios);
        movement.setOverlay(set);
        // The returned reference is kept and read again after the second movement, so it has to
        // show the movement's current state and not a snapshot.
        CVtoStoOverlay& moved = movement.applyMovement(QStringLiteral("Maxilla 1 crown"), 10, -5, 0);
        QCOMPARE(pointOf(moved, "Maxilla 1 crown"), QVector2D(750, 815));
        // The root is shifted by the same (10, -5) as the crown, from (690, 680), so the tooth
        // moves without tilting.
        QCOMPARE(pointOf(moved, "Maxilla 1 root"), QVector2D(700, 675));
        QCOMPARE(pointOf(moved, "Labrale superior"), QVector2D(826, 778)); // 0.6 and 0.4 of the drag
        // From (800, 690) this is 0.3 of the 10 across and 0.2 of the 5 upwards, a smaller share
        // than the upper lip gets.
        QCOMPARE(pointOf(moved, "Subnasale"), QVector2D(803, 689));
        // The lower lip stays where it was: dragging the upper incisor gives it no share.
        QCOMPARE(pointOf(moved, "Labrale inferius"), QVector2D(810, 880));

        // The chin turned about gonion carries the lower incisor and the soft chin.
        movement.applyMovement(QStringLiteral("Pogonion"), 0, 0, -5.0f);
        // Pogonion starts 360 to the right of Go and 100 below it, so a turn that raises the chin
        // lowers its y. Only the direction is checked, not the exact point.
        QVERIFY(pointOf(moved, "Pogonion").y() < 1050.0f);
        QVERIFY(pointOf(moved, "Soft tissue pogonion") != QVector2D(780, 1070));
        // Both movements act on the moved overlay; the initial one must still hold the traced
        // position.
        QCOMPARE(pointOf(movement.getInitialOverlay(), "Pogonion"), QVector2D(710, 1050));
    }
};

// No widget or view is used here, so the variant without a GUI is enough.
KALVORA_TEST_GUILESS_MAIN(TestVtoStoStandin)
#include "test_vtostostandin.moc"
