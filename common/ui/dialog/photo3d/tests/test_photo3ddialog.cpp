// The 3D photo creation dialog against the imaging server stand-in's demo
// patient, under Xvfb: set-up and marking, tools, keys and closing, and runs
// of the real face library (a failing fit, cancelling a fit).

#include "kitmodelphoto.h"
#include "c3dphotocreatedialog.h"

#include "appfolders.h"
#include "c3dphotocreatethread.h"
#include "ccontrolitemphotolandmarklist.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "cuifxmessagedialog.h"
#include "cuiprogressdialog.h"
#include "data/recordset/crecordsetdata.h"
#include "transfer/cfiletransferhelper.h"
#include "modaldriver.h"
#include "patienttabfixture.h"
#include "layout/clayout.h"
#include "photolandmarks.h"
#include "landmarklistdefaults.h"
#include "photo3dstore.h"
#include "programfolders.h"
#include "fkfiducials.h"
#include "fkmesh.h"
#include "fkmodel.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QDialogButtonBox>
#include <QDomDocument>
#include <QListWidget>
#include <QProcess>
#include <QQuickItem>
#include <QPushButton>
#include <QtTest>

using namespace kalvora;

namespace {

const QString kChartNo = QStringLiteral("K0002");
const QString kPA = QStringLiteral("Photo_PA");
const QString kLateral = QStringLiteral("Photo_Lateral");

// Keeps the view's own order, so comparing the result with landmarkNames() checks the order of the
// landmarks as well as their names.
QStringList overlayNames(viewdeck::CView2D* view)
{
    QStringList names;
    for (const viewdeck::SOverlayInfo& overlay : view->getOverlays())
        names << overlay.strName;
    return names;
}

// The shown items of that object name in the dialog's views, in scene coordinates, with their texts.
QList<QPair<QString, QRectF>> shownItems(C3DPhotoCreateDialog& dialog, const QString& name)
{
    QList<QPair<QString, QRectF>> found;
    // A breadth-first walk from the scene's root: items are taken from the front and their
    // children are added at the back until nothing is pending.
    QList<QQuickItem*> pending {dialog.viewWidget()->rootObject()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        // A hidden item is dropped before its children are queued, so its whole subtree is left
        // out.
        if (!item || !item->isVisible())
            continue;
        pending << item->childItems();
        // Items without an area are left out because they cover nothing on screen. The rectangles
        // are mapped to the scene so that items from different views can be tested for overlap.
        if (item->objectName() == name && item->width() > 0 && item->height() > 0)
            found.append({item->property("text").toString(),
                          item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))});
    }
    return found;
}

QStringList landmarkNames(const QVector<SPhotoLandmark>& list)
{
    QStringList names;
    for (const SPhotoLandmark& l : list)
        names << l.name;
    return names;
}

// Answers the next message box with the button of the given text and keeps its text.
void answerBox(CModalDriver& driver, const QString& button, QStringList* texts)
{
    // The handler runs later, inside the box's own event loop. It therefore holds its own copy of
    // the button text, while the list behind the pointer has to outlive the driver's use of it.
    driver.expect([button, texts](QWidget* widget) {
        auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
        // Returning false tells the driver that this widget was not the one meant. The handlers
        // further down do the same for anything but the preview.
        if (!box)
            return false;
        *texts << box->textLabel()->text();
        // The text is stored before the click, because the click can close the box. Hidden buttons
        // are passed over even when their text matches.
        for (QAbstractButton* b : box->buttonBox()->buttons()) {
            if (b->text() == button && b->isVisible()) {
                b->click();
                return true;
            }
        }
        // With no such button shown, the box is rejected so that its event loop ends and the test
        // does not hang. The caller's later checks then show the difference.
        box->reject();
        return true;
    });
}

// savePhoto() paints photos of this size and modelPoints() gives points for the same kit photo. If
// the two sizes differed, the points would no longer fit the picture.
constexpr int kPhotoWidth = kitphoto::kWidth;
constexpr int kPhotoHeight = kitphoto::kHeight;

// Where the face kit's own model shows its landmarks on a photo of the size
// above, in landmark list order: points the library can fit.
QVector<QVector2D> modelPoints(bool frontal)
{
    return kitphoto::modelPoints(frontal, getFaceDataFolder() + QStringLiteral("/photofit/"));
}

QString savePhoto(const QString& path, const QColor& colour)
{
    // The picture is one flat colour without a face. That is enough here, because the tests that
    // use it set the landmarks themselves through placeAt().
    QImage photo(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    photo.fill(colour);
    // A failed write gives an empty path instead of the name of a file that is not there.
    return photo.save(path, "PNG") ? path : QString();
}

} // namespace

// The tests share one server, one hub and one recordset, and each opens dialogs of its own. Most
// go through openMarked() first, since landmarks can be moved or fitted only after marking has
// ended. The fits run in a worker thread, so results are awaited with time limits, and handlers
// for modal windows are queued before the click that opens them.
class TestPhoto3DDialog : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    // Held by pointer because the fixture needs the server's address and token, which are there
    // only after the server has started.
    std::unique_ptr<CHubFixture> m_hub;
    CRecordset m_recordset;

    viewdeck::CView2D* view(C3DPhotoCreateDialog& dialog, const QString& modality)
    {
        // Gives nullptr when there is no view for the modality or when it is not a 2D view.
        return qobject_cast<viewdeck::CView2D*>(dialog.viewWidget()->viewByDedicatedModality(modality));
    }
    // Shows the dialog and waits until its landmarks are marked and editing is on.
    bool openMarked(C3DPhotoCreateDialog& dialog)
    {
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return false;
        // Marking goes on after the window is shown, as the detector may still be running. The
        // landmark list becoming enabled is the sign that it has ended; on a timeout the result is
        // false.
        return QTest::qWaitFor([&] { return dialog.landmarkListItem()->isEnabled(); }, 60000);
    }
    // Lays the dialog's landmarks of one photo on a line, which the face library cannot fit.
    void placeAt(C3DPhotoCreateDialog& dialog, const QString& modality, const QVector<QVector2D>& points)
    {
        // A failing QCOMPARE in this helper returns from the helper and not from the calling test.
        // The sizes are compared before the overlays are deleted, so a mismatch leaves the view as
        // it was.
        viewdeck::CView2D* v = view(dialog, modality);
        const QVector<viewdeck::SOverlayInfo> overlays = v->getOverlays();
        QCOMPARE(overlays.size(), points.size());
        v->deleteOverlays(viewdeck::OverlayAll);
        for (int i = 0; i < overlays.size(); ++i) {
            // The copy keeps the name and other properties of the old overlay, and just its point
            // is replaced. Adding them in the old order matters, because points are matched to
            // landmarks by index.
            viewdeck::SOverlayInfo overlay = overlays[i];
            overlay.points = {points[i]};
            v->addLandmark(overlay, viewdeck::LandmarkShapeCross);
        }
    }
    // Gives the points x = 100 and y = 40, 100, 160 and so on, 60 pixels apart. The eleventh lies
    // at 40 + 60 * 10 = 640. A face without any width cannot be fitted, which makes the library
    // fail on purpose.
    void putOnALine(C3DPhotoCreateDialog& dialog, const QString& modality)
    {
        viewdeck::CView2D* v = view(dialog, modality);
        // Taken before the deletion, since the view has nothing left to read afterwards.
        const QVector<viewdeck::SOverlayInfo> overlays = v->getOverlays();
        v->deleteOverlays(viewdeck::OverlayAll);
        int i = 0;
        for (viewdeck::SOverlayInfo overlay : overlays) {
            overlay.points = {QVector2D(100, 40 + 60 * i++)};
            v->addLandmark(overlay, viewdeck::LandmarkShapeCross);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        const QString token = m_standin.requestClientToken();
        QVERIFY(!token.isEmpty());
        m_hub = std::make_unique<CHubFixture>(m_standin.baseUrl(), token);
        m_hub->recordsets()->setChartNo(kChartNo);
        QCOMPARE(m_hub->recordsets()->loadRecordsetsFromServer(), 0);
        // The simulation visit: the traced lateral cephalogram beside the lateral and frontal photo.
        const SRecordsetKey key(QDate(2024, 9, 10), 1);
        // Kept as a member because the dialogs are given its address, so it has to live as long as
        // they do.
        m_recordset = m_hub->recordsets()->getRecordset(key);
        QVERIFY(!m_recordset.isEmpty());
        // The images are loaded separately from the list of recordsets. The three checks that
        // follow make sure that both photos and the cephalogram are there before a dialog relies
        // on them.
        QCOMPARE(m_hub->recordsets()->loadRecordsetImagesFromServer(key), 0);
        QVERIFY(!m_hub->recordsets()->getRecordsetImagesByModality(key, kLateral).isEmpty());
        QVERIFY(!m_hub->recordsets()->getRecordsetImagesByModality(key, QStringLiteral("Cephalo_Lateral")).isEmpty());
        QVERIFY(!m_hub->recordsets()->getRecordsetImagesByModality(key, kPA).isEmpty());
    }
    void cleanupTestCase()
    {
        // The hub is a client of the server, so it goes first and the server stops after it.
        m_hub.reset();
        m_standin.stop();
    }

    void formAndSetUp()
    {
        C3DPhotoCreateDialog dialog(&m_recordset, 0);
        QCOMPARE(dialog.objectName(), QStringLiteral("C3DPhotoCreateDialog"));
        QCOMPARE(dialog.minimumSize(), QSize(1000, 680));
        QVERIFY(dialog.windowState() & Qt::WindowMaximized);
        QCOMPARE(dialog.buttonBox()->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Done"));
        QVERIFY(dialog.toolBar()->isButtonChecked(CCreate3DPhotoToolBar::eSelect));
        // The dialog has not been shown yet, so nothing is marked: the tools and the landmark list
        // must stay off until openMarked() returns.
        QVERIFY(!dialog.toolBar()->isButtonEnabled(CCreate3DPhotoToolBar::ePanning));
        QVERIFY(!dialog.landmarkListItem()->isEnabled());
        QVERIFY(openMarked(dialog));
        QVERIFY(dialog.toolBar()->isButtonEnabled(CCreate3DPhotoToolBar::ePanning));
        // The brightness and contrast box lies clear of every view's title.
        {
            QList<QPair<QString, QRectF>> boxes;
            // QTRY_VERIFY evaluates its whole expression again on each try, the assignment
            // included. The loop below therefore works on the items from the last try, the one
            // that succeeded.
            QTRY_VERIFY(!(boxes = shownItems(dialog, QStringLiteral("informationText"))).isEmpty());
            // Counts the brightness boxes actually compared. Without it the test would pass when
            // none of the texts matched and no overlap had been looked at.
            int levels = 0;
            for (const auto& box : qAsConst(boxes)) {
                if (!box.first.startsWith(QLatin1String("Brightness")))
                    continue;
                ++levels;
                for (const auto& title : shownItems(dialog, QStringLiteral("viewTitle")))
                    QVERIFY2(!box.second.intersects(title.second), qPrintable(title.first + QLatin1String(" over ") + box.first));
            }
            QVERIFY(levels > 0);
        }

        // The detector is not in the test's program folder: the frontal
        // landmarks stay at the list's fractions of the photo.
        const QVector<SPhotoLandmark> pa = listDefaults(kPA);
        viewdeck::CView2D* front = view(dialog, kPA);
        QVERIFY(front);
        QCOMPARE(overlayNames(front), landmarkNames(pa));
        const QSize size = front->imageSize(front->getSelectedImage());
        QVERIFY(size.width() > 0);
        for (int i = 0; i < pa.size(); ++i) {
            const QVector2D point = front->getOverlays().at(i).points.first();
            // The list holds fractions of the photo: 0.5 on a photo 1000 pixels wide is x = 500.
            // The small tolerance allows for float rounding.
            QVERIFY(qAbs(point.x() - pa[i].x * size.width()) < 0.01f);
            QVERIFY(qAbs(point.y() - pa[i].y * size.height()) < 0.01f);
        }
        // The profile takes the traced soft tissue, mapped onto the photo.
        viewdeck::CView2D* side = view(dialog, kLateral);
        QCOMPARE(overlayNames(side), landmarkNames(listDefaults(kLateral)));
        const QVector<SPhotoLandmark> placed = dialog.landmarks().value(kLateral);
        // At least one landmark must come from the trace. Had the mapping failed as a whole, none
        // would be flagged as positioned.
        QVERIFY(std::any_of(placed.begin(), placed.end(), [](const SPhotoLandmark& l) { return l.positioned; }));
        QCOMPARE(side->getOverlays().size(), 9);
        // Editing is on: the overlays take the mouse.
        for (const viewdeck::SOverlayInfo& overlay : side->getOverlays())
            QVERIFY(!overlay.points.isEmpty());
    }

    void recordsOfThePhotos()
    {
        C3DPhotoCreateDialog dialog(&m_recordset, 0);
        QVERIFY(openMarked(dialog));
        std::vector<Facesmith::SImageInfo> infos;
        // The records are appended in the order of the calls, so infos[0] is the frontal photo and
        // infos[1] the profile in the checks below.
        QVERIFY(dialog.buildImageInfo(kPA, infos));
        QVERIFY(dialog.buildImageInfo(kLateral, infos));
        QCOMPARE(int(infos.size()), 2);
        const SRecordsetKey key = m_recordset.getRecordsetKey();
        const QString paName = m_hub->recordsets()->getRecordsetImagesByModality(key, kPA).first().getFileName();
        // completeBaseName() cuts just the last suffix, so a photo named a.b.png is expected as
        // a.b_photo3d.jpg.
        QVERIFY(QString::fromWCharArray(infos[0].imagePath)
                    .endsWith(QStringLiteral("/Images/%1_photo3d.jpg").arg(QFileInfo(paName).completeBaseName())));
        QCOMPARE(infos[0].pointCount, 11);
        QCOMPARE(infos[1].pointCount, 9);
        viewdeck::CView2D* front = view(dialog, kPA);
        const QVector<viewdeck::SOverlayInfo> overlays = front->getOverlays();
        for (int i = 0; i < 11; ++i) {
            // The record holds whole pixels, and the expected value is cut and not rounded: a
            // point at x = 123.9 has to arrive as 123.
            QCOMPARE(infos[0].points[i].x, int(overlays[i].points.first().x()));
            QCOMPARE(infos[0].points[i].y, int(overlays[i].points.first().y()));
        }
        const QSize size = front->imageSize(front->getSelectedImage());
        QCOMPARE(QSize(infos[0].width, infos[0].height), size);
        QVERIFY(infos[0].pixels);
        // These records are not handed to a fit, so the test releases them itself.
        C3DPhotoCreateThread::freeImageInfos(infos);
    }

    void toolsAndKeys()
    {
        C3DPhotoCreateDialog dialog(&m_recordset, 0);
        QVERIFY(openMarked(dialog));
        CCreate3DPhotoToolBar* bar = dialog.toolBar();
        // Select cannot be released by itself.
        dialog.onToolBarItemChanged(nullptr, 0, CCreate3DPhotoToolBar::eSelect, false);
        QVERIFY(bar->isButtonChecked(CCreate3DPhotoToolBar::eSelect));
        // Panning takes Select's place and gives it back.
        bar->checkButton(CCreate3DPhotoToolBar::ePanning);
        QVERIFY(!bar->isButtonChecked(CCreate3DPhotoToolBar::eSelect));
        bar->uncheckButton(CCreate3DPhotoToolBar::ePanning);
        QVERIFY(bar->isButtonChecked(CCreate3DPhotoToolBar::eSelect));

        // Space hides and shows again what the selected view showed.
        dialog.viewWidget()->views().first();
        viewdeck::CView2D* selected = qobject_cast<viewdeck::CView2D*>(dialog.viewWidget()->selectedView());
        QVERIFY(selected);
        // The states are read and not assumed. One press has to invert the overlays and a second
        // has to bring back both them and the hint text.
        const bool before = selected->getAllOverlayVisibleState();
        const bool hint = selected->getInfoTextVisible(viewdeck::CView::InfoBottomRight);
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QCOMPARE(selected->getAllOverlayVisibleState(), !before);
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QCOMPARE(selected->getAllOverlayVisibleState(), before);
        QCOMPARE(selected->getInfoTextVisible(viewdeck::CView::InfoBottomRight), hint);

        // Escape with Zoom pressed releases it and keeps the dialog.
        bar->checkButton(CCreate3DPhotoToolBar::eZoom);
        // Confirms that Zoom has really taken over from Select; otherwise the Escape below would
        // find no tool to release and would close the dialog.
        QVERIFY(!bar->isButtonChecked(CCreate3DPhotoToolBar::eSelect));
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        QVERIFY(!bar->isButtonChecked(CCreate3DPhotoToolBar::eZoom));
        QVERIFY(bar->isButtonChecked(CCreate3DPhotoToolBar::eSelect));
        QVERIFY(dialog.isVisible());
        // Otherwise Escape rejects at once, without the question.
        CMessageBoxWatcher watcher;
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Gives a box that is opened late, from a queued event, time to appear before the
        // watcher's list is checked.
        QTest::qWait(100);
        QVERIFY(watcher.texts.isEmpty());
        QVERIFY(dialog.createdFileName().isEmpty());
    }

    void closeQuestion()
    {
        C3DPhotoCreateDialog dialog(&m_recordset, 0);
        QVERIFY(openMarked(dialog));
        CModalDriver driver;
        QStringList texts;
        // Queued before the click, because the question runs its own event loop and click() does
        // not return until it has been answered. For the same reason the text can be compared
        // right after the click.
        answerBox(driver, QStringLiteral("Cancel"), &texts);
        dialog.buttonBox()->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(texts, QStringList {QStringLiteral("Are you sure you want to cancel creating a 3D Photo?")});
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.landmarkListItem()->isEnabled());
        QVERIFY(dialog.toolBar()->isButtonEnabled(CCreate3DPhotoToolBar::eSelect));
        answerBox(driver, QStringLiteral("OK"), &texts);
        // Closing the window has to ask the same question as the Cancel button. The list keeps
        // growing, so two texts mean one question for each attempt.
        dialog.close();
        QCOMPARE(texts.size(), 2);
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.createdFileName().isEmpty());
    }

    void failingFitAsksRetry()
    {
        C3DPhotoCreateDialog dialog(&m_recordset, 0);
        QVERIFY(openMarked(dialog));
        putOnALine(dialog, kPA);
        putOnALine(dialog, kLateral);
        CModalDriver driver;
        QStringList texts;
        answerBox(driver, QStringLiteral("Retry"), &texts);
        QSignalSpy accepted(&dialog, &C3DPhotoCreateDialog::signal3DPhotoCreateDialogAccept);
        dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(accepted.count(), 1);
        // The fit may fail very quickly. Either the worker is still running, or its error box has
        // already been answered.
        QVERIFY(dialog.createThread()->isRunning() || !texts.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!texts.isEmpty(), 120000);
        QCOMPARE(texts.first(), QStringLiteral("Failed to create a 3D Photo.\nPlease check the positions of landmarks."));
        // Retry marks the landmarks again from the lists.
        QTRY_VERIFY(dialog.landmarkListItem()->isEnabled());
        QVERIFY(!dialog.createProgress());
        QCOMPARE(dialog.windowOpacity(), 1.0);
        const QVector<SPhotoLandmark> pa = listDefaults(kPA);
        viewdeck::CView2D* front = view(dialog, kPA);
        const QSize size = front->imageSize(front->getSelectedImage());
        // The retry must have dropped the line at x = 100: the first point is back at its fraction
        // of the photo's width.
        QVERIFY(qAbs(front->getOverlays().first().points.first().x() - pa.first().x * size.width()) < 0.01f);

        // Cancel in the box closes the dialog without the close question.
        putOnALine(dialog, kPA);
        answerBox(driver, QStringLiteral("Cancel"), &texts);
        dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 120000);
        // One text from the Retry round and one from this one. A third would mean that the close
        // question had been asked as well.
        QCOMPARE(texts.size(), 2);
        QVERIFY(dialog.isCloseConfirmed());
        QVERIFY(dialog.createdFileName().isEmpty());
    }

    // The detector runs from the program folder: a copy of this test started
    // from the isolated program folder, with a recording detector beside it.
    void detectorFromProgramFolder()
    {
        const ktest::CTestEnvironment& env = ktest::environment();
        const QString self = env.programFolder() + QLatin1Char('/') +
                             QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // The copy is installed just once; a later run in the same folder uses the one that is
        // there.
        if (!QFileInfo::exists(self))
            QVERIFY(!env.installFile(QCoreApplication::applicationFilePath()).isEmpty());
        QVERIFY(QDir().mkpath(env.runtimeFolder(QStringLiteral("setting"))));
        // QFile::copy() refuses to overwrite, so an earlier copy has to go first. The result is
        // not checked, as the file may well be missing.
        QFile::remove(env.runtimeFolder(QStringLiteral("setting")) + QStringLiteral("/KalvoraPhotoLandmark.xml"));
        QVERIFY(QFile::copy(photo3d::landmarkListPath(),
                            env.runtimeFolder(QStringLiteral("setting")) + QStringLiteral("/KalvoraPhotoLandmark.xml")));
        QProcess child;
        QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
        // Tells the copy that it is the child. Without this variable detectorChild() skips itself.
        childEnv.insert(QStringLiteral("KALVORA_PHOTO3D_CHILD"), QStringLiteral("1"));
        childEnv.insert(QStringLiteral("LD_LIBRARY_PATH"), ktest::CTestEnvironment::buildDir() + QStringLiteral("/bin"));
        child.setProcessEnvironment(childEnv);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Naming a function makes Qt Test run that one alone, still framed by initTestCase and
        // cleanupTestCase. The child therefore starts a server of its own.
        child.start(self, {QStringLiteral("detectorChild")});
        QVERIFY(child.waitForFinished(240000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitCode() == 0, output.right(4000).constData());
        // The exit code is not enough, since a skipped test also ends with 0. The PASS line proves
        // that the child's checks really ran.
        QVERIFY2(output.contains("PASS   : TestPhoto3DDialog::detectorChild()"), output.right(4000).constData());
    }
    // Runs only in the copy started by detectorFromProgramFolder.
    void detectorChild()
    {
        if (qEnvironmentVariableIsEmpty("KALVORA_PHOTO3D_CHILD"))
            QSKIP("runs in the copy started from the program folder");
        QCOMPARE(photo3d::detectorProgramPath(), QCoreApplication::applicationDirPath() + QStringLiteral("/pointfinder"));
        const QString args = ktest::environment().root() + QStringLiteral("/detector-args.txt");
        QFile script(photo3d::detectorProgramPath());
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // arg() fills in %1 and %2 and leaves the shell's %s alone. The script appends its
        // arguments one per line, so a second start would show up as extra lines, and then writes
        // a result that holds a single landmark.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n"
                                    "printf '{\"the centre of the left eye\": {\"X\": 10, \"Y\": 20}}' > '%2'\n")
                         .arg(args, photo3d::detectorResultPath())
                         .toUtf8());
        // Closing writes out the buffered text. Linux also refuses to execute a file that is still
        // open for writing.
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(QDir().mkpath(getAppDataLocation()));
        const SRecordsetKey key = m_recordset.getRecordsetKey();
        const CRecordsetImage pa = m_hub->recordsets()->getRecordsetImagesByModality(key, kPA).first();
        {
            C3DPhotoCreateDialog dialog(&m_recordset, 0);
            QVERIFY(openMarked(dialog));
            QFile recorded(args);
            QVERIFY(recorded.open(QIODevice::ReadOnly));
            // The uncropped photo's own file, offsets 0 and 0; its point unscaled.
            QCOMPARE(QString::fromUtf8(recorded.readAll()), pa.getLocalFileName() + QStringLiteral("\n0\n0\n"));
            viewdeck::CView2D* front = view(dialog, kPA);
            QCOMPARE(front->getOverlays().at(1).strName, QStringLiteral("the centre of the left eye"));
            QCOMPARE(front->getOverlays().at(1).points.first(), QVector2D(10, 20));
            // The result names just the left eye, so the first landmark in the list keeps its
            // default place and is not flagged as positioned.
            QVERIFY(!dialog.landmarks().value(kPA).first().positioned);
            dialog.reject();
        }
        // Editing an existing 3D photo never starts the detector.
        QVERIFY(QFile::remove(args));
        {
            C3DPhotoCreateDialog dialog(&m_recordset, 2);
            QVERIFY(openMarked(dialog));
            QVERIFY(!QFile::exists(args));
            dialog.reject();
        }
        // A dialog closed while the detector still runs is not touched by its end.
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Rewriting the file keeps its permissions, so it is still executable. This version waits
        // a second before it leaves its record and writes no landmarks.
        script.write(QStringLiteral("#!/bin/sh\nsleep 1\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(args).toUtf8());
        script.close();
        {
            C3DPhotoCreateDialog dialog(&m_recordset, 0);
            dialog.show();
            // 700 milliseconds is shorter than the script's sleep, so the dialog is destroyed at
            // the end of this block while the detector is still busy.
            QTest::qWait(700);
            QVERIFY(!dialog.landmarkListItem()->isEnabled());
        }
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(args), 20000);
        // Lets the events of the ended detector be delivered. A handler still using the destroyed
        // dialog would run during this wait.
        QTest::qWait(200);
    }

    // Done, a fit of the real library, the preview: rejected it marks again,
    // a failing step is told; Save in mode 0 stores a new 3D photo, mode 1
    // replaces it, mode 2 restores the points stored with it.
    void savingAndEditing()
    {
        // A visit of its own with photos large enough for the library.
        const SRecordsetKey key(QDate(2025, 6, 2), 1);
        CRecordsetData* data = m_hub->recordsets();
        QCOMPARE(data->addRecordsetToServer(CRecordset(QStringLiteral("Progress"), key, 16, QStringLiteral("Class I"),
                                                       QStringLiteral("3D photo"))),
                 0);
        const QString root = ktest::environment().root();
        // The number is passed to the upload and also picks the modality below: 1 is the frontal
        // photo and 0 the lateral one.
        for (const auto& photo : {qMakePair(1, savePhoto(root + QStringLiteral("/pa.png"), QColor(220, 180, 150))),
                                  qMakePair(0, savePhoto(root + QStringLiteral("/lateral.png"), QColor(200, 160, 140)))}) {
            // Filled in by the upload. The image added to the visit has to carry this name, not
            // that of the local file.
            QString name;
            QCOMPARE(CFileTransferHelper::uploadImageFileToServer(&m_hub->client(), kChartNo, photo.first, QString(),
                                                                  photo.second, &name, QString(), QString()),
                     0);
            CRecordsetImage image(photo.first == 1 ? kPA : kLateral, QDateTime::currentDateTime(), name, false,
                                  QDateTime(), QString());
            QCOMPARE(image.addToRecordset(key), 0);
        }
        QCOMPARE(data->loadRecordsetImagesFromServer(key), 0);
        CRecordset recordset = data->getRecordset(key);
        const QString paName = data->getRecordsetImagesByModality(key, kPA).first().getFileName();
        const QString lateralName = data->getRecordsetImagesByModality(key, kLateral).first().getFileName();
        const QVector<QVector2D> front = modelPoints(true);
        const QVector<QVector2D> side = modelPoints(false);

        // Returns the created file's name, or a short text saying what went wrong. QVERIFY cannot
        // be used in here because it returns without a value; the caller's comparison fails on
        // such a text and prints it.
        auto createAndSave = [&](int mode) -> QString {
            C3DPhotoCreateDialog dialog(&recordset, mode);
            if (!openMarked(dialog))
                return QStringLiteral("not marked");
            placeAt(dialog, kPA, front);
            placeAt(dialog, kLateral, side);
            CModalDriver driver;
            bool previewed = false;
            driver.expect([&previewed](QWidget* widget) {
                if (widget->objectName() != QLatin1String("C3DPhotoPreviewDialog"))
                    return false;
                previewed = true;
                static_cast<QDialog*>(widget)->accept();
                return true;
            });
            dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
            // A closed dialog alone does not prove success, since a failed fit can end with it
            // closed too. The preview must also have been seen.
            if (!QTest::qWaitFor([&] { return !dialog.isVisible(); }, 180000) || !previewed)
                return QStringLiteral("not stored");
            return dialog.createdFileName();
        };

        {
            C3DPhotoCreateDialog dialog(&recordset, 0);
            QVERIFY(openMarked(dialog));
            placeAt(dialog, kPA, front);
            placeAt(dialog, kLateral, side);
            // Rejecting the preview marks the landmarks again, from the lists.
            CModalDriver driver;
            driver.expect([](QWidget* widget) {
                if (widget->objectName() != QLatin1String("C3DPhotoPreviewDialog"))
                    return false;
                static_cast<QDialog*>(widget)->reject();
                return true;
            });
            dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
            QVERIFY(!dialog.toolBar()->isButtonEnabled(CCreate3DPhotoToolBar::eSelect));
            // Both conditions are needed: the handler has been used up, so the preview did appear,
            // and the tools are on again, so the new marking has ended.
            QTRY_VERIFY_WITH_TIMEOUT(!driver.pending() && dialog.toolBar()->isButtonEnabled(CCreate3DPhotoToolBar::eSelect),
                                     180000);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.windowOpacity(), 1.0);
            viewdeck::CView2D* v = view(dialog, kPA);
            const QSize size = v->imageSize(v->getSelectedImage());
            QCOMPARE(v->getOverlays().first().points.first(),
                     QVector2D(listDefaults(kPA).first().x * size.width(), listDefaults(kPA).first().y * size.height()));

            // A point file missing at Save is told, and nothing is stored.
            placeAt(dialog, kPA, front);
            placeAt(dialog, kLateral, side);
            const QString pointFile = QDir(getImagesFolder()).filePath(photo3d::storedPointFileName(paName));
            driver.expect([pointFile](QWidget* widget) {
                if (widget->objectName() != QLatin1String("C3DPhotoPreviewDialog"))
                    return false;
                // The file is deleted from inside the preview, after the fit and just before Save
                // goes on to upload it.
                QFile::remove(pointFile);
                static_cast<QDialog*>(widget)->accept();
                return true;
            });
            // Queued second because the message appears after the preview has been accepted.
            driver.expectMessage();
            dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 180000);
            QCOMPARE(driver.messageTexts(), QStringList {QStringLiteral("Failed to upload the landmark files of the 3D Photo.")});
            QVERIFY(dialog.createdFileName().isEmpty());
            // Loaded again so that the check sees what the server holds and not an older list.
            QCOMPARE(data->loadRecordsetImagesFromServer(key), 0);
            QVERIFY(data->getRecordsetImagesByModality(key, QStringLiteral("Photo_3D")).isEmpty());
        }

        const QString created = createAndSave(0);
        QVERIFY2(created.endsWith(QStringLiteral(".3dp")), qPrintable(created));
        // There is no reload before this read, so saving itself must have brought the recordset
        // data up to date.
        const QVector<CRecordsetImage> stored = data->getRecordsetImagesByModality(key, QStringLiteral("Photo_3D"));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().getFileName(), created);
        // The two point files and the model are on the server under the recordset's names.
        const QString images = getImagesFolder();
        for (const QString& photo : {paName, lateralName}) {
            const QString name = photo3d::sideFileServerName(key, photo, QStringLiteral("bpt.xml"));
            // Any local copy is removed first, so the download has to fetch the file from the
            // server.
            QFile::remove(images + QLatin1Char('/') + name);
            QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), 5, name, images), 0);
        }
        // The first arg() call fills %1 and %2 and the second fills %3. For a created file abc.3dp
        // in this visit the name is abc_rs20250602_1.fg.
        const QString model = QStringLiteral("%1_rs%2_%3.fg")
                                  .arg(QFileInfo(created).baseName(), key.createdDate.toString(QStringLiteral("yyyyMMdd")))
                                  .arg(key.number);
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), 4, model, images), 0);

        // A new one over the existing: the same server file, still one 3D photo.
        QCOMPARE(createAndSave(1), created);
        QCOMPARE(data->getRecordsetImagesByModality(key, QStringLiteral("Photo_3D")).size(), 1);

        // Editing restores the stored points in list order.
        C3DPhotoCreateDialog dialog(&recordset, 2);
        QVERIFY(openMarked(dialog));
        for (const auto& photo : {qMakePair(kPA, front), qMakePair(kLateral, side)}) {
            // The points are compared by index and without a tolerance, so a changed order or a
            // value altered by storing it would fail.
            const QVector<viewdeck::SOverlayInfo> overlays = view(dialog, photo.first)->getOverlays();
            QCOMPARE(overlays.size(), photo.second.size());
            for (int i = 0; i < overlays.size(); ++i)
                QCOMPARE(overlays[i].points.first(), photo.second[i]);
        }
        dialog.reject();
    }

    void cancellingTheFit()
    {
        C3DPhotoCreateDialog dialog(&m_recordset, 0);
        QVERIFY(openMarked(dialog));
        CMessageBoxWatcher watcher;
        dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(dialog.createProgress());
        // The dialog is made fully transparent and not hidden, so isVisible() stays true during
        // the fit. That is why the wait below can take it turning false as the real end.
        QCOMPARE(dialog.windowOpacity(), 0.0);
        dialog.createProgress()->reject();
        // The dialog stays until the worker ended, then closes without a box.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 120000);
        // The worker has to be finished by the time the dialog closes, because the dialog is
        // destroyed when this function returns.
        QVERIFY(!dialog.createThread()->isRunning());
        QTest::qWait(200);
        QVERIFY(watcher.texts.isEmpty());
        QVERIFY(dialog.isCloseConfirmed());
        QVERIFY(dialog.createdFileName().isEmpty());
    }
};

KALVORA_TEST_MAIN(TestPhoto3DDialog)
#include "test_photo3ddialog.moc"
