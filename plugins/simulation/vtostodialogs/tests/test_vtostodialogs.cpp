// The simulation's morphing and comparing dialogs on K0001's first visit of
// the imaging server stand-in (lateral cephalogram and profile photo) under
// Xvfb: the layers, the saved warped photo, the morph and its titles, the
// export with Debian's ffmpeg, the view tools and the 3D checks.
#include "cdialogviewtools.h"
#include "ccaptureoverlaywidget.h"
#include "c3dphotomodifier.h"
#include "cimagingserverstandin.h"
#include "cmoviecontrolbar.h"
#include "cuiprogressdialog.h"
#include "cvideoexportthread.h"
#include "controller/cviewtitle.h"
#include "ctestenvironment.h"
#include "cvtostocomparingdialog.h"
#include "cvtostomorpher.h"
#include "cvtostomorphingdialog.h"
#include "cvtostorenderer.h"
#include "data/recordset/crecordsetdata.h"
#include "datetime/datetimetext.h"
#include "folders/appfolders.h"
#include "layout/clayout.h"
#include "meshfixtures.h"
#include "modaldriver.h"
#include "view/cview3d.h"
#include "view/ctile.h"
#include "controller/cviewcontroller3d.h"
#include "patienttabfixture.h"
#include "patient/spatientdisplayinfo.h"
#include "transfer/cfiletransferhelper.h"
#include "ccapturehelper.h"
#include "view/cview2d.h"
#include "vtostodialogsupport.h"
#include "vtostoimagefunctions.h"
#include "vtostofixture.h"
#include "widget/cwidget.h"

#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kalvora;
using namespace vtostotest;

namespace {

// The visit used throughout: the recordset is picked by this key, and images are loaded, counted
// and added under it.
const SRecordsetKey kVisit(QDate(2024, 2, 1), 1);

// Makes one history row whose label equals its name. The tests use kind 0 for the "Primitive" row
// and kind 1 for rows that move a landmark by x and y.
SWarpingHistoryItem row(const char* name, int kind, float x, float y)
{
    SWarpingHistoryItem item;
    item.name = QString::fromLatin1(name);
    item.label = item.name;
    item.kind = kind;
    item.x = x;
    item.y = y;
    return item;
}

// The starting row and two landmark moves. "Primitive" alone leaves the tracing unchanged, as
// unnamedEntryAndPrimitiveHistory checks, so the difference from the original comes from the other
// two.
QVector<SWarpingHistoryItem> threeRows()
{
    return {row("Primitive", 0, 0, 0), row("Upper incisor tip", 1, 20, 0), row("Pogonion", 1, 10, 5)};
}

// Returns frame rate and frame count of the first video stream, such as "5/1,20". With
// -count_frames ffprobe decodes the stream and counts, instead of relying on what the container
// states. ffprobe prints the fields in its own order, so the rate comes first although it is asked
// for second. If it cannot start, the result is empty and the caller's comparison fails.
QString probe(const QString& file)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                              "stream=nb_read_frames,r_frame_rate", "-of", "csv=p=0", file});
    ffprobe.waitForFinished(60000);
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed();
}

} // namespace

// The server, the hub, the visit and the tracing are set up once and shared by all tests. Qt Test
// runs the slots in the order of their declaration, so a test that stores something on the server
// changes what later ones find. Each test makes its own dialogs.
class TestVtoStoDialogs : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_standin;
    std::unique_ptr<CHubFixture> m_hub;
    std::unique_ptr<CAnalysisData> m_registry;
    // m_movement is given the addresses of these two vectors, so they are members declared before
    // it and are destroyed after it.
    QVector<SVtoStoControlPoint> m_points = controlPoints();
    QVector<SVtoStoSetting> m_ratios = settings();
    CRecordset m_recordset;
    CVtoStoOverlay m_original;
    CVtoStoMovement m_movement;

    // Gives a dialog everything it needs before it is shown; showing it starts the preparation
    // that the tests then wait for. It is a template because the setters are called on the
    // concrete dialog type, and any type with these five setters will do.
    template <typename TDialog>
    void fill(TDialog& dialog, const CRecordsetVTOSTO& entry, const QVector<SWarpingHistoryItem>& history)
    {
        dialog.setComponentName("VTOSTO");
        dialog.setRecordsetData(m_recordset, entry);
        dialog.setOriginalOverlay(m_original);
        dialog.setMovementModel(m_movement);
        dialog.setWarpingHistory(history);
    }
    // The creation time is fixed so that the expected title, the name with the date in brackets,
    // can be computed by the tests.
    static CRecordsetVTOSTO namedEntry()
    {
        return CRecordsetVTOSTO(QStringLiteral("Plan A"), QDateTime(QDate(2024, 2, 3), QTime(10, 30)), QDateTime());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        const QString token = m_standin.requestClientToken();
        QVERIFY(!token.isEmpty());
        m_hub.reset(new CHubFixture(m_standin.baseUrl(), token));
        m_registry.reset(registry());
        CCommonstore::getInstance().setAnalysisData(m_registry.get());
        m_hub->recordsets()->setChartNo(QStringLiteral("K0001"));
        QCOMPARE(m_hub->recordsets()->loadRecordsetsFromServer(), 0);
        // If no recordset has the wanted key, m_recordset keeps its default state and the isValid
        // check below stops the run.
        for (const CRecordset& recordset : m_hub->recordsets()->getRecordsets()) {
            if (recordset.getRecordsetKey() == kVisit)
                m_recordset = recordset;
        }
        QVERIFY(m_recordset.getRecordsetKey().isValid());
        // The cephalogram and the photo have to be loaded for the visit before a dialog can
        // prepare its layers from them.
        m_hub->recordsets()->loadRecordsetImagesFromServer(kVisit);

        // The tracing gets its size, spacing, landmarks and overlays here and is complete before
        // m_movement receives it as its starting state.
        m_original.setImageSize(QSize(1000, 1000));
        m_original.setPixelSpacing(0.1f, 0.1f);
        m_original.setSimulationOverlays(tracing());
        m_original.extractProfileLandmarks();
        m_original.buildOverlays();
        m_movement.setModality(QStringLiteral("Cephalo_Lateral"));
        m_movement.setClassName(QStringLiteral("Class I"));
        m_movement.setControlPoints(&m_points);
        m_movement.setSettings(&m_ratios);
        m_movement.setOverlay(m_original);

        // The program folder's ffmpeg is Debian's.
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        QVERIFY2(!ffmpeg.isEmpty(), "ffmpeg is missing: scripts/bootstrap installs it");
        const QString bin = getAppDir() + QStringLiteral("/ffmpeg/bin");
        QVERIFY(QDir().mkpath(bin));
        // QFile::link does not replace an existing file, so a link left by an earlier run has to
        // go first. The result of remove is ignored because on a first run there is nothing to
        // delete.
        QFile::remove(bin + QStringLiteral("/ffmpeg"));
        QVERIFY(QFile::link(ffmpeg, bin + QStringLiteral("/ffmpeg")));
    }
    void cleanupTestCase()
    {
        // Reverse order of the setup: the store lets go of the registry, then the hub is destroyed
        // while its server is still up, and the server stops last.
        CCommonstore::getInstance().setAnalysisData(nullptr);
        m_hub.reset();
        m_standin.stop();
    }

    // Follows one dialog from its titles through the prepared layers, the saved photo and the
    // working tracing to the player, so each block relies on the preparation awaited near the top.
    void morphingLayersWarpedPhotoAndMorpher()
    {
        CVtoStoMorphingDialog dialog(1, nullptr);
        fill(dialog, namedEntry(), threeRows());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("MORPHING"));
        QCOMPARE(dialog.titleText(),
                 QStringLiteral("Plan A (%1)").arg(dateTimeToString(namedEntry().getCreatedDateTime(), getDateFormat())));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // morpher() stays null until the preparation has finished, so its appearance is the signal
        // that layers, warped photo and tracing can be examined.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.morpher(), 20000);
        viewdeck::CView2D* view = dialog.selectedView2D();
        QVERIFY(view);
        const QStringList layers = view->getImages();
        for (const QString& layer : {CVtoStoRenderer::kOriginalPhotoImage, CVtoStoRenderer::kWarpTargetImage,
                                     CVtoStoRenderer::kForegroundImage})
            QVERIFY2(layers.contains(layer), qPrintable(layers.join(',')));
        // The foreground layer is present but starts fully transparent.
        QCOMPARE(view->opacity(CVtoStoRenderer::kForegroundImage), 0.0f);
        CRecordsetImage photo = vtostodialog::recordsetImage(m_recordset, vtostodialog::eKindPhotoLateral);
        // The warped layer must be calibrated like the photo it was made from. The cast is needed
        // because QCOMPARE wants both sides to have the same type.
        QCOMPARE(view->calValue(CVtoStoRenderer::kWarpTargetImage), float(getImagePixelSpacing(photo)));
        // The warped photo of the simulation is saved beside the images.
        QCOMPARE(dialog.warpedPhotoPath(), getImagesFolder() + QStringLiteral("/20240201_0002_warped.jpg"));
        // At the photograph's own size.
        const QSize saved = QImage(dialog.warpedPhotoPath()).size();
        const QSize photoSize = photo.getImage(false).size();
        // Width and height may each differ by up to two pixels: for a photo 800 wide, 798 to 802
        // pass.
        QVERIFY2(qAbs(saved.width() - photoSize.width()) <= 2 && qAbs(saved.height() - photoSize.height()) <= 2,
                 qPrintable(QStringLiteral("%1x%2 / %3x%4").arg(saved.width()).arg(saved.height())
                                .arg(photoSize.width()).arg(photoSize.height())));
        // Far from the profile the warped photo is the photo.
        const QImage savedPicture(dialog.warpedPhotoPath());
        const QImage photoPicture = photo.getImage(false);
        // Two points near the left edge, 8 pixels in from the top and from the bottom; height - 9
        // is the zero-based row with 8 rows below it.
        for (const QPoint& at : {QPoint(8, 8), QPoint(8, photoSize.height() - 9)}) {
            const QColor a = savedPicture.pixelColor(at);
            const QColor b = photoPicture.pixelColor(at);
            // JPEG is lossy, so the colours only have to be close. The three channel differences
            // are summed: 10 + 10 + 10 = 30 passes, 20 + 20 + 20 = 60 does not.
            QVERIFY2(qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 60,
                     qPrintable(a.name() + QLatin1Char('/') + b.name()));
        }
        // The working tracing is the one after every row.
        CVtoStoMovement expected = m_movement;
        // Replays the rows on a copy, so the shared m_movement stays at its starting state for the
        // tests that follow.
        vtostodialog::rebuildMovement(expected, m_original, threeRows());
        for (const QString& name : {QStringLiteral("Upper incisor tip"), QStringLiteral("Pronasale")})
            QCOMPARE(dialog.movementModel().overlay().findOverlay(name).points,
                     expected.overlay().findOverlay(name).points);
        // The lookup is done on a copy to leave the shared tracing alone. The check itself proves
        // that the rows moved something; the comparison above would also hold if neither side had
        // changed.
        CVtoStoOverlay original = m_original;
        QVERIFY(dialog.movementModel().overlay().findOverlay(QStringLiteral("Upper incisor tip")).points
                != original.findOverlay(QStringLiteral("Upper incisor tip")).points);
        // Stopped at frame 0; the bar's range is the morph's 20 frames.
        QCOMPARE(dialog.morpher()->totalFrames(), 20);
        QCOMPARE(dialog.morpher()->currentFrame(), 0);
        // Frames count from 0, so 20 frames give a slider range of 0 to 19.
        QCOMPARE(dialog.movieControlBar()->slider()->maximum(), 19);
        // Moving the slider has to move the player as well; 12 is just a frame inside the range.
        dialog.movieControlBar()->slider()->setValue(12);
        QCOMPARE(dialog.morpher()->currentFrame(), 12);
        // A view without a title yields an empty string, which fails the comparison instead of
        // dereferencing null.
        QCOMPARE(view->title() ? view->title()->text() : QString(), dialog.titleText());
    }

    void unnamedEntryAndPrimitiveHistory()
    {
        CVtoStoMorphingDialog dialog(1, nullptr);
        fill(dialog, CRecordsetVTOSTO(), {row("Primitive", 0, 0, 0)});
        // An entry without a name takes the visit's own text as its title.
        QCOMPARE(dialog.titleText(), m_recordset.toString(0));
        // Without a folder used before, the video goes to the user's documents.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(!documents.isEmpty() && documents != getAppDir());
        // The proposal is the folder plus the title without its colons, which Windows does not
        // allow in file names.
        QCOMPARE(CVtoStoMorphingDialog::proposedVideoPath(dialog.titleText(), QString()),
                 QDir::toNativeSeparators(documents + QLatin1Char('/') + m_recordset.toString(0).remove(QLatin1Char(':'))));
        // The folder used before while it is there, else the documents again.
        const QTemporaryDir usedBefore;
        QCOMPARE(CVtoStoMorphingDialog::proposedVideoPath(dialog.titleText(), usedBefore.path()),
                 QDir::toNativeSeparators(usedBefore.path() + QLatin1Char('/') + m_recordset.toString(0).remove(QLatin1Char(':'))));
        // This folder does not exist, so the proposal falls back to the documents, while the
        // existing temporary folder above is kept.
        QCOMPARE(CVtoStoMorphingDialog::proposedVideoPath(dialog.titleText(), QStringLiteral("/used/before")),
                 QDir::toNativeSeparators(documents + QLatin1Char('/') + m_recordset.toString(0).remove(QLatin1Char(':'))));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY_WITH_TIMEOUT(dialog.morpher(), 20000);
        CVtoStoOverlay original = m_original;
        for (const QString& name : {QStringLiteral("Upper incisor tip"), QStringLiteral("Pogonion"),
                                    QStringLiteral("Pronasale")})
            QCOMPARE(dialog.movementModel().overlay().findOverlay(name).points, original.findOverlay(name).points);
        // With "Primitive" alone there is no change to play. The morpher exists, but with 0
        // frames, so its presence does not mean that there is a morph.
        QCOMPARE(dialog.morpher()->totalFrames(), 0);
    }

    // A recordset without its pictures stops the preparation with a message.
    void missingPicturesAreTold()
    {
        CRecordset empty;
        // The key is valid but the recordset has no images, so it is the reading of the pictures
        // that ends the preparation.
        empty.setRecordsetKey(SRecordsetKey(QDate(2030, 1, 1), 1));
        CVtoStoMorphingDialog morphing(1, nullptr);
        CVtoStoComparingDialog comparing(1, nullptr);
        // The list type is spelled out because the two addresses have different pointer types,
        // from which no common element type can be deduced.
        for (QDialog* dialog : std::initializer_list<QDialog*> {&morphing, &comparing}) {
            // setRecordsetData is called on the concrete dialogs, so the loop tells them apart by
            // address.
            if (dialog == &morphing)
                morphing.setRecordsetData(empty, namedEntry());
            else
                comparing.setRecordsetData(empty, namedEntry());
            CModalDriver driver;
            // The expectation is set before show(), as the message comes out of the preparation
            // that show() starts. pending() turns false once it has been dealt with.
            driver.expectMessage();
            dialog->show();
            QTRY_VERIFY_WITH_TIMEOUT(!driver.pending(), 20000);
            QCOMPARE(driver.messageTexts(),
                     QStringList {"The lateral cephalogram or the lateral photo could not be read."});
        }
        // After the message neither dialog may count as prepared, or other code would work on
        // layers that were never made.
        QVERIFY(!morphing.morpher());
        QVERIFY(!comparing.isCompared());
    }

    void exportWritesTwentyFramesAndRestoresThePlayer()
    {
        CVtoStoMorphingDialog dialog(1, nullptr);
        fill(dialog, namedEntry(), threeRows());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY_WITH_TIMEOUT(dialog.morpher(), 20000);
        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("sim.mp4"));
        // The player is put on frame 7 and its state saved before the stop. The last check of this
        // test wants frame 7 back, although the export itself runs through all 20 frames.
        dialog.morpher()->slotSearch(7);
        dialog.morpher()->savePlaybackState();
        dialog.movieControlBar()->slotStop();
        CModalDriver driver;
        driver.expectMessage();
        dialog.startExport(target);
        QVERIFY(dialog.exportHelper());
        QTRY_VERIFY_WITH_TIMEOUT(!driver.pending(), 120000);
        QCOMPARE(driver.messageTexts(), QStringList {"Successfully saved the video file."});
        // The folder and the frame names follow the video's base name: sim.mp4 gives
        // sim/sim_000.bmp to sim/sim_019.bmp. Sorting by name makes first() and last() the ends of
        // the sequence.
        const QStringList frames = QDir(getImagesFolder() + QStringLiteral("/sim")).entryList(QDir::Files, QDir::Name);
        QCOMPARE(frames.size(), 20);
        QCOMPARE(frames.first(), QStringLiteral("sim_000.bmp"));
        QCOMPARE(frames.last(), QStringLiteral("sim_019.bmp"));
        // 20 frames at 5 per second make a video of 4 seconds.
        QCOMPARE(probe(target), QStringLiteral("5/1,20"));
        QCOMPARE(dialog.morpher()->currentFrame(), 7);
    }

    void viewTools()
    {
        CVtoStoMorphingDialog dialog(1, nullptr);
        fill(dialog, namedEntry(), threeRows());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY_WITH_TIMEOUT(dialog.morpher(), 20000);
        // The pointer disables the tools until it ends.
        dialog.slotPointer(false);
        // The toolbar and both radio buttons are locked together, so the user cannot switch
        // between 2D and 3D while the pointer is active.
        QVERIFY(!dialog.toolBar()->isEnabled());
        QVERIFY(!dialog.radio2D()->isEnabled() && !dialog.radio3D()->isEnabled());
        QTRY_VERIFY(dialog.viewTools()->isPointerVisible());
        dialog.viewTools()->endPointer();
        // The tools may come back only after control has returned to the event loop, hence the
        // wait instead of an immediate check.
        QTRY_VERIFY(dialog.toolBar()->isEnabled());
        QVERIFY(dialog.radio3D()->isEnabled());
        // The pointer's capture stores the view as a "Captured" image of the visit.
        const int before = m_hub->recordsets()->getRecordsetImagesByModality(kVisit, QStringLiteral("Captured")).size();
        {
            // The braces end this driver's life before the steps that follow, which expect no
            // message.
            CModalDriver driver;
            driver.expectMessage();
            dialog.slotPointerCaptureViewFrame(true);
            QTRY_VERIFY_WITH_TIMEOUT(!driver.pending(), 20000);
            QCOMPARE(driver.messageTexts(), QStringList {"Storing files on the server..."});
        }
        // The list is loaded again so that the count reflects what the server stored, not what the
        // client happens to hold.
        m_hub->recordsets()->loadRecordsetImagesFromServer(kVisit);
        QCOMPARE(m_hub->recordsets()->getRecordsetImagesByModality(kVisit, QStringLiteral("Captured")).size(),
                 before + 1);
        // A capture pauses the player; Escape ends the capture, a second Escape closes.
        dialog.movieControlBar()->slotPlay();
        // Makes sure the player really runs; otherwise the check that the capture pauses it would
        // prove nothing.
        QVERIFY(dialog.morpher()->isPlaying());
        // The slot is called directly, without a click, so the button is checked by hand. Without
        // that, the later check that Escape releases it would hold from the start.
        dialog.toolBar()->setButtonChecked(CVtoStoMorphingDialog::eBtnCaptureViewFrame, true);
        dialog.slotCaptureViewFrame(true);
        QVERIFY(!dialog.morpher()->isPlaying());
        QVERIFY(dialog.viewTools()->captureOverlay() && dialog.viewTools()->captureOverlay()->isVisible());
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        QVERIFY(!dialog.toolBar()->isButtonChecked(CVtoStoMorphingDialog::eBtnCaptureViewFrame));
        QVERIFY(dialog.isVisible());
        // The spy is created after the first Escape, which had to leave the dialog open, so it
        // counts the second one alone.
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        QCOMPARE(rejected.count(), 1);
    }

    void comparingShowsBeforeAndAfter_data()
    {
        QTest::addColumn<bool>("named");
        // The two rows differ only in the right title: the entry's name and date, or "AFTER" when
        // there is no name.
        QTest::newRow("named entry") << true;
        QTest::newRow("unnamed entry") << false;
    }
    void comparingShowsBeforeAndAfter()
    {
        QFETCH(bool, named);
        CVtoStoComparingDialog dialog(1, nullptr);
        fill(dialog, named ? namedEntry() : CRecordsetVTOSTO(), threeRows());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("COMPARING"));
        // The left side shows the state before the simulation, so its title is the visit's text in
        // both rows.
        QCOMPARE(dialog.leftTitle(), m_recordset.toString(0));
        QCOMPARE(dialog.rightTitle(), named ? QStringLiteral("Plan A (%1)").arg(dateTimeToString(
                                                  namedEntry().getCreatedDateTime(), getDateFormat()))
                                            : QStringLiteral("AFTER"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // isCompared() plays the part that morpher() has in the other dialog: the views are ready
        // to examine once it is true.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isCompared(), 20000);
        viewdeck::CView2D* left = dialog.leftView();
        viewdeck::CView2D* right = dialog.rightView();
        QVERIFY(left && right && left != right);
        // The left view must hold the photo and nothing else; an extra layer there would alter the
        // "before" picture.
        QCOMPARE(left->getImages(), QList<QString> {CVtoStoRenderer::kOriginalPhotoImage});
        QVERIFY(right->getImages().contains(CVtoStoRenderer::kWarpTargetImage));
        QVERIFY(right->getImages().contains(CVtoStoRenderer::kForegroundImage));
        QCOMPARE(right->opacity(CVtoStoRenderer::kForegroundImage), 0.0f);
        QVERIFY(!right->warpKeypoints(CVtoStoRenderer::kWarpTargetImage).isEmpty());
        // Keypoints that exist but equal their originals would leave the photo unwarped, so the
        // two sets also have to differ.
        QVERIFY(right->warpKeypoints(CVtoStoRenderer::kWarpTargetImage)
                != right->warpOriginalKeypoints(CVtoStoRenderer::kWarpTargetImage));
        QVERIFY(!QImage(dialog.warpedPhotoPath()).isNull());
        QCOMPARE(left->title()->text(), dialog.leftTitle());
        QCOMPARE(right->title()->text(), dialog.rightTitle());
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        QCOMPARE(rejected.count(), 1);
    }

    // The 3D view's morph written as frames, then encoded at 24 frames per second.
    void threeDMorphExportEncodesItsFrames()
    {
        QCOMPARE(CVtoStoMorphingDialog::morphFrameSize(), QSize(160, 120)); // shortened by the test's setting
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("face.obj"));
        const QString target = dir.filePath(QStringLiteral("target.obj"));
        const QString texture = dir.filePath(QStringLiteral("skin.png"));
        // The target is the base square shifted sideways by its own width of 100, so the morph has
        // a visible change between its two ends.
        QVERIFY(meshfixture::writeSquareObj(base, meshfixture::square(-50, -50, 50, 50)));
        QVERIFY(meshfixture::writeSquareObj(target, meshfixture::square(50, -50, 150, 50)));
        QVERIFY(meshfixture::writeTexture(texture, QColor(30, 180, 60)));
        CVtoStoMorphingDialog dialog(1, nullptr);
        fill(dialog, namedEntry(), threeRows());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY_WITH_TIMEOUT(dialog.morpher(), 20000);
        // The cast gives null if the selected view is not a 3D view, and the next line catches
        // that.
        auto* view = qobject_cast<viewdeck::CView3D*>(dialog.viewWidget3D()->selectedView());
        QVERIFY(view);
        // The mesh, the texture and the target are set directly, so this export needs no face
        // model from the server.
        view->setMesh(base, texture, target);
        const QString out = dir.filePath(QStringLiteral("face.mp4"));
        CModalDriver driver;
        driver.expectMessage();
        dialog.start3DExport(out);
        QVERIFY(dialog.progress3D() && dialog.progress3D()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!driver.pending(), 120000);
        QCOMPARE(driver.messageTexts(), QStringList {"Successfully saved the video file."});
        const QStringList frames = QDir(getImagesFolder() + QStringLiteral("/3dmorph")).entryList(QDir::Files, QDir::Name);
        // These frames count from 1, unlike the 2D export, whose first frame is sim_000.
        QCOMPARE(frames.first(), QStringLiteral("capture001.jpg"));
        // The number of frames is taken from the folder, so the check holds for any morph length:
        // each written frame has to be in the video, at 24 per second.
        QCOMPARE(probe(out), QStringLiteral("24/1,%1").arg(frames.size()));
        QVERIFY(!dialog.progress3D()->isVisible());

        // Cancelling the frame export stops the view's export and encodes nothing.
        const QString cancelled = dir.filePath(QStringLiteral("cancelled.mp4"));
        // This driver expects nothing, so any message shown after the cancelling would appear in
        // messages().
        CModalDriver quiet;
        dialog.start3DExport(cancelled);
        dialog.progress3D()->reject();
        // There is no signal to wait for when nothing should happen, so a fixed two seconds give a
        // late message or a late file the chance to turn up.
        QTest::qWait(2000);
        QVERIFY(quiet.messages().isEmpty());
        QVERIFY(!QFile::exists(cancelled));
        QVERIFY(!dialog.exportHelper()->thread()->isRunning());
    }

    // Last: it adds a 3D photo to the visit.
    void threeDimensionsNeedThe3DPhotoAndThePAPhoto()
    {
        // Step 0 finds no 3D photo in the visit, and step 1 adds one but still no PA photo, so
        // each step meets a different message. The order is fixed, because the added image stays
        // on the server.
        for (int step = 0; step < 2; ++step) {
            if (step == 1) {
                // A "Photo_3D" image in the visit, still without a PA photo.
                QTemporaryDir dir;
                QImage picture(64, 64, QImage::Format_RGB32);
                picture.fill(Qt::gray);
                const QString file = dir.filePath(QStringLiteral("face.jpg"));
                QVERIFY(picture.save(file, "JPG"));
                QString serverName;
                // The file goes up first because the image record needs the name the server gave
                // it. A return of 0 means success here and in the call that adds the record.
                QCOMPARE(CFileTransferHelper::uploadImageFileToServer(&m_hub->client(), QStringLiteral("K0001"), 4,
                                                                      QString(), file, &serverName, QString(), file),
                         0);
                CRecordsetImage image;
                image.setModality(QStringLiteral("Photo_3D"));
                image.setFileName(serverName);
                image.setImportedDateTime(QDateTime::currentDateTime());
                CCaptureHelper helper(nullptr);
                helper.setRecordsetKey(kVisit);
                QCOMPARE(helper.addRecordsetImageOnServer(image), 0);
                // Without loading again, the dialogs made below would still work with the image
                // list from before the upload.
                m_hub->recordsets()->loadRecordsetImagesFromServer(kVisit);
            }
            const QString expected = step == 0 ? QStringLiteral("3D Photo does not exist. Please retry after creating a 3D Photo.")
                                               : QStringLiteral("Creating a 3D Photo requires PA photo and lateral photo.");
            CVtoStoMorphingDialog morphing(1, nullptr);
            CVtoStoComparingDialog comparing(1, nullptr);
            fill(morphing, namedEntry(), threeRows());
            fill(comparing, namedEntry(), threeRows());
            // Both dialogs must answer alike, so the same steps run on each one's 3D button;
            // window() leads from the button back to its dialog.
            for (QRadioButton* radio : {morphing.radio3D(), comparing.radio3D()}) {
                QWidget* dialog = radio->window();
                dialog->show();
                QVERIFY(QTest::qWaitForWindowExposed(dialog));
                CModalDriver driver;
                driver.expectMessage();
                radio->click();
                QTRY_VERIFY_WITH_TIMEOUT(!driver.pending(), 10000);
                QCOMPARE(driver.messageTexts(), QStringList {expected});
                // The click checks the button first, so the dialog has to undo that itself when 3D
                // is refused. Below, 2D must be selected again in both.
                QVERIFY(!radio->isChecked());
            }
            QVERIFY(morphing.radio2D()->isChecked() && comparing.radio2D()->isChecked());
        }

        // Once the compare model is made, the right 3D view shows it and 3D opens without asking again.
        CVtoStoComparingDialog comparing(1, nullptr);
        fill(comparing, namedEntry(), threeRows());
        comparing.show();
        QVERIFY(QTest::qWaitForWindowExposed(&comparing));
        QTRY_VERIFY_WITH_TIMEOUT(comparing.isCompared(), 20000);
        {
            // This 3D photo has no face model on the server: the modifier tells so and goes.
            CModalDriver noModel;
            noModel.expectMessage();
            // True only tells that the work was started. The refusal comes later as a message,
            // after which the modifier must be gone and 2D still selected.
            QVERIFY(comparing.show3DComparison());
            QTRY_VERIFY_WITH_TIMEOUT(!noModel.pending(), 20000);
            QCOMPARE(noModel.messageTexts(), QStringList {"Creating a 3D Photo requires PA photo and lateral photo."});
            QVERIFY(!comparing.photoModifier());
            QVERIFY(comparing.radio2D()->isChecked());
        }
        // The 3D views are looked up by title, so the left and right titles have to differ for
        // this to give two views.
        viewdeck::CView3D* left = comparing.view3D(comparing.leftTitle());
        viewdeck::CView3D* right = comparing.view3D(comparing.rightTitle());
        QVERIFY(left && right && left != right);
        QCOMPARE(right->title()->text(), comparing.rightTitle());
        const QString base = comparing.compareBasePath();
        // The compare model lies in the images folder under a base ending in "_compare"; the mesh
        // adds ".obj" to it and the texture "1.png".
        QVERIFY(base.startsWith(getImagesFolder() + QLatin1Char('/')) && base.endsWith(QStringLiteral("_compare")));
        QVERIFY(meshfixture::writeSquareObj(base + QStringLiteral(".obj"), meshfixture::square(-50, -50, 50, 50)));
        QVERIFY(meshfixture::writeTexture(base + QStringLiteral("1.png"), QColor(30, 180, 60)));
        // The files are written by hand and the finishing slot is called directly, as if the
        // creating thread had ended. They have to be there before the call, since the slot gives
        // the mesh to the right view.
        comparing.slotFinished3DPhotoCreateThread();
        auto* controller = qobject_cast<viewdeck::CViewController3D*>(right->layoutTile()->controller());
        QVERIFY(controller);
        QCOMPARE(controller->meshFile(), base + QStringLiteral(".obj"));
        CModalDriver driver;
        // This time the model exists, so the click has to open 3D without a message. The short
        // wait leaves time for one to appear before the list is checked.
        comparing.radio3D()->click();
        QTest::qWait(200);
        QVERIFY(driver.messages().isEmpty());
        QVERIFY(comparing.radio3D()->isChecked());
        QVERIFY(comparing.viewWidget3D()->isVisible() && !comparing.viewWidget2D()->isVisible());
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestVtoStoDialogs, QApplication)
#include "test_vtostodialogs.moc"
