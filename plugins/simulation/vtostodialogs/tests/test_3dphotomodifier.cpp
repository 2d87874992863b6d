// The 3D photo modifier with the real face library on the imaging server
// stand-in: K0002's simulation visit gets a 3D photo fitted from synthetic
// photos of the kit's model, its face model and a PA photo; the modifier
// downloads the model, moves its surface points, writes "<base>_morph.fg"
// and exports the mesh; the morphing and comparing dialogs show it in 3D.
#include "kitmodelphoto.h"
#include "c3dphotocreatethread.h"
#include "c3dphotomodifier.h"
#include "ccapturehelper.h"
#include "cimagingserverstandin.h"
#include "controller/cviewcontroller3d.h"
#include "ctestenvironment.h"
#include "cuiprogressdialog.h"
#include "cvtostocomparingdialog.h"
#include "cvtostomorpher.h"
#include "cvtostomorphingdialog.h"
#include "data/recordset/crecordsetdata.h"
#include "fkfiducials.h"
#include "fkmesh.h"
#include "fkmodel.h"
#include "folders/appfolders.h"
#include "layout/clayout.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patienttabfixture.h"
#include "photo3dpackage.h"
#include "transfer/cfiletransferhelper.h"
#include "view/ctile.h"
#include "view/cview3d.h"
#include "vtostodialogsupport.h"
#include "vtostofixture.h"
#include "widget/cwidget.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

using namespace kalvora;
using namespace vtostotest;

namespace {

// The face model's server name has to end in this date and number, and the plan entry that fill()
// builds lies on the same day.
const SRecordsetKey kVisit(QDate(2024, 9, 10), 1);
const QString kChart = QStringLiteral("K0002");
// Both texts are compared verbatim with the message box, so a change of wording in the modifier
// has to be repeated here.
const char kFailed[] = "3D Photo creation failed. Please check landmarks on 2D Photos.";
const char kNoModel[] = "Creating a 3D Photo requires PA photo and lateral photo.";

// A photo of the kit's model with its marked points, as the creation dialog hands it over.
Facesmith::SImageInfo photoRecord(bool frontal, const QString& path)
{
    // The fit data is found relative to the test program, not to the working directory.
    return kitphoto::photoRecord(
        frontal, path, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../data/fg/photofit/")));
}

// The "v" lines of an OBJ file.
QVector<QVector3D> objVertices(const QString& path)
{
    QVector<QVector3D> vertices;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return vertices;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // The blank after the v keeps out texture coordinates (vt) and normals (vn), which also
        // start with that letter.
        if (!line.startsWith("v "))
            continue;
        // simplified() drops the line end and repeated blanks, so a vertex line splits into its
        // tag and three numbers. Lines with another number of parts are skipped.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() == 4)
            vertices << QVector3D(parts.at(1).toFloat(), parts.at(2).toFloat(), parts.at(3).toFloat());
    }
    return vertices;
}

// The simulation's five soft-tissue landmarks (and "Point 4"), unmoved.
CVtoStoMovement unmoved()
{
    // All landmarks sit on one spot, since only the shift between the two tracings matters. "Point
    // 4" has to be among them: without it the throat entry would be logged as having no point, and
    // the ten skipped entries expected below would be nine.
    QVector<viewdeck::SOverlayInfo> records;
    for (const char* name : {"Subnasale", "Upper lip", "Lower lip", "Soft tissue pogonion", "Soft tissue gnathion",
                             "Point 4"})
        records << landmark(QString::fromLatin1(name), QVector2D(400, 300));
    CVtoStoOverlay set;
    set.setImageSize(QSize(1000, 1000));
    set.setPixelSpacing(0.1f, 0.1f);
    set.setSimulationOverlays(records);
    CVtoStoMovement movement;
    movement.setOverlay(set);
    return movement;
}

// Counts lines that contain the part, not occurrences, so a line with two hits adds one.
int count(const QStringList& lines, const QString& part)
{
    int n = 0;
    for (const QString& line : lines)
        n += line.contains(part) ? 1 : 0;
    return n;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. initTestCase() builds the server,
// the patient's 3D photo and the face model that the other slots use, and the cancelling test has
// to stay last. The slots share the images folder too, so several of them plant or delete a file
// there first, to prove that what they find comes from their own run.
class TestPhotoModifier : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_standin;
    // Built in initTestCase(), because it needs the address and token of a server that is already
    // running.
    std::unique_ptr<CHubFixture> m_hub;
    std::unique_ptr<CAnalysisData> m_registry;
    // fill() passes the addresses of these two lists to the movement, so they are members and
    // outlive the dialogs.
    QVector<SVtoStoControlPoint> m_points = controlPoints();
    QVector<SVtoStoSetting> m_ratios = settings();
    CRecordset m_recordset;
    QTemporaryDir m_dir;
    QString m_modelName;          // the face model's name on the server
    // The reference for the still and the moved mesh, which are compared with it vertex by vertex
    // at the same index.
    QVector<QVector3D> m_original; // the fitted model's exported mesh

    // Uploads a file as an image of the visit with the given modality.
    bool addImage(const QString& file, int kind, const QString& modality, const QString& thumbnail)
    {
        // Two steps: the file goes up first and the server returns a name for it, then an image
        // record with that name is added to the visit. A failed upload adds no record.
        QString serverName;
        if (CFileTransferHelper::uploadImageFileToServer(&m_hub->client(), kChart, kind, QString(), file, &serverName,
                                                         QString(), thumbnail)
            != 0)
            return false;
        CRecordsetImage image;
        image.setModality(modality);
        image.setFileName(serverName);
        image.setImportedDateTime(QDateTime::currentDateTime());
        CCaptureHelper helper(nullptr);
        helper.setRecordsetKey(kVisit);
        return helper.addRecordsetImageOnServer(image) == 0;
    }

    // A modifier as the dialogs set it up, its mesh written to "<Images>/<name>.obj".
    std::unique_ptr<C3DPhotoModifier> modifier(QWidget* parent, CVtoStoMovement* movement, const QString& model,
                                               const QString& name)
    {
        // The modifier gets plain pointers to its parent and the movement. The tests declare both
        // before it, so it is destroyed first, while they still exist.
        std::unique_ptr<C3DPhotoModifier> m(new C3DPhotoModifier(parent));
        m->setLogComponent("VTOSTO");
        m->setRecordset(m_recordset);
        m->setVtoStoMovement(movement);
        m->setModelFileName(model);
        m->setObjFilePath(getImagesFolder() + QLatin1Char('/') + name + QStringLiteral(".obj"));
        m->setProgressText(QStringLiteral("Creating a 3D Photo for Morphing..."));
        return m;
    }

    template <typename TDialog>
    void fill(TDialog& dialog)
    {
        // A template, because the morphing and the comparing dialog are both filled through
        // setters of the same names.
        CVtoStoOverlay original;
        original.setImageSize(QSize(1000, 1000));
        original.setPixelSpacing(0.1f, 0.1f);
        original.setSimulationOverlays(tracing());
        original.extractProfileLandmarks();
        original.buildOverlays();
        CVtoStoMovement movement;
        movement.setModality(QStringLiteral("Cephalo_Lateral"));
        movement.setClassName(QStringLiteral("Class I"));
        movement.setControlPoints(&m_points);
        movement.setSettings(&m_ratios);
        movement.setOverlay(original);
        // The movement holds the tracing as it was set. The displacement, 10 and 5, is carried by
        // the second history entry alone.
        SWarpingHistoryItem start;
        start.name = start.label = QStringLiteral("Primitive");
        SWarpingHistoryItem chin;
        chin.name = chin.label = QStringLiteral("Pogonion");
        chin.kind = 1;
        chin.x = 10;
        chin.y = 5;
        dialog.setComponentName("VTOSTO");
        dialog.setRecordsetData(m_recordset, CRecordsetVTOSTO(QStringLiteral("Plan A"),
                                                              QDateTime(QDate(2024, 9, 10), QTime(9, 0)), QDateTime()));
        dialog.setOriginalOverlay(original);
        dialog.setMovementModel(movement);
        dialog.setWarpingHistory({start, chin});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The tests write files of their own into the images folder before a modifier runs, so it
        // has to exist from the start.
        QVERIFY(QDir().mkpath(getImagesFolder()));
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        const QString token = m_standin.requestClientToken();
        QVERIFY(!token.isEmpty());
        m_hub.reset(new CHubFixture(m_standin.baseUrl(), token));
        m_registry.reset(registry());
        // The store gets a plain pointer while the fixture keeps ownership, which is why
        // cleanupTestCase() resets it.
        CCommonstore::getInstance().setAnalysisData(m_registry.get());
        m_hub->recordsets()->setChartNo(kChart);
        QCOMPARE(m_hub->recordsets()->loadRecordsetsFromServer(), 0);
        for (const CRecordset& recordset : m_hub->recordsets()->getRecordsets()) {
            if (recordset.getRecordsetKey() == kVisit)
                m_recordset = recordset;
        }
        QVERIFY(m_recordset.getRecordsetKey().isValid());

        // The patient's 3D photo: fitted by the face library, packed, stored as the visit's "Photo_3D".
        const QString fitted = m_dir.filePath(QStringLiteral("photo3d.fg"));
        {
            C3DPhotoCreateThread thread;
            // wait() blocks this thread without running events. The signal is still counted,
            // because a spy is connected directly and records it in the thread that emits it.
            QSignalSpy finished(&thread, &C3DPhotoCreateThread::signalFinished3DPhotoCreateThread);
            thread.setModelPath(fitted);
            thread.setObjPath(m_dir.filePath(QStringLiteral("photo3d.obj")));
            thread.setImageInfos({photoRecord(true, m_dir.filePath(QStringLiteral("front.jpg"))),
                                  photoRecord(false, m_dir.filePath(QStringLiteral("side.jpg")))});
            thread.start();
            QVERIFY(thread.wait(180000));
            QCOMPARE(finished.count(), 1);
        }
        m_original = objVertices(m_dir.filePath(QStringLiteral("photo3d.obj")));
        // Rules out an empty or cut-off reference; otherwise an empty result mesh would pass the
        // later comparison of sizes.
        QVERIFY(m_original.size() > 100);
        const QString package = m_dir.filePath(QStringLiteral("face.3dp"));
        // The package is made from the folder that holds the fitted model and mesh, so the fit has
        // to be finished by now.
        QCOMPARE(photo3d::createPackageFile(package, m_dir.path()), 0);
        const QString thumbnail = m_dir.filePath(QStringLiteral("thumb.png"));
        QImage small(64, 64, QImage::Format_RGB32);
        small.fill(Qt::gray);
        QVERIFY(small.save(thumbnail));
        QVERIFY(addImage(package, 4, QStringLiteral("Photo_3D"), thumbnail));
        // The PA photo the 3D mode asks for.
        const QString pa = m_dir.filePath(QStringLiteral("pa.jpg"));
        QVERIFY(small.save(pa, "JPG"));
        QVERIFY(addImage(pa, 1, QStringLiteral("Photo_PA"), pa));
        // Runs after both uploads, because the recordsets were loaded before these images existed.
        m_hub->recordsets()->loadRecordsetImagesFromServer(kVisit);

        // Its face model, named as the dialogs look for it; and a broken one.
        m_modelName = vtostodialog::faceModelFileName(m_recordset);
        QVERIFY(m_modelName.endsWith(QStringLiteral("_rs20240910_1.fg")));
        QString stored;
        QCOMPARE(CFileTransferHelper::uploadPatientFile(&m_hub->client(), 4, kChart, fitted, m_modelName, &stored), 0);
        // The dialogs ask for the model by this very name, so a name altered by the server would
        // make them miss it.
        QCOMPARE(stored, m_modelName);
        const QString broken = m_dir.filePath(QStringLiteral("broken.fg"));
        {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // This file does exist on the server. Its download succeeds and the failure comes from
            // reading it, unlike "absent.fg", which can't be fetched at all.
            file.write("not a face model");
        }
        QCOMPARE(CFileTransferHelper::uploadPatientFile(&m_hub->client(), 4, kChart, broken, QStringLiteral("broken.fg"),
                                                        &stored),
                 0);
    }
    void cleanupTestCase()
    {
        // The store lets go of the registry before the fixture destroys it, and the hub goes
        // before the server it talks to.
        CCommonstore::getInstance().setAnalysisData(nullptr);
        m_hub.reset();
        m_standin.stop();
    }

    // No movement: all ten changes skipped, the model written back through its shape value and exported.
    void withoutMovementTheModelIsExportedUnchanged()
    {
        CLogCapture capture({QStringLiteral("VTOSTO")});
        QWidget owner;
        CVtoStoMovement movement = unmoved();
        auto m = modifier(&owner, &movement, m_modelName, QStringLiteral("still"));
        QCOMPARE(m->morphModelFileName(), QFileInfo(m_modelName).baseName() + QStringLiteral("_morph.fg"));
        const QString morph = getImagesFolder() + QLatin1Char('/') + m->morphModelFileName();
        {
            // A morph model of an earlier run.
            QFile stale(morph);
            // Planted so that the check at the end can tell a rewritten file from one left alone:
            // the result must not start with this word.
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("stale");
        }
        QSignalSpy finished(m.get(), &C3DPhotoModifier::signalFinished3DPhotoCreateThread);
        QSignalSpy failed(m.get(), &C3DPhotoModifier::signalError3DPhotoCreateThread);
        QVERIFY(m->start());
        // No event loop runs between start() and this check, so the download has to be complete
        // when start() returns.
        QVERIFY(QFile::exists(getImagesFolder() + QLatin1Char('/') + m_modelName)); // downloaded
        QCOMPARE(m->thread()->modelPath(), morph);
        QVERIFY(m->progressDialog() && m->progressDialog()->isVisible());
        QCOMPARE(m->progressDialog()->windowTitle(), QStringLiteral("Progress"));
        QCOMPARE(m->progressTimer()->interval(), 10);
        QVERIFY(m->progressTimer()->isActive());

        // The bar shows activity: 1, 2, ... 99, then 0 again.
        m->progressTimer()->stop();
        // With the timer stopped, only the direct calls below move the value, which makes the
        // count exact.
        QCOMPARE(m->progressValue(), 0);
        for (int i = 1; i <= 99; ++i)
            m->slotUpdateProgressRate();
        QCOMPARE(m->progressValue(), 99);
        m->slotUpdateProgressRate();
        QCOMPARE(m->progressValue(), 0);
        m->progressTimer()->start(10);

        // Runs the event loop while waiting, for up to two minutes, so that the timer and the
        // worker's signals are handled.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 120000);
        QCOMPARE(failed.count(), 0);
        QVERIFY(!m->progressDialog());
        QVERIFY(!m->progressTimer()->isActive());
        QCOMPARE(count(capture.lines(), QStringLiteral("skip apply(")), 10);
        // The leading tab matters: "skip apply(" has a blank before the word, so the skipped
        // entries are not counted here.
        QCOMPARE(count(capture.lines(), QStringLiteral("\tapply(")), 0);
        QFile written(morph);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.size() > 100 && !written.readAll().startsWith("stale"));
        const QVector<QVector3D> mesh = objVertices(getImagesFolder() + QStringLiteral("/still.obj"));
        QCOMPARE(mesh.size(), m_original.size());
        float largest = 0;
        for (int i = 0; i < mesh.size(); ++i)
            largest = std::max(largest, (mesh.at(i) - m_original.at(i)).length());
        // Positions are compared as well as the vertex count. The margin of 0.01 leaves room for
        // coordinates that went through text and back.
        QVERIFY2(largest < 0.01f, qPrintable(QString::number(largest)));
    }

    // Upper lip 2 px down at 0.1 mm per pixel, factor 2: 0.4 as the model's x;
    // in the mesh that point moves by 0.4 mm turned by the export's rotation.
    void aMovedLipMovesItsSurfacePoint()
    {
        CLogCapture capture({QStringLiteral("VTOSTO")});
        QWidget owner;
        CVtoStoMovement movement = unmoved();
        // Changes the tracing after the movement; the initial one stays at (400, 300). The first
        // point is moved because the evaluation reads no other.
        movement.overlay().findOverlay(QStringLiteral("Upper lip")).points[0] += QVector2D(0, 2);
        auto m = modifier(&owner, &movement, m_modelName, QStringLiteral("lip"));
        QSignalSpy finished(m.get(), &C3DPhotoModifier::signalFinished3DPhotoCreateThread);
        QVERIFY(m->start());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 120000);
        const QStringList lines = capture.lines();
        QCOMPARE(count(lines, QStringLiteral("\tapply(LIP_TIP_UPPER) 0.4")), 1);
        // Two entries read the upper lip. The one taking its x finds no shift and is skipped like
        // the eight of the other landmarks, which makes nine.
        QCOMPARE(count(lines, QStringLiteral("skip apply(")), 9);
        // No mandible rotation: the chin's weights are 1.
        QCOMPARE(count(lines, QStringLiteral("Soft tissue pogonion - Surf Point Label(CHIN_LOWER), 2.5, 0, 3")), 1);
        QCOMPARE(count(lines, QStringLiteral("Soft tissue pogonion - Surf Point Label(CHIN_LOWER), 1.5, 1, 1")), 1);

        const QVector<QVector3D> mesh = objVertices(getImagesFolder() + QStringLiteral("/lip.obj"));
        QCOMPARE(mesh.size(), m_original.size());
        int moved = 0;
        // Finds the vertex that moved furthest. Vertex 0 is the first candidate, so the loop
        // starts at 1.
        for (int i = 1; i < mesh.size(); ++i) {
            if ((mesh.at(i) - m_original.at(i)).length() > (mesh.at(moved) - m_original.at(moved)).length())
                moved = i;
        }
        // (0.4, 0, 0) turned by −90° about z, then 15° about x.
        const double a = 15.0 * M_PI / 180.0;
        // The first turn makes it (0, −0.4, 0), the second about (0, −0.386, −0.104). A change of
        // the export's rotation has to be followed here.
        const QVector3D expected(0.0f, float(-0.4 * std::cos(a)), float(-0.4 * std::sin(a)));
        const QVector3D delta = mesh.at(moved) - m_original.at(moved);
        // The length of the difference is tested, so a shift of the right size in a wrong
        // direction fails too.
        QVERIFY2((delta - expected).length() < 0.01f,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(delta.x()).arg(delta.y()).arg(delta.z())));
    }

    void failuresAreToldAndLeaveNoMorphModel_data()
    {
        // An empty model stands for the good one on the server. "started" is what start() returns:
        // an absent or unreadable model is found before it returns, an unwritable mesh only later.
        // "errors" counts the error signals; the absent model gives a message but no signal.
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("obj");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("errors");
        QTest::newRow("no model on the server") << "absent.fg" << "absent" << false << kNoModel << 0;
        QTest::newRow("model the library cannot read") << "broken.fg" << "broken" << false << kFailed << 1;
        QTest::newRow("mesh that cannot be written") << QString() << "no/such/folder/x" << true << kFailed << 1;
    }
    void failuresAreToldAndLeaveNoMorphModel()
    {
        QFETCH(QString, model);
        QFETCH(QString, obj);
        QFETCH(bool, started);
        QFETCH(QString, message);
        QFETCH(int, errors);
        QWidget owner;
        CVtoStoMovement movement = unmoved();
        // 3 px at 0.1 mm per pixel with factor 1 give 0.3, so the row that gets as far as the
        // export has a real change to apply.
        movement.overlay().findOverlay(QStringLiteral("Subnasale")).points[0] += QVector2D(0, 3);
        auto m = modifier(&owner, &movement, model.isEmpty() ? m_modelName : model, obj);
        const QString morph = getImagesFolder() + QLatin1Char('/') + m->morphModelFileName();
        if (model == QLatin1String("broken.fg")) {
            // Stands for the result of an earlier run. The last check wants it gone, so that an
            // old morph model can't pass for the outcome of a failed start.
            QFile stale(morph);
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("stale");
        }
        QSignalSpy finished(m.get(), &C3DPhotoModifier::signalFinished3DPhotoCreateThread);
        QSignalSpy failed(m.get(), &C3DPhotoModifier::signalError3DPhotoCreateThread);
        // Has to be armed before start(), since in the first two rows the message belongs to the
        // failure inside that call. In the third it comes later, and the wait below keeps the
        // event loop running for it.
        CModalDriver driver;
        driver.expectMessage();
        QCOMPARE(m->start(), started);
        QTRY_VERIFY_WITH_TIMEOUT(!driver.pending(), 120000);
        QCOMPARE(driver.messageTexts(), QStringList {message});
        QCOMPARE(driver.messages().first().title, QStringLiteral("WARNING"));
        QCOMPARE(failed.count(), errors);
        QCOMPARE(finished.count(), 0);
        QVERIFY(!m->progressDialog());
        QVERIFY(!m->progressTimer()->isActive());
        if (model == QLatin1String("broken.fg"))
            QVERIFY(!QFile::exists(morph));
    }

    // The dialogs' 3D modes: prepared once, the deformed model on the 3D views.
    void morphingMorphsToTheDeformedModel()
    {
        CVtoStoMorphingDialog dialog(1, nullptr);
        fill(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The morpher is null until the 2D morph has been prepared after the dialog is shown, so
        // the switch to 3D waits for it.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.morpher(), 20000);
        const QString base = dialog.morphBasePath();
        // With the old mesh deleted, finding the file later proves that this preparation wrote it.
        QFile::remove(base + QStringLiteral(".obj"));
        dialog.radio3D()->click();
        QVERIFY(dialog.radio3D()->isChecked());
        // The modifier has to exist as soon as the click returns; its result is awaited separately
        // below.
        QVERIFY(dialog.photoModifier());
        QCOMPARE(dialog.photoModifier()->modelFileName(), m_modelName);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.is3DPhotoPrepared(), 120000);
        auto* view = qobject_cast<viewdeck::CView3D*>(dialog.viewWidget3D()->selectedView());
        QVERIFY(view);
        auto* controller = qobject_cast<viewdeck::CViewController3D*>(view->layoutTile()->controller());
        QVERIFY(controller);
        // The controller holds two meshes: the deformed one is the target, and meshFile() is the
        // one the morph starts from.
        QCOMPARE(controller->targetMeshFile(), base + QStringLiteral(".obj"));
        QCOMPARE(controller->textureFile(), base + QStringLiteral("1.png"));
        QVERIFY(QFile::exists(base + QStringLiteral(".obj")) && QFile::exists(base + QStringLiteral("1.png")));
        QVERIFY(controller->meshFile().endsWith(QStringLiteral(".obj")));
        QVERIFY(QFile::exists(controller->meshFile()));
        // Start and target have to agree in their number of vertices.
        QCOMPARE(objVertices(controller->meshFile()).size(), objVertices(base + QStringLiteral(".obj")).size());
        // Back and forth: no second preparation.
        C3DPhotoModifier* first = dialog.photoModifier();
        // Uses the buttons as a user would. The same modifier object after the round trip shows
        // that the finished preparation was kept.
        dialog.radio2D()->click();
        dialog.radio3D()->click();
        QCOMPARE(dialog.photoModifier(), first);
        QVERIFY(dialog.viewWidget3D()->isVisible());
    }

    void comparingShowsTheDeformedModelOnTheRight()
    {
        CVtoStoComparingDialog dialog(1, nullptr);
        fill(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isCompared(), 20000);
        dialog.radio3D()->click();
        QVERIFY(dialog.photoModifier());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.is3DPhotoPrepared(), 120000);
        const QString base = dialog.compareBasePath();
        // Gives an empty string when the title has no 3D view or no 3D controller, so a missing
        // view fails the comparison instead of crashing the test.
        auto meshOf = [&dialog](const QString& title) {
            viewdeck::CView3D* view = dialog.view3D(title);
            auto* controller = view ? qobject_cast<viewdeck::CViewController3D*>(view->layoutTile()->controller())
                                    : nullptr;
            return controller ? controller->meshFile() : QString();
        };
        QCOMPARE(meshOf(dialog.rightTitle()), base + QStringLiteral(".obj"));
        QVERIFY(QFile::exists(base + QStringLiteral(".obj")));
        // The test for an empty name is needed, because an empty left side would also differ from
        // the right one.
        QVERIFY(!meshOf(dialog.leftTitle()).isEmpty() && meshOf(dialog.leftTitle()) != meshOf(dialog.rightTitle()));
    }

    // Last: the library keeps a cancel until its next fit.
    void closingTheProgressCancelsAndWaits()
    {
        CLogCapture capture({QStringLiteral("VTOSTO")});
        QWidget owner;
        CVtoStoMovement movement = unmoved();
        auto m = modifier(&owner, &movement, m_modelName, QStringLiteral("cancelled"));
        // Removes a leftover, so that the absence checked at the end belongs to this run.
        QFile::remove(getImagesFolder() + QStringLiteral("/cancelled.obj"));
        // The worker holds before its export until the cancel reached it.
        std::atomic<bool> exporting {false};
        C3DPhotoCreateThread* thread = m->thread();
        // The direct connection runs this in the worker, at the point where it emits, and so holds
        // it there. A queued one would run in the test's thread and let the export go on. The loop
        // ends once the cancel arrives, or after 30000 pauses of 1 ms, so a lost cancel can't hang
        // the test.
        connect(thread, &C3DPhotoCreateThread::signalExportToObjFile, thread, [&exporting, thread] {
            exporting = true;
            for (int i = 0; i < 30000 && !thread->isCancelled(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }, Qt::DirectConnection);
        QSignalSpy finished(m.get(), &C3DPhotoModifier::signalFinished3DPhotoCreateThread);
        QSignalSpy failed(m.get(), &C3DPhotoModifier::signalError3DPhotoCreateThread);
        QVERIFY(m->start());
        // Closing before this point would cancel at an arbitrary stage; the flag, atomic because
        // two threads use it, tells that the worker has reached its export.
        QTRY_VERIFY_WITH_TIMEOUT(exporting.load(), 60000);
        m->progressDialog()->reject();
        // Checked straight after reject(), without running events: closing the dialog has to wait
        // for the worker to end.
        QVERIFY(!thread->isRunning());
        QVERIFY(m->isCancelled());
        QVERIFY(!m->progressTimer()->isActive());
        QVERIFY(capture.contains(QStringLiteral("3dPhoto create thread : safe exit")));
        // Lets events run for a moment, so that a signal still queued would arrive and be counted.
        // A cancelled run must report neither success nor failure.
        QTest::qWait(100);
        QCOMPARE(finished.count() + failed.count(), 0);
        QVERIFY(!QFile::exists(getImagesFolder() + QStringLiteral("/cancelled.obj")));
    }
};

// The moc file is included after this because the class with Q_OBJECT is declared in this source
// file and not in a header.
KALVORA_TEST_MAIN(TestPhotoModifier)
#include "test_3dphotomodifier.moc"
