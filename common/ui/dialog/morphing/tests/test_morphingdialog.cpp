// The morph player with three images keyed "0", "1", "2" (the first opaque):
// frames, steps, search bounds, repeat, the proposed file name, and the
// export of its 30 frames through a recording ffmpeg, cancelled or completed.
// Then filled as the superimposition fills it, from K0002's visits on the
// imaging server stand-in: the frame images of the data sets, the spacing
// cache, and the export from the tool bar with Debian's ffmpeg.
#include "otherwindow.h"
#include "cdialogviewtools.h"
#include "cimagingserverstandin.h"
#include "controller/cviewtitle.h"
#include "analysis/canalysisdata.h"
#include "ctagbridge.h"
#include "patient/spatientdisplayinfo.h"
#include "patienttabfixture.h"
#include "superimpositionstyles.h"
#include "tag/ctagfilemanager.h"
#include "zezedor/cgetvtostocontrolpoints.h"
#include "zezedor/cgetvtostosettings.h"
#include "cmorphingdialog.h"
#include "cmoviecontrolbar.h"
#include "cuiprogressdialog.h"
#include "cvideoexportthread.h"
#include "ctestenvironment.h"
#include "ffmpegstandin.h"
#include "folders/appfolders.h"
#include "modaldriver.h"
#include "view/cview2d.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <deque>
#include <functional>

namespace {

// Drives CMorphingDialog through its slots, tool bar and export thread, and judges it from
// outside: opacities in the view, frame files on disk, the arguments ffmpeg received and the
// messages shown. Some tests fill the view by hand with three plain images; others hand over data
// sets built from two visits that initTestCase loads and the tests share. An export goes on after
// the call that starts it, so a test arms a CModalDriver first, starts the export and then lets
// the event loop run until the driver has nothing pending. The recording ffmpeg is shared as well,
// so tests that look at its calls clear it first.
const QColor kColours[] = {Qt::red, Qt::green, Qt::blue};

const QString kCephalo = QStringLiteral("Cephalo_Lateral");
const QString kPhoto = QStringLiteral("Photo_Lateral");
// Key prefix of a simulation's cephalogram in the view. The index of the frame image follows it,
// so the photo "2" has its cephalogram under "LAYER_CEPHALO_FOREGROUND2".
const QString kCephaloKey = QStringLiteral("LAYER_CEPHALO_FOREGROUND");
// The spacing expected where a tag gives no usable calibration. QCOMPARE on floats allows a small
// relative difference, so the literal need not match to the last bit.
constexpr float kUncalibrated = 0.26458332f;
// The first visit's photo is replaced by a picture of this size, which tells
// its frame images from the second visit's.
const QSize kFirstPhotoSize(123, 77);

// Returns the frame rate and the number of decoded frames as one line, "5/1,40" for 40 frames at 5
// per second. -count_frames makes ffprobe decode the whole stream instead of relying on the
// header. If ffprobe cannot start or finds no video, the text is empty and the caller's comparison
// fails.
QString probe(const QString& file)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                              "stream=nb_read_frames,r_frame_rate", "-of", "csv=p=0", file});
    ffprobe.waitForFinished(60000);
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed();
}

// Sends a request to the stand-in and waits for its reply.
bool fetch(kpquellarclient::CApiBase& request)
{
    // The spy is connected before send(). Its wait() counts signals emitted during the wait, so
    // the reply has to arrive through the event loop and not from within send(). The signal's
    // first argument is the success flag.
    QSignalSpy finished(&request, &kpquellarclient::CApiBase::signalFinished);
    return request.send() == 0 && finished.wait(30000) && finished.first().first().toBool();
}

// Answers the save dialog with a file (or cancels it with an empty one) and
// keeps the proposed path.
std::function<bool(QWidget*)> answerSave(QString* proposed, const QString& file)
{
    // The lambda outlives this call, so the file name is captured by copy, while proposed is a
    // pointer to a string that the caller must keep alive until the dialog has been answered. A
    // widget that is not a file dialog is left alone and reported as not handled.
    return [proposed, file](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog)
            return false;
        *proposed = dialog->selectedFiles().value(0);
        if (file.isEmpty()) {
            // Queued, so the dialog closes from the event loop after this handler has returned,
            // not underneath it.
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        } else {
            acceptFileDialog(dialog, file);
        }
        return true;
    };
}

} // namespace

class TestMorphingDialog : public QObject
{
    Q_OBJECT

    CFfmpegStandin m_standin;
    // Home folder of the recording ffmpeg. Like m_debianHome it goes to setHomePath(), which takes
    // the folder above bin and not the program itself.
    QString m_home;
    QString m_debianHome; // <home>/bin/ffmpeg is Debian's

    // K0002's two traced visits, picked by date.
    ktest::CImagingServerStandin m_server;
    // Declared ahead of m_definitions, which is built on this hub's client. Members are destroyed
    // in reverse order, so the definitions go before the client they point to.
    std::unique_ptr<CHubFixture> m_hub;
    std::unique_ptr<kalvora::CAnalysisData> m_definitions;
    struct SVisit
    {
        kalvora::CRecordset recordset;
        kalvora::CRecordsetImage cephalogram;
        kalvora::CRecordsetImage photo;
    };
    SVisit m_first;  // 2024-09-10, its own tracing
    SVisit m_second; // 2025-03-05, "Plan B" recorded on it
    // The clinic's simulation control points and settings.
    QVector<SVtoStoControlPoint> m_controlPoints;
    QVector<SVtoStoSetting> m_settings;
    // The tab's image list: copies named by their view keys, decoded and tagged.
    std::deque<kalvora::CRecordsetImage> m_viewImages;

    // Finds the visit by its creation date; if two had the same date, the later one in the list
    // would be taken. Without a match the recordset stays default-constructed and its key is
    // checked before anything is loaded.
    bool loadVisit(const QDate& date, SVisit* visit)
    {
        for (const kalvora::CRecordset& recordset : m_hub->recordsets()->getRecordsets()) {
            if (recordset.getCreatedDate() == date)
                visit->recordset = recordset;
        }
        const kalvora::SRecordsetKey key = visit->recordset.getRecordsetKey();
        // The images have to be loaded from the server before they can be asked for by modality
        // below.
        if (!key.isValid() || m_hub->recordsets()->loadRecordsetImagesFromServer(key) != 0)
            return false;
        // value(0) gives a default image when the visit has none of this modality. Its file name
        // is then empty, which the return statement turns into a failure.
        visit->cephalogram = m_hub->recordsets()->getRecordsetImagesByModality(key, kCephalo).value(0);
        visit->photo = m_hub->recordsets()->getRecordsetImagesByModality(key, kPhoto).value(0);
        return !visit->cephalogram.getFileName().isEmpty() && !visit->photo.getFileName().isEmpty();
    }
    // Takes the image by value, so the visit's own copy keeps its real file name. Several data
    // sets can use the same visit in this way, each with its own view key.
    kalvora::CRecordsetImage* viewImage(const SVisit& visit, kalvora::CRecordsetImage image, const QString& key)
    {
        // Picture and tag are fetched while the file name still names the real file. After
        // setFileName() it holds a view key, so the rename has to come last.
        image.getImage(false);
        image.getKVATag(visit.recordset.getRecordsetKey(), false);
        image.setFileName(key);
        // The returned pointer goes into the dialog's image list. push_back on a deque leaves
        // references to existing elements valid; a vector could move them and leave earlier
        // pointers dangling.
        m_viewImages.push_back(image);
        return &m_viewImages.back();
    }
    // A data set of a visit as the tab hands it on, its images under its view keys.
    SSimulationDataItem dataSet(const SVisit& visit, const QString& simulation,
                                QVector<kalvora::CRecordsetImage*>* images)
    {
        // An empty simulation name leaves vtosto at its default, which stands for the visit's own
        // tracing. A named one is dated 11:00 on the day of the visit.
        SSimulationDataItem item;
        item.recordset = visit.recordset;
        if (!simulation.isEmpty())
            item.vtosto = kalvora::CRecordsetVTOSTO(simulation, QDateTime(visit.recordset.getCreatedDate(), QTime(11, 0)),
                                                    QDateTime());
        // Built after vtosto has been set, because the view keys derive from it. Otherwise "Plan
        // B" and the visit's own tracing, which share the same two images, would end up with the
        // same keys.
        const SRecordsetVTOSTO key(item.recordset, item.vtosto);
        item.name = kalvora::makeSimulationImageKey(key, visit.cephalogram);
        item.imageKey = item.name;
        item.photoKey = kalvora::makeSimulationImageKey(key, visit.photo);
        images->append(viewImage(visit, visit.cephalogram, item.imageKey));
        images->append(viewImage(visit, visit.photo, item.photoKey));
        return item;
    }
    // "A": the 2024-09-10 visit; "B": the 2025-03-05 visit's own tracing; "S1": its
    // "Plan B"; "S2": a second simulation on the same photo, without movements.
    void fillFromVisits(CMorphingDialog& dialog, const QStringList& names)
    {
        // Data sets and images grow together: dataSet() appends the cephalogram and then the
        // photo, so {"A", "S1", "S2"} gives three data sets and six images. Names other than "A",
        // "S1" and "S2" mean the second visit's own tracing.
        SSimulationDataList dataSets;
        QVector<kalvora::CRecordsetImage*> images;
        for (const QString& name : names) {
            if (name == QLatin1String("A"))
                dataSets << dataSet(m_first, QString(), &images);
            else
                dataSets << dataSet(m_second,
                                    name == QLatin1String("S1")   ? QStringLiteral("Plan B")
                                    : name == QLatin1String("S2") ? QStringLiteral("Plan C")
                                                                  : QString(),
                                    &images);
        }
        dialog.setDimensionChoiceVisible(false);
        dialog.setSimulationDataList(dataSets);
        dialog.setAnalysisName(QString());
        // Hands over pointers into m_viewImages. That list is not emptied between tests, so the
        // pointers stay valid for as long as the dialog lives.
        dialog.setRecordsetImageList(images);
    }
    // Replaces the logged-in user of the shared hub, so the right stays as set for the tests that
    // follow. A test that takes it away has to give it back.
    void setExportRight(bool allowed)
    {
        kpquellarclient::x9ds::SAccountInfo user;
        user.strAccountName = QStringLiteral("demo");
        user.bDataExport = allowed;
        m_hub->account()->setLoginedUser(user);
    }

    // The keys are the image indexes that playback works with: key i is shown for frames 10 * i to
    // 10 * i + 9. Three images therefore need a frame count of 30, and only the first starts
    // opaque, matching frame 0. The dialog's view must exist before this is called.
    void fill(CMorphingDialog& dialog)
    {
        viewdeck::CView2D* view = dialog.selectedView();
        QVERIFY(view);
        for (int i = 0; i < 3; ++i) {
            QImage image(64, 48, QImage::Format_RGB888);
            image.fill(kColours[i]);
            const QString key = QString::number(i);
            view->addImage(viewdeck::SImageFileInfo {QStringLiteral("Photo_Lateral"), key, key}, image);
            view->setOpacity(i == 0 ? 1.0f : 0.0f, key);
        }
        dialog.setFrameCount(3 * CMorphingDialog::kFramesPerImage);
    }

private slots:
    // Sets up both ffmpeg homes, then the server, the hub and the data. The order matters: the
    // client token comes from the running server, the chart number selects whose recordsets are
    // loaded, and the recordsets must be there before loadVisit() can search them.
    void initTestCase()
    {
        m_home = ktest::environment().programFolder() + QStringLiteral("/ffmpeg");
        QVERIFY(m_standin.install(m_home));
        QVERIFY(QDir().mkpath(kalvora::getImagesFolder()));
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        QVERIFY2(!ffmpeg.isEmpty(), "ffmpeg is missing: scripts/bootstrap installs it");
        m_debianHome = ktest::environment().root() + QStringLiteral("/debianffmpeg");
        QVERIFY(QDir().mkpath(m_debianHome + QStringLiteral("/bin")));
        // The encoder looks for bin/ffmpeg below its home, so a link there makes the installed
        // program usable without copying it. QFile::link fails if the name already exists, which
        // is why the test root has to be fresh.
        QVERIFY(QFile::link(ffmpeg, m_debianHome + QStringLiteral("/bin/ffmpeg")));

        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_server.errorText()));
        const QString token = m_server.requestClientToken();
        QVERIFY(!token.isEmpty());
        m_hub.reset(new CHubFixture(m_server.baseUrl(), token));
        m_definitions.reset(new kalvora::CAnalysisData(&m_hub->client()));
        m_definitions->loadAllAnalysisDataFromServer(true);
        // The common store is given a plain pointer while m_definitions keeps ownership.
        // cleanupTestCase sets it back to null before the object is deleted.
        kalvora::CCommonstore::getInstance().setAnalysisData(m_definitions.get());
        m_hub->recordsets()->setChartNo(QStringLiteral("K0002"));
        QCOMPARE(m_hub->recordsets()->loadRecordsetsFromServer(), 0);
        QVERIFY(loadVisit(QDate(2024, 9, 10), &m_first));
        kpquellarclient::zezedor::CGetVTOSTOControlPoints points(&m_hub->client());
        kpquellarclient::zezedor::CGetVTOSTOSettings settings(&m_hub->client());
        QVERIFY(fetch(points) && fetch(settings));
        m_controlPoints = points.controlPoints;
        m_settings = settings.settings;
        QVERIFY(!m_controlPoints.isEmpty() && !m_settings.isEmpty());
        QVERIFY(loadVisit(QDate(2025, 3, 5), &m_second));
        // Overwrites the first visit's local photo. This has to follow loadVisit(), which brings
        // the visit's images, and precede the tests, whose copies decode the file in viewImage().
        // JPEG does not keep the red exactly, so the export test checks it with thresholds.
        QImage first(kFirstPhotoSize, QImage::Format_RGB888);
        first.fill(Qt::red);
        QVERIFY(first.save(m_first.photo.getLocalFileName(), "JPG"));
    }
    void cleanupTestCase()
    {
        // Clears the global pointer first, then releases the definitions, the hub they use and the
        // server that the hub talks to.
        kalvora::CCommonstore::getInstance().setAnalysisData(nullptr);
        m_definitions.reset();
        m_hub.reset();
        m_server.stop();
    }

    // The rows sit on both sides of the changes at 10 and 20 frames. The step does not simply grow
    // with the length: 20 frames give 4, while 21 give 2.
    void steps_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("step");
        // Only the first pair names its type. The braces after it take no part in the deduction
        // and are converted to the same pair type.
        for (auto [frames, step] : {std::pair {10, 2}, {11, 4}, {20, 4}, {21, 2}, {55, 5}})
            QTest::newRow(qPrintable(QString::number(frames))) << frames << step;
    }
    void steps()
    {
        QFETCH(int, frames);
        QFETCH(int, step);
        QCOMPARE(CMorphingDialog::stepSize(frames), step);
    }

    // The nine reserved characters stand between the letters a to j. Dropping them leaves ten
    // letters in a row, and a replacement character would show up between them. The space and the
    // digits have to survive.
    void proposedNameDropsReservedCharacters()
    {
        QCOMPARE(CMorphingDialog::proposedFileName(QStringLiteral("a\\b/c:d*e?f\"g<h>i|j 2024")),
                 QStringLiteral("abcdefghij 2024"));
    }

    // Calls the slots directly and follows three things together: the current frame, the slider
    // and the opacities. Frame 15 belongs to image 15 / 10 = 1, so "1" must be opaque and "0"
    // transparent.
    void playbackShowsOneImagePerTenFrames()
    {
        CMorphingDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        fill(dialog);
        viewdeck::CView2D* view = dialog.selectedView();
        QCOMPARE(dialog.movieControlBar()->slider()->maximum(), 29);
        QSignalSpy moved(&dialog, &CMorphingDialog::signalOffsetMoved);
        dialog.slotSearch(15);
        QCOMPARE(dialog.currentFrame(), 15);
        QCOMPARE(view->opacity(QStringLiteral("0")), 0.0f);
        QCOMPARE(view->opacity(QStringLiteral("1")), 1.0f);
        QCOMPARE(dialog.movieControlBar()->slider()->value(), 15);
        QVERIFY(moved.count() >= 1);
        // The valid frames are 0 to 29. The first value past either end is ignored and not
        // clamped, so the player stays at 15.
        for (int outside : {30, -1}) {
            dialog.slotSearch(outside);
            QCOMPARE(dialog.currentFrame(), 15);
        }
        // Step 3 for 30 frames; fast forward stops at the last frame.
        dialog.slotSearch(28);
        // Stepping clamps where searching ignores: 28 + 3 = 31 becomes 29, and further down 1 - 3
        // = -2 becomes 0.
        dialog.slotFastForward();
        QCOMPARE(dialog.currentFrame(), 29);
        QCOMPARE(view->opacity(QStringLiteral("2")), 1.0f);
        dialog.slotSearch(1);
        dialog.slotRewind();
        QCOMPARE(dialog.currentFrame(), 0);

        // Without repeat the end goes back to frame 0 and stops.
        QSignalSpy stopped(&dialog, &CMorphingDialog::signalStopPlaying);
        dialog.movieControlBar()->slotPlay();
        QVERIFY(dialog.isPlaying());
        dialog.slotSearch(29);
        // The timer's slot is called by hand, so the step past frame 29 does not have to wait for
        // the real timer.
        dialog.onMorphingTimer();
        QCOMPARE(dialog.currentFrame(), 0);
        QVERIFY(!dialog.isPlaying());
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!dialog.movieControlBar()->button("btnPlay")->isHidden());
        // With repeat it wraps and goes on.
        dialog.slotSetRepeat(true);
        dialog.slotPlay();
        dialog.slotSearch(29);
        dialog.onMorphingTimer();
        QCOMPARE(dialog.currentFrame(), 0);
        QVERIFY(dialog.isPlaying());
        // Still 1 from the run without repeat: wrapping round to frame 0 must not report a stop.
        QCOMPARE(stopped.count(), 1);
        QTRY_VERIFY(dialog.currentFrame() > 0); // the 100 ms timer runs
        dialog.slotStop();
        QCOMPARE(dialog.currentFrame(), 0);
        QCOMPARE(view->opacity(QStringLiteral("0")), 1.0f);
    }

    // The superimposition's short tool bar, its setters and the view tools.
    void toolBarSettersAndViewTools()
    {
        CMorphingDialog dialog(0, nullptr);
        QVERIFY(!dialog.toolBar()->isFullSet());
        dialog.setDimensionChoiceVisible(false);
        QVERIFY(!dialog.isDimensionChoiceVisible());
        dialog.setAnalysisName(QString());
        // An empty analysis name falls back to "Ricketts". The data set tests rely on this, as
        // fillFromVisits() passes an empty name.
        QCOMPARE(dialog.analysisName(), QStringLiteral("Ricketts"));
        dialog.setAnalysisName(QStringLiteral("Steiner"));
        QCOMPARE(dialog.analysisName(), QStringLiteral("Steiner"));
        SSimulationDataItem first;
        first.recordset.setRecordsetKey(kalvora::SRecordsetKey(QDate(2024, 3, 5), 1));
        first.recordset.setStage(QStringLiteral("Initial"));
        SSimulationDataItem second;
        second.recordset.setStage(QStringLiteral("Progress"));
        dialog.setSimulationDataList({first, second});
        QCOMPARE(dialog.simulationDataList().size(), 2);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        fill(dialog);

        // The toolbar's buttons reach the slots: the pointer disables the bar until it ends.
        dialog.onToolBarItemChanged(nullptr, 0, CMorphingDialog::eBtnPointer, false);
        QVERIFY(!dialog.toolBar()->isEnabled());
        // The pointer appears and ends by way of the event loop, so both states are waited for.
        // The disabled tool bar, in contrast, is checked straight after the call.
        QTRY_VERIFY(dialog.viewTools()->isPointerVisible());
        dialog.viewTools()->endPointer();
        QTRY_VERIFY(dialog.toolBar()->isEnabled());

        // A capture pauses playback; Escape ends it, a second Escape closes the dialog.
        dialog.movieControlBar()->slotPlay();
        QVERIFY(dialog.isPlaying());
        // Calling onToolBarItemChanged() directly skips the click that would have checked the
        // button. It is checked here by hand, so that the test can see Escape uncheck it again.
        dialog.toolBar()->setButtonChecked(CMorphingDialog::eBtnCaptureViewFrame, true);
        dialog.onToolBarItemChanged(nullptr, 0, CMorphingDialog::eBtnCaptureViewFrame, true);
        QVERIFY(!dialog.isPlaying());
        QVERIFY(dialog.viewTools()->captureOverlay()->isVisible());
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        // Escape acts on the innermost thing that is active. With the capture open it closes the
        // overlay and releases the button, and rejected stays at 0; the space key rejects nothing
        // either; the next Escape finds no capture and closes the dialog.
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        QVERIFY(!dialog.toolBar()->isButtonChecked(CMorphingDialog::eBtnCaptureViewFrame));
        QVERIFY(!dialog.viewTools()->captureOverlay()->isVisible());
        QCOMPARE(rejected.count(), 0);
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QCOMPARE(rejected.count(), 0);
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        QCOMPARE(rejected.count(), 1);
    }

    // Data sets in list order: a simulation on a photo not shown just before
    // adds the unwarped photo first; its cephalogram stays hidden behind it.
    void framesOfTheDataSets_data()
    {
        QTest::addColumn<QStringList>("dataSets");
        QTest::addColumn<QString>("photos"); // the visit of each frame image
        QTest::addColumn<QList<int>>("simulations");
        QTest::addColumn<QList<int>>("moved"); // warped by "Plan B"'s movement
        // "A" gives image 0. "S1" lies on B's photo, which was not shown just before, so the plain
        // photo becomes image 1 and the warped one image 2. "S2" uses the same photo again and
        // adds just image 3. That makes "ABBB", with simulations at 2 and 3, of which only 2 is
        // moved.
        QTest::newRow("A S1 S2") << QStringList {"A", "S1", "S2"} << "ABBB" << QList<int> {2, 3} << QList<int> {2};
        // With nothing shown before it, "S1" adds B's plain photo as image 0 and the simulation as
        // image 1; "A" follows as image 2.
        QTest::newRow("simulation first") << QStringList {"S1", "A"} << "BBA" << QList<int> {1} << QList<int> {1};
        // "B" has already shown the plain photo just before "S1", so it is not added a second time
        // and two images are enough.
        QTest::newRow("own tracing, then its simulation")
            << QStringList {"B", "S1"} << "BB" << QList<int> {1} << QList<int> {1};
        QTest::newRow("no simulation") << QStringList {"A", "B"} << "AB" << QList<int> {} << QList<int> {};
    }
    void framesOfTheDataSets()
    {
        QFETCH(QStringList, dataSets);
        QFETCH(QString, photos);
        QFETCH(QList<int>, simulations);
        QFETCH(QList<int>, moved);
        CMorphingDialog dialog(0, nullptr);
        dialog.setControlPointList(m_controlPoints);
        dialog.setSimulationSettingList(m_settings);
        fillFromVisits(dialog, dataSets);
        QCOMPARE(dialog.analysisName(), QStringLiteral("Ricketts"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        viewdeck::CView2D* view = dialog.selectedView();
        QVERIFY(view);
        QVERIFY(!dialog.isMorphingEmpty());
        // The string has one letter per frame image, so "ABBB" means 4 * 10 = 40 frames and a
        // slider running from 0 to 39.
        const int frames = photos.size() * CMorphingDialog::kFramesPerImage;
        QCOMPARE(dialog.frameCount(), frames);
        QCOMPARE(dialog.movieControlBar()->slider()->maximum(), frames - 1);
        QSet<QString> keys;
        for (int i = 0; i < photos.size(); ++i)
            keys << QString::number(i);
        for (int i : simulations)
            keys << kCephaloKey + QString::number(i);
        const QList<QString> shown = view->getImages();
        // Compared as sets, because the order in the view is not under test. A missing key fails,
        // and so does an extra one, such as a cephalogram for an image that is not a simulation.
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()), keys);
        const QSize secondPhoto = m_second.photo.getImage(false).size();
        for (int i = 0; i < photos.size(); ++i) {
            const QString key = QString::number(i);
            // The replaced photo's odd size tells the two visits apart, so a photo taken from the
            // wrong data set shows up here without comparing any pixels.
            QCOMPARE(view->imageSize(key), photos.at(i) == QLatin1Char('A') ? kFirstPhotoSize : secondPhoto);
            QCOMPARE(view->opacity(key), i == 0 ? 1.0f : 0.0f);
            QCOMPARE(view->calValue(key), kUncalibrated);
        }
        for (int i : simulations) {
            const QString key = kCephaloKey + QString::number(i);
            QCOMPARE(view->opacity(key), 0.0f);
            // The cephalogram has its own calibration, unlike the photo in front of it, which is
            // expected at the uncalibrated value.
            QVERIFY(qAbs(view->calValue(key) - 0.45f) < 1e-5f);
        }
        // The traced profile on every simulation's photo; only "Plan B" moves
        // it, "Plan C" has no movements.
        for (int i = 0; i < photos.size(); ++i) {
            const QString key = QString::number(i);
            const QVector<QVector2D> original = view->warpOriginalKeypoints(key);
            // Keypoints exist exactly where a simulation does. The inner check then separates a
            // warp that moves something from one that leaves the points in place: in "A S1 S2",
            // images 2 and 3 both have keypoints, but only those of image 2 differ from the
            // original.
            QCOMPARE(original.isEmpty(), !simulations.contains(i));
            if (simulations.contains(i))
                QCOMPARE(view->warpKeypoints(key) != original, moved.contains(i));
        }
        // The last data set titles the view.
        const QString last = dataSets.last();
        const QString date = m_second.recordset.getCreatedDate().toString(kalvora::getDateFormat());
        // Simulations are titled by their name and the date of the visit, a visit's own tracing by
        // the recordset's text. "S1" and "S2" both carry the second visit's date.
        const QString title = last == QLatin1String("S1")   ? QStringLiteral("Plan B (%1)").arg(date)
                              : last == QLatin1String("S2") ? QStringLiteral("Plan C (%1)").arg(date)
                              : last == QLatin1String("A")  ? m_first.recordset.toString(0)
                                                            : m_second.recordset.toString(0);
        QCOMPARE(view->title()->text(), title);
        // Each row has at least two images, so frame 15 falls on image 1 in all of them.
        dialog.slotSearch(15);
        QCOMPARE(view->opacity(QStringLiteral("0")), 0.0f);
        QCOMPARE(view->opacity(QStringLiteral("1")), 1.0f);
        if (frames == 40)
            QCOMPARE(CMorphingDialog::stepSize(frames), 4);
    }

    // Each image file's spacing is read from its tag once per dialog; a
    // calibration of 0 counts as uncalibrated.
    void spacingReadOnce()
    {
        CMorphingDialog dialog(0, nullptr);
        fillFromVisits(dialog, {"A", "S1", "S2"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Entry 2 is "S2", which shares the second visit's files with "S1". The tags rewritten
        // below are therefore ones that the shown dialog has already used.
        const SSimulationDataItem plan = dialog.simulationDataList().at(2);
        const QString photoTag = kalvora::CTagFileManager::getX9TagFileName(m_second.photo.getFileName());
        const QString cephTag = kalvora::CTagFileManager::getX9TagFileName(m_second.cephalogram.getFileName());
        // Keeps the original bytes of both tag files. They are shared with the tests that follow,
        // so they are written back unchanged at the end.
        QMap<QString, QByteArray> saved;
        for (const QString& name : {photoTag, cephTag}) {
            QFile file(kalvora::CTagFileManager::getTagFolder() + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::ReadOnly));
            saved.insert(name, file.readAll());
        }
        const auto recalibrate = [](const QString& name, double spacing) {
            QSharedPointer<CTagbridge> tag = kalvora::CTagFileManager::readX9TagFile(name);
            QVERIFY(tag);
            tag->setCalibrated(true);
            tag->setPixelSpacing({spacing, spacing});
            QCOMPARE(kalvora::CTagFileManager::writeX9TagFile(tag, name), 0);
        };
        recalibrate(photoTag, 0.3);
        recalibrate(cephTag, 0.0);
        // The tags on disk now say 0.3 and 0, yet this dialog must still answer with the values it
        // read while it was being filled.
        QCOMPARE(dialog.getPixelSpacing(plan.photoKey), kUncalibrated);
        QVERIFY(qAbs(dialog.getPixelSpacing(plan.imageKey) - 0.45f) < 1e-5f);
        // A new dialog has an empty cache and reads the changed files: 0.3 for the photo, and the
        // uncalibrated value for the cephalogram because of its 0. It is given no data sets, so
        // the key alone must lead to the file.
        CMorphingDialog fresh(0, nullptr);
        QVERIFY(qAbs(fresh.getPixelSpacing(plan.photoKey) - 0.3f) < 1e-5f);
        QCOMPARE(fresh.getPixelSpacing(plan.imageKey), kUncalibrated);
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
            QFile file(kalvora::CTagFileManager::getTagFolder() + QLatin1Char('/') + it.key());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(it.value());
        }
    }

    // "Export to Video" while playing at frame 17: 40 frames of the data
    // sets, the encoder's arguments (recording stand-in) or a real video
    // (Debian's ffmpeg), the message, and playing on from frame 17.
    void exportFromToolBar_data()
    {
        QTest::addColumn<bool>("debian");
        QTest::newRow("recording ffmpeg") << false;
        QTest::newRow("Debian ffmpeg") << true;
    }
    void exportFromToolBar()
    {
        QFETCH(bool, debian);
        m_standin.clear();
        m_standin.setMode("ok");
        setExportRight(true);
        kalvora::CLocalSettingData* local = m_hub->settings()->getLocalSettingData();
        const QString folder = ktest::environment().root() + QStringLiteral("/videos");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/old")));
        // Starts from a different folder than the one the video is saved to. The proposed path
        // must begin with "/old", and the remembered path must afterwards be the parent folder of
        // the chosen file.
        local->getLocalSelectedPath()->setLastVTOSTOExportVideoPath(folder + QStringLiteral("/old"));
        CMorphingDialog dialog(0, nullptr);
        fillFromVisits(dialog, {"A", "S1", "S2"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.exportThread()->setHomePath(debian ? m_debianHome : m_home);
        const QString out = folder + QStringLiteral("/My clip.mp4");
        // Both rows save to the same path. Without this, the file left by the first row could be
        // taken for the result of the second.
        QFile::remove(out);
        QString proposed;
        CModalDriver driver;
        // The expectations are set in the order the windows appear, first the file dialog and then
        // the final message, and before the export begins.
        driver.expect(answerSave(&proposed, out));
        driver.expectMessage();
        QList<int> afterMessage;
        // Frames also move while the pictures are being written, so moves count only once the
        // message has been recorded. The first of them shows where playback picks up again.
        connect(&dialog, &CMorphingDialog::signalOffsetMoved, &dialog, [&](int frame) {
            if (driver.messages().size() == 1)
                afterMessage << frame;
        });
        dialog.movieControlBar()->slotPlay();
        dialog.slotSearch(17);
        dialog.onToolBarItemChanged(nullptr, 0, CMorphingDialog::eBtnExportToVideo, false);
        // The long limit is for the row that really encodes a video.
        QTRY_VERIFY_WITH_TIMEOUT(!driver.pending(), 120000);
        QTRY_VERIFY(!afterMessage.isEmpty());
        QCOMPARE(afterMessage.first(), 17);
        QVERIFY(dialog.isPlaying());
        QVERIFY(!dialog.progressDialog());

        const QString title = m_first.recordset.toString(0);
        // The title holds a colon, which makes the comparison of the proposed name show that
        // reserved characters are dropped on this path too.
        QVERIFY(title.contains(QLatin1Char(':')));
        QCOMPARE(proposed, folder + QStringLiteral("/old/") + CMorphingDialog::proposedFileName(title));
        QCOMPARE(local->getLocalSelectedPath()->getLastVTOSTOExportVideoPath(), folder);
        QCOMPARE(driver.messages().first().title, QStringLiteral("Message"));
        QCOMPARE(driver.messageTexts(), QStringList {"Successfully saved the video file."});
        const QString frames = kalvora::getImagesFolder() + QStringLiteral("/My clip");
        QStringList expected;
        // Padded to three digits, so 7 becomes "007" and sorting by name gives the order of the
        // frames. The %03d in the encoder's input pattern needs the same padding.
        for (int i = 0; i < 40; ++i)
            expected << QStringLiteral("My clip_%1.bmp").arg(i, 3, 10, QLatin1Char('0'));
        QCOMPARE(QDir(frames).entryList(QDir::Files, QDir::Name), expected);
        // The ten frames of a picture hold the same bytes; the next picture's differ.
        auto frameBytes = [&frames](int i) {
            QFile file(frames + QStringLiteral("/My clip_%1.bmp").arg(i, 3, 10, QLatin1Char('0')));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QVERIFY(!frameBytes(0).isEmpty());
        // Frames 0 to 9 show image 0, frame 10 is the first of image 1, and 30 to 39 show image 3.
        // The comparisons sit on these borders, so a shift by a single frame is noticed.
        QCOMPARE(frameBytes(9), frameBytes(0));
        QVERIFY(frameBytes(10) != frameBytes(9));
        QCOMPARE(frameBytes(39), frameBytes(30));
        const QImage first(frames + QStringLiteral("/My clip_000.bmp"));
        const QColor red = first.pixelColor(first.width() / 2, first.height() / 2);
        QVERIFY2(red.red() > 200 && red.green() < 80, qPrintable(red.name()));
        if (debian) {
            // A rate of 5 per second and 40 decoded frames: no frame was lost or doubled by the
            // encoder.
            QCOMPARE(probe(out), QStringLiteral("5/1,40"));
        } else {
            QCOMPARE(m_standin.lastArguments(),
                     (QStringList {"-r", "5", "-i", frames + "/My clip_%03d.bmp", "-crf", "1", "-q:v", "1",
                                   kalvora::getImagesFolder() + "/My clip.mp4"}));
            QFile copied(out);
            QVERIFY(copied.open(QIODevice::ReadOnly));
            QCOMPARE(copied.readAll(), QByteArray("video"));
        }
    }

    // A refused export right or a cancelled file dialog writes nothing and
    // plays on from where it was.
    void exportRefusedWritesNothing_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no export right") << false
                                         << QStringList {"The function has not been enabled in demo user account."};
        QTest::newRow("file dialog cancelled") << true << QStringList {};
    }
    void exportRefusedWritesNothing()
    {
        QFETCH(bool, right);
        QFETCH(QStringList, messages);
        m_standin.clear();
        setExportRight(right);
        CMorphingDialog dialog(0, nullptr);
        fillFromVisits(dialog, {"A", "S1"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.exportThread()->setHomePath(m_home);
        // Taken before the export is asked for. An export creates a folder for its frames here, so
        // an unchanged list means that no writing began.
        const QStringList before = QDir(kalvora::getImagesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QString proposed;
        CModalDriver driver;
        if (right)
            driver.expect(answerSave(&proposed, QString()));
        else
            driver.expectMessage();
        dialog.movieControlBar()->slotPlay();
        dialog.slotSearch(12);
        dialog.slotExportToVideo();
        // Checked without waiting: the windows are modal, so they have been answered by the time
        // slotExportToVideo() returns. For the same reason the frame can be compared with 12
        // straight away.
        QVERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(), messages);
        // Without the right the file dialog must not even open, so no path is proposed. With it,
        // the path is recorded before the dialog is cancelled.
        QCOMPARE(proposed.isEmpty(), !right);
        QCOMPARE(dialog.currentFrame(), 12);
        QVERIFY(dialog.isPlaying());
        QVERIFY(!dialog.progressDialog());
        QCOMPARE(QDir(kalvora::getImagesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);
        QTest::qWait(700);
        QVERIFY(m_standin.calls().isEmpty());
        // The account is shared, so the right is given back for the tests that follow.
        setExportRight(true);
    }

    // A frame that cannot be written ends the export with a warning and
    // starts no encoder.
    void unwritableFrameStartsNoEncoder()
    {
        m_standin.clear();
        m_standin.setMode("ok");
        CMorphingDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        fill(dialog);
        dialog.exportThread()->setHomePath(m_home);
        const QString folder = kalvora::getImagesFolder() + QStringLiteral("/broken");
        bool blocked = false;
        // Runs on the frame moves of the export itself. The folder's existence is the sign that it
        // has been prepared, so the obstacle is not cleared away again; blocked keeps it from
        // being made twice.
        connect(&dialog, &CMorphingDialog::signalOffsetMoved, &dialog, [&] {
            // The frame folder is made afresh before the first frame; a
            // folder in place of frame 3 cannot be overwritten by a picture.
            if (!blocked && dialog.progressDialog() && QDir(folder).exists())
                blocked = QDir().mkpath(folder + QStringLiteral("/broken_003.bmp"));
        });
        CModalDriver driver;
        driver.expectMessage();
        const QString out = ktest::environment().root() + QStringLiteral("/broken.mp4");
        dialog.startVideoExport(out);
        QTRY_VERIFY_WITH_TIMEOUT(!driver.pending(), 60000);
        // Shows that the obstacle was really placed, so the warning below has the intended cause.
        QVERIFY(blocked);
        QCOMPARE(driver.messages().first().title, QStringLiteral("WARNING"));
        QCOMPARE(driver.messageTexts(), QStringList {"Failed to export to video."});
        QVERIFY(!dialog.progressDialog());
        QTest::qWait(700);
        QVERIFY(!dialog.exportThread()->isRunning());
        QVERIFY(m_standin.calls().isEmpty());
        QVERIFY(!QFile::exists(out));
        QCOMPARE(dialog.currentFrame(), 0);
    }

    void exportWritesEveryFrame()
    {
        m_standin.clear();
        m_standin.setMode("ok");
        CMorphingDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        fill(dialog);
        dialog.exportThread()->setHomePath(m_home);
        const QString out = ktest::environment().root() + QStringLiteral("/My clip.mp4");
        CModalDriver driver;
        driver.expectMessage();
        // The player is moved but not playing, and startVideoExport() is called without going
        // through the tool bar. The return to frame 0 at the end shows that this path does not
        // restore the position.
        dialog.slotSearch(17);
        dialog.startVideoExport(out);
        // The progress window must exist as soon as the call returns, before the first frame is
        // written.
        QVERIFY(dialog.progressDialog());
        QTRY_VERIFY_WITH_TIMEOUT(!driver.pending(), 60000);
        QCOMPARE(driver.messageTexts(), QStringList {"Successfully saved the video file."});
        const QString folder = kalvora::getImagesFolder() + QStringLiteral("/My clip");
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 30);
        QCOMPARE(QDir(folder).entryList(QDir::Files).first(), QStringLiteral("My clip_000.bmp"));
        QCOMPARE(QDir(folder).entryList(QDir::Files).last(), QStringLiteral("My clip_029.bmp"));
        const QImage first(folder + QStringLiteral("/My clip_000.bmp"));
        // Frame 15 belongs to image 1, the green one. Together with the red frame 0 it shows that
        // the picture changes along with the frame number.
        const QImage middle(folder + QStringLiteral("/My clip_015.bmp"));
        const QColor a = first.pixelColor(first.width() / 2, first.height() / 2);
        const QColor b = middle.pixelColor(middle.width() / 2, middle.height() / 2);
        QVERIFY2(a.red() > 200 && a.green() < 60, qPrintable(a.name()));
        QVERIFY2(b.green() > 200 && b.red() < 60, qPrintable(b.name()));
        // No empty dark title tab at a frame's top left corner.
        for (const QImage& frame : {first, middle}) {
            // Clipped to the frame, so no pixel outside it is read. QRect's bottom() and right()
            // are the last row and column inside, hence the <= in the loops.
            const QRect corner = QRect(4, 4, 100, 12) & frame.rect();
            int tab = 0;
            for (int y = corner.top(); y <= corner.bottom(); ++y) {
                for (int x = corner.left(); x <= corner.right(); ++x) {
                    const QColor pixel = frame.pixelColor(x, y);
                    tab += qAbs(pixel.red() - 0x33) <= 8 && qAbs(pixel.green() - 0x33) <= 8 && qAbs(pixel.blue() - 0x33) <= 8;
                }
            }
            // Fewer than a tenth of the pixels may have the tab's grey: of 100 x 12 = 1200 that is
            // at most 119. An empty area would fail too, because 0 < 0 is false.
            QVERIFY2(tab * 10 < corner.width() * corner.height(), qPrintable(QString::number(tab)));
        }
        QCOMPARE(m_standin.lastArguments(),
                 (QStringList {"-r", "5", "-i", folder + "/My clip_%03d.bmp", "-crf", "1", "-q:v", "1",
                               kalvora::getImagesFolder() + "/My clip.mp4"}));
        QFile copied(out);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("video"));
        QCOMPARE(dialog.currentFrame(), 0); // exported from frame 0; nothing was remembered
    }

    // Rejects the progress window from within the first frame move of the export, which is the
    // earliest point at which writing can be interrupted. The driver expects nothing, so any
    // message shows up in its list.
    void cancelWhileWritingStartsNothing()
    {
        m_standin.clear();
        CMorphingDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        fill(dialog);
        dialog.exportThread()->setHomePath(m_home);
        bool cancelled = false;
        connect(&dialog, &CMorphingDialog::signalOffsetMoved, &dialog, [&] {
            if (!cancelled && dialog.progressDialog()) {
                // Set before reject(), because cancelling can move the frame and so enter this
                // handler again.
                cancelled = true;
                dialog.progressDialog()->reject();
            }
        });
        CModalDriver driver;
        dialog.startVideoExport(ktest::environment().root() + QStringLiteral("/cancelled.mp4"));
        QTRY_VERIFY(cancelled);
        QTest::qWait(300);
        QVERIFY(!dialog.exportThread()->isRunning());
        QVERIFY(m_standin.calls().isEmpty());
        QVERIFY(driver.messages().isEmpty());
        QCOMPARE(dialog.currentFrame(), 0);
    }

    // While the frames are written only the progress window takes input: a
    // click on another window is not handled, its Stop ends the writing and
    // starts no encoder.
    void writingTakesOnlyItsStop()
    {
        m_standin.clear();
        CMorphingDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        fill(dialog);
        dialog.exportThread()->setHomePath(m_home);
        ktest::COtherWindow other;
        QVERIFY(other.exposed());
        const auto clickOther = [&other] { other.click(); };
        const QString folder = kalvora::getImagesFolder() + QStringLiteral("/stopped");
        bool stopped = false;
        QTimer user;
        connect(&user, &QTimer::timeout, &dialog, [&] {
            CUIProgressDialog* progress = dialog.progressDialog();
            // Acts only once at least two frames are on disk, so the clicks land in the middle of
            // the writing. The check further down that fewer than 30 files exist completes this.
            if (!progress || !progress->isVisible() || QDir(folder).entryList(QDir::Files).size() < 2)
                return;
            // Stopped before the clicks, as handling them can let the timer fire again.
            user.stop();
            clickOther();
            auto* box = progress->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QPushButton* stop = box ? box->button(QDialogButtonBox::Cancel) : nullptr;
            // A failed check returns from this lambda alone. stopped then stays false, and the
            // wait for it below runs into its limit.
            QVERIFY(stop);
            // The click goes to the window and not straight to the button, so it takes the path of
            // real input. The button's centre therefore has to be mapped into the window's
            // coordinates.
            QTest::mouseClick(progress->windowHandle(), Qt::LeftButton, {},
                              stop->mapTo(progress, stop->rect().center()));
            stopped = true;
        });
        // An interval of 0 fires whenever the event loop has nothing else to do, so the handler
        // gets its turn between the frames.
        user.start(0);
        CModalDriver driver;
        dialog.startVideoExport(ktest::environment().root() + QStringLiteral("/stopped.mp4"));
        QTRY_VERIFY_WITH_TIMEOUT(stopped, 60000);
        QTRY_VERIFY(!dialog.progressDialog() || !dialog.progressDialog()->isVisible());
        // Long enough for the 500 ms start delay to pass, so an encoder started in spite of the
        // Stop would be recorded.
        QTest::qWait(700);
        QCOMPARE(other.clicks(), 0);
        QVERIFY(QDir(folder).entryList(QDir::Files).size() < 30);
        QVERIFY(!dialog.exportThread()->isRunning());
        QVERIFY(m_standin.calls().isEmpty());
        QVERIFY(driver.messages().isEmpty());
        QCOMPARE(dialog.currentFrame(), 0);
        // Once the export has ended, the other window takes input again.
        clickOther();
        // The counterpart to the 0 above: the same click does arrive when no export is running, so
        // the earlier one was blocked and did not just miss.
        QCOMPARE(other.clicks(), 1);
    }

    void cancelWhileEncodingKillsFfmpeg()
    {
        m_standin.clear();
        m_standin.setMode("hang");
        CMorphingDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        fill(dialog);
        dialog.exportThread()->setHomePath(m_home);
        const QString out = ktest::environment().root() + QStringLiteral("/hung.mp4");
        CModalDriver driver;
        dialog.startVideoExport(out);
        // A recorded call proves that the frames are written and ffmpeg has started, so the cancel
        // hits the encoding and not the writing.
        QTRY_COMPARE_WITH_TIMEOUT(m_standin.calls().size(), 1, 60000);
        QElapsedTimer clock;
        clock.start();
        dialog.progressDialog()->reject();
        // Checked directly after reject(), without waiting: cancelling has to end the process and
        // the thread before it returns. The limit of 15 seconds keeps that wait bounded.
        QVERIFY(!dialog.exportThread()->isRunning());
        QVERIFY(clock.elapsed() < 15000);
        QVERIFY(m_standin.lastProcessGone());
        QTest::qWait(300);
        QVERIFY(driver.messages().isEmpty());
        QVERIFY(!QFile::exists(out));
        // Neither the chosen path nor the encoder's own target in the images folder may keep a
        // partial video.
        QVERIFY(!QFile::exists(kalvora::getImagesFolder() + QStringLiteral("/hung.mp4")));
        m_standin.setMode("ok");
    }
};

// The class is defined in a source file, so the moc output has to be included after it; without
// that the Q_OBJECT members would be missing at link time.
KALVORA_TEST_MAIN(TestMorphingDialog)
#include "test_morphingdialog.moc"
