// The demo clinic's 3D photo visit, end to end the way the program runs it:
// K0002's visit of 2025-09-16 on the imaging server stand-in, the real
// landmark detector beside the program and the real face library. The
// creation dialog marks the frontal photo from the detector and the profile
// from the traced cephalogram, Done fits a face that the preview shows, and
// Save adds a "Photo_3D" image to the visit.
//
// The detector is found in the program's folder: the test runs a copy of
// itself from an isolated program folder holding the detector, with the
// build's setting and data folders beside it.

#include "c3dphotocreatedialog.h"

#include "appfolders.h"
#include "ccontrolitemphotolandmarklist.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "cuifxmessagedialog.h"
#include "data/recordset/crecordsetdata.h"
#include "layout/clayout.h"
#include "modaldriver.h"
#include "patienttabfixture.h"
#include "photolandmarks.h"
#include "landmarklistdefaults.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace kalvora;

namespace {

const QString kPA = QStringLiteral("Photo_PA");
const QString kLateral = QStringLiteral("Photo_Lateral");
const char* const kChildVariable = "KALVORA_PHOTO3D_DEMO_CHILD";

} // namespace

class TestPhoto3DDemoVisit : public QObject
{
    Q_OBJECT

    static viewdeck::CView2D* view(C3DPhotoCreateDialog& dialog, const QString& modality)
    {
        return qobject_cast<viewdeck::CView2D*>(dialog.viewWidget()->viewByDedicatedModality(modality));
    }

    void createSaveInTheDemoVisit()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
        QCoreApplication::setApplicationName(QStringLiteral("Kalvora"));
        QCOMPARE(photo3d::detectorProgramPath(), QCoreApplication::applicationDirPath() + QStringLiteral("/pointfinder"));
        QVERIFY(QFileInfo(photo3d::detectorProgramPath()).isExecutable());
        ktest::CImagingServerStandin standin;
        QVERIFY2(standin.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(standin.errorText()));
        CHubFixture hub(standin.baseUrl(), standin.requestClientToken());
        CRecordsetData* data = hub.recordsets();
        data->setChartNo(QStringLiteral("K0002"));
        QCOMPARE(data->loadRecordsetsFromServer(), 0);
        SRecordsetKey key;
        for (const CRecordset& recordset : data->getRecordsets()) {
            if (recordset.getCreatedDate() == QDate(2025, 9, 16))
                key = recordset.getRecordsetKey();
        }
        QVERIFY(key.isValid());
        QCOMPARE(data->loadRecordsetImagesFromServer(key), 0);
        for (const QString& modality : {kPA, kLateral, QStringLiteral("Cephalo_Lateral")})
            QCOMPARE(data->getRecordsetImagesByModality(key, modality).size(), 1);
        QVERIFY(data->getRecordsetImagesByModality(key, QStringLiteral("Cephalo_Lateral")).first().isTraced());
        QVERIFY(data->getRecordsetImagesByModality(key, QStringLiteral("Photo_3D")).isEmpty());
        QVERIFY(QDir().mkpath(getImagesFolder()));
        QVERIFY(QDir().mkpath(QFileInfo(photo3d::detectorResultPath()).absolutePath()));
        CRecordset recordset = data->getRecordset(key);

        C3DPhotoCreateDialog dialog(&recordset, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Marked once the detector ended.
        QVERIFY(QTest::qWaitFor([&] { return dialog.landmarkListItem()->isEnabled(); }, 240000));

        // The frontal landmarks are the detector's, not the list's fractions.
        viewdeck::CView2D* front = view(dialog, kPA);
        QVERIFY(front);
        const QSize frontSize = front->imageSize(front->getSelectedImage());
        const QVector<SPhotoLandmark> defaults = listDefaults(kPA);
        const QVector<viewdeck::SOverlayInfo> frontal = front->getOverlays();
        QCOMPARE(frontal.size(), defaults.size());
        int moved = 0;
        for (int i = 0; i < frontal.size(); ++i) {
            const QVector2D fraction(defaults[i].x * frontSize.width(), defaults[i].y * frontSize.height());
            moved += (frontal[i].points.first() - fraction).length() > 1.0f ? 1 : 0;
        }
        QCOMPARE(moved, frontal.size());
        // The profile is the traced soft tissue mapped onto the photo: all
        // on the photo and spanning a face box the library accepts.
        for (const SPhotoLandmark& landmark : dialog.landmarks().value(kLateral))
            QVERIFY2(landmark.positioned, qPrintable(landmark.name));
        viewdeck::CView2D* side = view(dialog, kLateral);
        const QSize sideSize = side->imageSize(side->getSelectedImage());
        float top = sideSize.height(), bottom = 0;
        for (const viewdeck::SOverlayInfo& overlay : side->getOverlays()) {
            const QVector2D p = overlay.points.first();
            QVERIFY2(QRectF(QPointF(0, 0), QSizeF(sideSize)).contains(p.toPointF()), qPrintable(overlay.strName));
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        QVERIFY2(1.5f * (bottom - top) >= 512.0f, qPrintable(QString::number(bottom - top)));

        // Done fits; the preview shows the face and Save stores it.
        CModalDriver driver;
        bool previewed = false;
        QStringList boxes;
        // One answer: Save in the preview, or Cancel in an error box (its text kept).
        driver.expect([&previewed, &boxes](QWidget* widget) {
            if (widget->objectName() == QLatin1String("C3DPhotoPreviewDialog")) {
                previewed = true;
                static_cast<QDialog*>(widget)->accept();
                return true;
            }
            auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
            if (!box)
                return false;
            boxes << box->textLabel()->text();
            for (QAbstractButton* button : box->buttonBox()->buttons()) {
                if (button->text() == QLatin1String("Cancel") && button->isVisible()) {
                    button->click();
                    return true;
                }
            }
            box->reject();
            return true;
        });
        dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 600000));
        QVERIFY2(previewed && boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        const QString created = dialog.createdFileName();
        QVERIFY2(created.endsWith(QStringLiteral(".3dp")), qPrintable(created));
        QCOMPARE(data->loadRecordsetImagesFromServer(key), 0);
        const QVector<CRecordsetImage> stored = data->getRecordsetImagesByModality(key, QStringLiteral("Photo_3D"));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().getFileName(), created);
    }

private slots:
    void demoVisitMakesA3DPhoto()
    {
        if (qEnvironmentVariableIsSet(kChildVariable)) {
            createSaveInTheDemoVisit();
            return;
        }
        // The program folder: this test and the detector in bin, copies of the build's setting and data beside.
        const ktest::CTestEnvironment& env = ktest::environment();
        const QString self = env.installFile(QCoreApplication::applicationFilePath());
        QVERIFY(!self.isEmpty());
        QVERIFY(!env.installFile(qEnvironmentVariable("POINTFINDER_PROGRAM")).isEmpty());
        for (const QString& folder : {QStringLiteral("setting"), QStringLiteral("data"), QStringLiteral("resource")})
            QVERIFY2(env.installRuntimeFolder(folder), qPrintable(folder));
        QProcess child;
        QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
        childEnv.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        childEnv.insert(QStringLiteral("LD_LIBRARY_PATH"), ktest::CTestEnvironment::buildDir() + QStringLiteral("/bin"));
        child.setProcessEnvironment(childEnv);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(self, {QStringLiteral("demoVisitMakesA3DPhoto")});
        QVERIFY(child.waitForFinished(840000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.right(6000).constData());
        QVERIFY2(output.contains("PASS   : TestPhoto3DDemoVisit::demoVisitMakesA3DPhoto()"), output.right(6000).constData());
    }
};

KALVORA_TEST_MAIN(TestPhoto3DDemoVisit)
#include "test_photo3ddemovisit.moc"
