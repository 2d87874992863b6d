// The morph player with three images keyed "0", "1", "2" (the first opaque),
// as the superimposition fills it: frames, steps, search bounds, repeat, the
// proposed file name, and the export of its 30 frames through a recording
// ffmpeg, cancelled or completed.
#include "cdialogviewtools.h"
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

#include <QPushButton>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

namespace {

const QColor kColours[] = {Qt::red, Qt::green, Qt::blue};

} // namespace

class TestMorphingDialog : public QObject
{
    Q_OBJECT

    CFfmpegStandin m_standin;
    QString m_home;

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
    void initTestCase()
    {
        m_home = ktest::environment().programFolder() + QStringLiteral("/ffmpeg");
        QVERIFY(m_standin.install(m_home));
        QVERIFY(QDir().mkpath(kalvora::getImagesFolder()));
    }

    void steps_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("step");
        for (auto [frames, step] : {std::pair {10, 2}, {11, 4}, {20, 4}, {21, 2}, {55, 5}})
            QTest::newRow(qPrintable(QString::number(frames))) << frames << step;
    }
    void steps()
    {
        QFETCH(int, frames);
        QFETCH(int, step);
        QCOMPARE(CMorphingDialog::stepSize(frames), step);
    }

    void proposedNameDropsReservedCharacters()
    {
        QCOMPARE(CMorphingDialog::proposedFileName(QStringLiteral("a\\b/c:d*e?f\"g<h>i|j 2024")),
                 QStringLiteral("abcdefghij 2024"));
    }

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
        for (int outside : {30, -1}) {
            dialog.slotSearch(outside);
            QCOMPARE(dialog.currentFrame(), 15);
        }
        // Step 3 for 30 frames; fast forward stops at the last frame.
        dialog.slotSearch(28);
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
        QTRY_VERIFY(dialog.viewTools()->isPointerVisible());
        dialog.viewTools()->endPointer();
        QTRY_VERIFY(dialog.toolBar()->isEnabled());

        // A capture pauses playback; Escape ends it, a second Escape closes the dialog.
        dialog.movieControlBar()->slotPlay();
        QVERIFY(dialog.isPlaying());
        dialog.toolBar()->setButtonChecked(CMorphingDialog::eBtnCaptureViewFrame, true);
        dialog.onToolBarItemChanged(nullptr, 0, CMorphingDialog::eBtnCaptureViewFrame, true);
        QVERIFY(!dialog.isPlaying());
        QVERIFY(dialog.viewTools()->captureOverlay()->isVisible());
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        QVERIFY(!dialog.toolBar()->isButtonChecked(CMorphingDialog::eBtnCaptureViewFrame));
        QVERIFY(!dialog.viewTools()->captureOverlay()->isVisible());
        QCOMPARE(rejected.count(), 0);
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QCOMPARE(rejected.count(), 0);
        dialog.slotHandleShortCut(QKeySequence(Qt::Key_Escape));
        QCOMPARE(rejected.count(), 1);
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
        dialog.slotSearch(17);
        dialog.startVideoExport(out);
        QVERIFY(dialog.progressDialog());
        QTRY_VERIFY_WITH_TIMEOUT(!driver.pending(), 60000);
        QCOMPARE(driver.messageTexts(), QStringList {"Successfully saved the video file."});
        const QString folder = kalvora::getImagesFolder() + QStringLiteral("/My clip");
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 30);
        QCOMPARE(QDir(folder).entryList(QDir::Files).first(), QStringLiteral("My clip_000.bmp"));
        QCOMPARE(QDir(folder).entryList(QDir::Files).last(), QStringLiteral("My clip_029.bmp"));
        const QImage first(folder + QStringLiteral("/My clip_000.bmp"));
        const QImage middle(folder + QStringLiteral("/My clip_015.bmp"));
        const QColor a = first.pixelColor(first.width() / 2, first.height() / 2);
        const QColor b = middle.pixelColor(middle.width() / 2, middle.height() / 2);
        QVERIFY2(a.red() > 200 && a.green() < 60, qPrintable(a.name()));
        QVERIFY2(b.green() > 200 && b.red() < 60, qPrintable(b.name()));
        QCOMPARE(m_standin.lastArguments(),
                 (QStringList {"-r", "5", "-i", folder + "/My clip_%03d.bmp", "-crf", "1", "-q:v", "1",
                               kalvora::getImagesFolder() + "/My clip.mp4"}));
        QFile copied(out);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("video"));
        QCOMPARE(dialog.currentFrame(), 0); // exported from frame 0; nothing was remembered
    }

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
        QTRY_COMPARE_WITH_TIMEOUT(m_standin.calls().size(), 1, 60000);
        QElapsedTimer clock;
        clock.start();
        dialog.progressDialog()->reject();
        QVERIFY(!dialog.exportThread()->isRunning());
        QVERIFY(clock.elapsed() < 15000);
        QVERIFY(m_standin.lastProcessGone());
        QTest::qWait(300);
        QVERIFY(driver.messages().isEmpty());
        QVERIFY(!QFile::exists(out));
        QVERIFY(!QFile::exists(kalvora::getImagesFolder() + QStringLiteral("/hung.mp4")));
        m_standin.setMode("ok");
    }
};

KALVORA_TEST_MAIN(TestMorphingDialog)
#include "test_morphingdialog.moc"
