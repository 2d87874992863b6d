// The demo clinic's 3D photo visit on the imaging server stand-in: K0002's
// simulation visit holds a frontal photo beside the lateral photo and the
// traced cephalogram, and the real landmark detector finds a face in it that
// is large enough for the face library.
#include "appfolders.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "photolandmarks.h"
#include "settings/csettingdata.h"

#include <QDir>
#include <QtTest>

using namespace kalvora;

// One server, client and recordset store serve the whole class. initTestCase hands their addresses
// to the CCommonstore singleton, which outlives this object, so cleanupTestCase has to take them
// out again.
class TestPhoto3DDemo : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    kprestclient::CHttpClient m_client;
    kalvora::CSettingData m_settings {nullptr};
    // Built in initTestCase from the address of m_client. Members are destroyed in reverse order,
    // so the client declared above outlives it even if cleanup stops early.
    std::unique_ptr<CRecordsetData> m_data;

private slots:
    void initTestCase()
    {
        // The program's own names: the detector writes its result beside the program's data.
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
        QCoreApplication::setApplicationName(QStringLiteral("Kalvora"));
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_server.errorText()));
        // The address and the token are asked for once the server has started, and both must be
        // set before the client serves a request.
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestClientToken());
        CCommonstore::getInstance().setHttpClient(&m_client);
        CCommonstore::getInstance().setSettingData(&m_settings);
        m_data.reset(new CRecordsetData(&m_client));
        CCommonstore::getInstance().setRecordsetData(m_data.get());
        QVERIFY(QDir().mkpath(getImagesFolder()));
        // absolutePath() drops the file name, so this makes the folder that will hold the
        // detector's result and not the result itself.
        QVERIFY(QDir().mkpath(QFileInfo(photo3d::detectorResultPath()).absolutePath()));
    }
    void cleanupTestCase()
    {
        // The singleton lets go of the pointers before m_data is destroyed and the server stops,
        // so it is not left holding a dead object.
        CCommonstore::getInstance().setRecordsetData(nullptr);
        CCommonstore::getInstance().setSettingData(nullptr);
        CCommonstore::getInstance().setHttpClient(nullptr);
        m_data.reset();
        m_server.stop();
    }

    void frontalPhotoWithAFaceTheDetectorFinds()
    {
        QCOMPARE(m_data->setChartNo(QStringLiteral("K0002")), 0);
        QCOMPARE(m_data->loadRecordsetsFromServer(), 0);
        SRecordsetKey key;
        // The visit is looked up by date. Without a match the key stays as constructed, and the
        // isValid() check stops the test before anything is loaded for it.
        for (const CRecordset& recordset : m_data->getRecordsets())
            if (recordset.getCreatedDate() == QDate(2024, 9, 10))
                key = recordset.getRecordsetKey();
        QVERIFY(key.isValid());
        QCOMPARE(m_data->loadRecordsetImagesFromServer(key), 0);
        const QVector<CRecordsetImage> pa = m_data->getRecordsetImagesByModality(key, QStringLiteral("Photo_PA"));
        QCOMPARE(pa.size(), 1);
        QCOMPARE(m_data->getRecordsetImagesByModality(key, QStringLiteral("Photo_Lateral")).size(), 1);
        const QVector<CRecordsetImage> cephs = m_data->getRecordsetImagesByModality(key, QStringLiteral("Cephalo_Lateral"));
        QCOMPARE(cephs.size(), 1);
        QVERIFY(cephs.first().isTraced());

        CRecordsetImage photo = pa.first();
        const QImage picture = photo.getImage(false);
        QVERIFY(!picture.isNull());
        QVERIFY(QFile::exists(photo.getLocalFileName()));
        QVERIFY(runLandmarkDetector(qEnvironmentVariable("POINTFINDER_PROGRAM"), photo.getLocalFileName(), QPointF(),
                                    120000));
        const QMap<QString, QPoint> found = readDetectedLandmarks();
        QCOMPARE(found.size(), 11);
        // value() gives (0, 0) for a missing name. A missing chin therefore fails the distance
        // check below instead of passing unnoticed.
        const QPoint rightEye = found.value(QStringLiteral("the centre of the right eye"));
        const QPoint leftEye = found.value(QStringLiteral("the centre of the left eye"));
        const QPoint chin = found.value(QStringLiteral("the bottom edge of the chin center"));
        // The person faces the camera, so the right eye lies on the left of the picture. Swapped
        // names or a mirrored photo would fail here.
        QVERIFY(rightEye.x() < leftEye.x());
        // Eyes to chin alone over 512 pixels: the face box the library measures is larger still.
        QVERIFY2(chin.y() - (rightEye.y() + leftEye.y()) / 2 >= 512, qPrintable(QString::number(chin.y())));
        QVERIFY(QRect(QPoint(0, 0), picture.size()).contains(chin));
    }
};

KALVORA_TEST_MAIN(TestPhoto3DDemo)
#include "test_photo3ddemo.moc"
