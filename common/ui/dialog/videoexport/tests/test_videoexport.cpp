// The video export helper and thread against Debian's ffmpeg and a recording
// ffmpeg stand-in: the copy to the chosen place, the messages, the progress
// text, cancelling, and the frame folder's rules.
#include "cuiprogressdialog.h"
#include "cvideoexporthelper.h"
#include "cvideoexportthread.h"
#include "cvtostomorpher.h"
#include "ctestenvironment.h"
#include "ffmpegstandin.h"
#include "folders/appfolders.h"
#include "modaldriver.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using kalvora::CVideoExportHelper;

namespace {

QString realHome() { return ktest::CTestEnvironment::buildDir() + QStringLiteral("/bin/ffmpeg"); }

// Writes count frames into the frame folder of videoPath; returns their pattern.
QString writeFrames(const QString& videoPath, int count)
{
    const QString folder = CVideoExportHelper::frameFolder(videoPath);
    const QString base = QFileInfo(videoPath).baseName();
    // An empty pattern tells the caller that the folder or a frame could not be written.
    if (!CVideoExportHelper::resetFrameFolder(folder))
        return QString();
    for (int i = 0; i < count; ++i) {
        QImage frame(32, 32, QImage::Format_RGB888);
        // The hue moves 23 degrees per frame and wraps (frame 16: 368 % 360 = 8), so neighbouring
        // frames differ.
        frame.fill(QColor::fromHsv((i * 23) % 360, 180, 220));
        // Frame 7 of sim.mp4 becomes sim/sim_007.bmp, the name that %03d in the returned pattern
        // asks for. The file on disk keeps a single "%" from the base name; only the pattern
        // doubles it.
        if (!frame.save(QStringLiteral("%1/%2_%3.bmp").arg(folder, base).arg(i, 3, 10, QLatin1Char('0')), "BMP"))
            return QString();
    }
    return CVideoExportHelper::framePattern(folder, base);
}

// Counts the frames by decoding them. ffprobe prints the fields in its own order, rate before
// count, whatever order was asked for: 20 frames at 5 per second read "5/1,20".
QString probeFrames(const QString& file)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                              "stream=nb_read_frames,r_frame_rate", "-of", "csv=p=0", file});
    ffprobe.waitForFinished(60000);
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed();
}

// A file that cannot be opened reads as empty, so comparing with a non-empty text also proves that
// the file exists.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestVideoExport : public QObject
{
    Q_OBJECT

    CFfmpegStandin m_standin;
    QString m_standinHome;
    QString m_out;

    // Runs one export to the end; returns the messages shown.
    QStringList run(CVideoExportHelper& helper, int frameRate, CModalDriver& driver, bool expectMessage = true)
    {
        // Both spies are in place before the export starts, and either signal ends the wait. A
        // timeout only warns here; the caller's own checks then have to fail.
        QSignalSpy finished(&helper, &CVideoExportHelper::signalVideoExportFinished);
        QSignalSpy failed(&helper, &CVideoExportHelper::signalVideoExportError);
        if (expectMessage)
            driver.expectMessage();
        helper.exportFrames(frameRate);
        if (!QTest::qWaitFor([&] { return finished.count() + failed.count() > 0; }, 60000))
            qWarning("export did not end");
        return driver.messageTexts();
    }

private slots:
    void initTestCase()
    {
        m_standinHome = ktest::environment().programFolder() + QStringLiteral("/ffmpeg");
        QVERIFY(m_standin.install(m_standinHome));
        m_out = ktest::environment().root() + QStringLiteral("/out");
        QVERIFY(QDir().mkpath(m_out));
        QVERIFY(QDir().mkpath(kalvora::getImagesFolder()));
    }
    void init()
    {
        m_standin.clear();
        m_standin.setMode("ok");
    }

    void realExportReplacesTheChosenFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("mp4") << "sim.mp4";
        QTest::newRow("wmv") << "sim.wmv";
        // The base name "plan%d" looks like a frame number field. It works only because
        // framePattern() turns it into "plan%%d_%03d.bmp".
        QTest::newRow("percent in the name") << "plan%d.mp4";
    }
    void realExportReplacesTheChosenFile()
    {
        QFETCH(QString, name);
        const QString target = m_out + QLatin1Char('/') + name;
        QFile old(target);
        // The target exists beforehand, so the export has to replace a file and not merely create
        // one.
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        CVideoExportHelper helper(nullptr);
        helper.thread()->setHomePath(realHome());
        helper.setOutputPath(target);
        helper.setFramePath(writeFrames(target, 20));
        QVERIFY(!helper.getFramePath().isEmpty());
        CModalDriver driver;
        // The steps of run() are written out here because the progress dialog must be inspected
        // while the export is under way; after run() it is already gone.
        QSignalSpy finished(&helper, &CVideoExportHelper::signalVideoExportFinished);
        driver.expectMessage();
        helper.exportFrames(5);
        QVERIFY(helper.progressDialog());
        QLabel* text = helper.progressDialog()->findChild<QLabel*>(QStringLiteral("lblText"));
        QVERIFY(text);
        // Read before the event loop runs again, so no timer tick can have moved the figure from
        // 0.
        QCOMPARE(text->text(), QStringLiteral("Exporting to video... (0%)"));
        QCOMPARE(helper.progressDialog()->windowTitle(), QStringLiteral("Progress"));
        QVERIFY(QTest::qWaitFor([&] { return finished.count() > 0; }, 60000));
        // The signal alone does not prove that the message has been dealt with, so the driver is
        // awaited before its texts are read.
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(), QStringList {"Successfully saved the video file."});
        QCOMPARE(probeFrames(target), QStringLiteral("5/1,20"));
        // No copy stays behind in the image cache.
        QVERIFY(!QFile::exists(kalvora::getImagesFolder() + QLatin1Char('/') + name));
        QVERIFY(!helper.progressDialog());
        // Hidden files are listed too, so a leftover whose name starts with a dot would also be
        // found.
        QCOMPARE(QDir(m_out).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")), QStringList());
    }

    void framesWrittenElsewhereAtTheirRate()
    {
        const QString target = m_out + QStringLiteral("/face.mp4");
        CVideoExportHelper helper(nullptr);
        helper.thread()->setHomePath(m_standinHome);
        helper.setOutputPath(target);
        helper.setFramePath(QStringLiteral("/frames/face_%03d.bmp"));
        CModalDriver driver;
        run(helper, 24, driver);
        // "-r" stands before "-i" and so sets the rate at which the images are read. The quality
        // of 1 set by the thread shows up as both "-crf" and "-q:v". The output is the file in the
        // images folder, not the target.
        QCOMPARE(m_standin.lastArguments(),
                 (QStringList {"-r", "24", "-i", "/frames/face_%03d.bmp", "-crf", "1", "-q:v", "1",
                               kalvora::getImagesFolder() + "/face.mp4"}));
        QCOMPARE(contents(target), QByteArray("video"));
        QVERIFY(!QFile::exists(kalvora::getImagesFolder() + QStringLiteral("/face.mp4")));
    }

    void encoderAndCopyFailuresAreShown()
    {
        // One driver serves both cases and keeps collecting texts, which is why the checks below
        // look at the last message.
        CModalDriver driver;
        {
            // ffmpeg fails: the error, nothing copied, the old file kept.
            m_standin.setMode("fail");
            const QString target = m_out + QStringLiteral("/kept.mp4");
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
            old.close();
            CVideoExportHelper helper(nullptr);
            helper.thread()->setHomePath(m_standinHome);
            helper.setOutputPath(target);
            helper.setFramePath(QStringLiteral("/frames/kept_%03d.bmp"));
            QSignalSpy failed(&helper, &CVideoExportHelper::signalVideoExportError);
            run(helper, 5, driver);
            QCOMPARE(failed.count(), 1);
            QCOMPARE(driver.messages().last().text, QStringLiteral("Failed to export to video."));
            // The encoder writes into the images folder and the target is touched only after a
            // success, so a failed run leaves the old file as it was.
            QCOMPARE(contents(target), QByteArray("old"));
            QVERIFY(!QFile::exists(kalvora::getImagesFolder() + QStringLiteral("/kept.mp4")));
        }
        {
            // The copy fails: a file stands where the destination folder should be.
            m_standin.setMode("ok");
            // With a plain file in the place of a folder, opening "notafolder/v.mp4" fails with
            // the system's "Not a directory", which the message must quote.
            QFile blocker(m_out + QStringLiteral("/notafolder"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            CVideoExportHelper helper(nullptr);
            helper.thread()->setHomePath(m_standinHome);
            helper.setOutputPath(m_out + QStringLiteral("/notafolder/v.mp4"));
            helper.setFramePath(QStringLiteral("/frames/v_%03d.bmp"));
            QSignalSpy finished(&helper, &CVideoExportHelper::signalVideoExportFinished);
            run(helper, 5, driver);
            // The finish signal stands for the encoding: it comes even though the copy failed, and
            // only the message tells of that.
            QCOMPARE(finished.count(), 1);
            // Said with the file it could not write and why.
            QCOMPARE(driver.messages().last().text,
                     QStringLiteral("Failed to save the video file.\n%1/notafolder/v.mp4: Not a directory").arg(m_out));
        }
    }

    void cancellingKillsFfmpeg()
    {
        m_standin.setMode("hang");
        const QString target = m_out + QStringLiteral("/hung.mp4");
        CVideoExportHelper helper(nullptr);
        helper.thread()->setHomePath(m_standinHome);
        helper.setOutputPath(target);
        helper.setFramePath(QStringLiteral("/frames/hung_%03d.bmp"));
        QSignalSpy finished(&helper, &CVideoExportHelper::signalVideoExportFinished);
        QSignalSpy failed(&helper, &CVideoExportHelper::signalVideoExportError);
        helper.exportFrames(5);
        QTRY_COMPARE_WITH_TIMEOUT(m_standin.calls().size(), 1, 20000);
        QElapsedTimer clock;
        clock.start();
        // Rejecting the dialog cancels and waits: the thread must have ended by the time this call
        // returns, as the next check demands without any waiting.
        helper.progressDialog()->reject();
        QVERIFY(!helper.thread()->isRunning());
        QVERIFY(clock.elapsed() < 15000);
        QVERIFY(m_standin.lastProcessGone());
        // Signals queued from the worker thread would be delivered during this wait. Neither may
        // arrive, since run() reports nothing once cancelled.
        QTest::qWait(200);
        QCOMPARE(finished.count() + failed.count(), 0);
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(kalvora::getImagesFolder() + QStringLiteral("/hung.mp4")));
    }

    void progressCreepsToNinetyNine()
    {
        CVideoExportHelper helper(nullptr);
        helper.setOutputPath(m_out + QStringLiteral("/p.mp4"));
        helper.setFramePath(QStringLiteral("/frames/p_%03d.bmp"));
        helper.thread()->setHomePath(m_standinHome);
        // A hanging encoder keeps the export from ending while the ticks are made by hand.
        m_standin.setMode("hang");
        helper.exportFrames(5);
        // Calling the slot directly saves waiting for the timer. The 120 calls are meant to run
        // into the cap, so that 99 is shown to be a limit and not just the figure reached so far.
        for (int i = 0; i < 120; ++i)
            helper.slotUpdateProgressRate();
        QCOMPARE(helper.progressRate(), 99);
        helper.progressDialog()->reject();
        QVERIFY(!helper.thread()->isRunning());
    }

    // Without a morpher or an output nothing starts; a morph whose frames
    // cannot be written (a name without a base) is reported, not left at 99 %.
    void morphingExportNeedsAMorpherAndAFrameFolder()
    {
        // Null and empty arguments are enough, because none of the cases below gets as far as
        // producing a frame.
        kalvora::CVtoStoMorpher morpher(nullptr, kalvora::CVtoStoOverlay(), kalvora::CVtoStoMovement(), {});
        CModalDriver driver;
        {
            CVideoExportHelper idle(nullptr);
            idle.setOutputPath(m_out + QStringLiteral("/none.mp4"));
            idle.exportMorphing();
            CVideoExportHelper noOutput(nullptr);
            noOutput.setMorpher(&morpher);
            noOutput.exportMorphing();
            QVERIFY(!idle.progressDialog() && !noOutput.progressDialog());
        }
        CVideoExportHelper helper(nullptr);
        helper.setMorpher(&morpher);
        // The base name of ".mp4" is empty, so frameFolder() returns an empty string and
        // resetFrameFolder() refuses it; the export fails before the first frame.
        helper.setOutputPath(m_out + QStringLiteral("/.mp4"));
        QSignalSpy failed(&helper, &CVideoExportHelper::signalVideoExportError);
        driver.expectMessage();
        helper.exportMorphing();
        QVERIFY(helper.progressDialog());
        // The error arrives through the event loop after exportMorphing() has returned, hence the
        // open dialog above and the wait here.
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
        QCOMPARE(driver.messageTexts(), QStringList {"Failed to export to video."});
        QVERIFY(!helper.progressDialog());
        QVERIFY(!helper.thread()->isRunning());
        QVERIFY(m_standin.calls().isEmpty());
    }

    void frameFolderRules()
    {
        const QString images = kalvora::getImagesFolder();
        QCOMPARE(CVideoExportHelper::frameFolder(QStringLiteral("/x/sim.mp4")), images + QStringLiteral("/sim"));
        QCOMPARE(CVideoExportHelper::frameFolder(QStringLiteral("/x/.mp4")), QString());
        // baseName() stops at the first dot, so "..mp4" has an empty base just as ".mp4" has.
        QCOMPARE(CVideoExportHelper::frameFolder(QStringLiteral("/x/..mp4")), QString());
        // With "%" doubled in folder and base, the appended %03d is the only field left for ffmpeg
        // to fill in.
        QCOMPARE(CVideoExportHelper::framePattern(images + QStringLiteral("/a%b"), QStringLiteral("a%b")),
                 images + QStringLiteral("/a%%b/a%%b_%03d.bmp"));
        // Only a sub-folder of the images folder is ever removed.
        QFile keep(images + QStringLiteral("/keep.bmp"));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.close();
        QVERIFY(!CVideoExportHelper::resetFrameFolder(QString()));
        QVERIFY(!CVideoExportHelper::resetFrameFolder(images));
        QVERIFY(!CVideoExportHelper::resetFrameFolder(images + QStringLiteral("/..")));
        // Starts with the images folder as text but resolves to its parent: "sub/.." is the images
        // folder itself and the second ".." leaves it. A mere prefix comparison would let this
        // through.
        QVERIFY(!CVideoExportHelper::resetFrameFolder(images + QStringLiteral("/sub/../..")));
        QVERIFY(!CVideoExportHelper::resetFrameFolder(m_out));
        // The file created above is the witness that none of the refused calls emptied the images
        // folder.
        QVERIFY(QFile::exists(images + QStringLiteral("/keep.bmp")));
        QVERIFY(QDir(m_out).exists());
        QVERIFY(CVideoExportHelper::resetFrameFolder(images + QStringLiteral("/fresh")));
        QVERIFY(QDir(images + QStringLiteral("/fresh")).exists());
    }
};

KALVORA_TEST_MAIN(TestVideoExport)
#include "test_videoexport.moc"
