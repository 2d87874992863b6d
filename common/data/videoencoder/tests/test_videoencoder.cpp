// The ffmpeg encoder: its command line (recorded by a stand-in), the checks of
// a run (failing, empty, hanging and cancelled runs, closed standard input),
// and real encodes to MP4 and WMV with Debian's ffmpeg, checked with ffprobe.
#include "cffmpegvideoencoder.h"
#include "cmultiimagefiles.h"
#include "cvideofile.h"
#include "ctestenvironment.h"
#include "ffmpegstandin.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtConcurrent>
#include <QtTest>

using kpvideoencoder::CMultiImageFiles;
using kpvideoencoder::CVideoFile;
using kpvideoencoder::ffmpeg::CFfmpegVideoEncoder;
using kpvideoencoder::ffmpeg::CFfmpegVideoEncoderFactory;

namespace {

QString images() { return ktest::environment().root() + QStringLiteral("/Images"); }

// Returns false at the first frame that cannot be saved, leaving the earlier ones on disk.
bool writeFrames(const QString& folder, const QString& base, int count, QSize size)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        QImage frame(size, QImage::Format_RGB888);
        // Each hue is 17 degrees past the last, so neighbouring frames differ; the modulo keeps it
        // within the 0 to 359 that fromHsv takes. Frame 19 gets hue 323, and frame 22 would wrap
        // to 14.
        frame.fill(QColor::fromHsv((i * 17) % 360, 200, 200));
        // Three digits, zero padded, to match the "%03d" of the input pattern: frame 7 of base
        // "real" becomes real_007.bmp.
        if (!frame.save(QStringLiteral("%1/%2_%3.bmp").arg(folder, base).arg(i, 3, 10, QLatin1Char('0')), "BMP"))
            return false;
    }
    return true;
}

// ffprobe's count of decoded frames, frame rate, codec, width and height.
QStringList probe(const QString& file)
{
    QProcess ffprobe;
    // -count_frames makes ffprobe decode the stream, so nb_read_frames counts frames that were
    // really read instead of a number from the container's header. "nw=1" drops the section
    // wrappers, which leaves one key=value a line.
    ffprobe.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                   "stream=nb_read_frames,r_frame_rate,codec_name,width,height", "-of", "default=nw=1", file});
    // A program that does not start or runs past a minute gives an empty list, which matches no
    // expected result.
    if (!ffprobe.waitForFinished(60000))
        return {};
    QStringList lines = QString::fromUtf8(ffprobe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Sorted, so that the comparison does not hang on ffprobe's own order; expected lists must
    // therefore be alphabetical, from codec_name to width.
    lines.sort();
    return lines;
}

// The debug lines written while it lives.
class CDebugLines
{
public:
    // The pointer is set before the handler goes in, so the first message already finds its
    // object. Only one object may live at a time, as a second would take over the pointer.
    CDebugLines()
    {
        instance() = this;
        m_previous = qInstallMessageHandler(&CDebugLines::handler);
    }
    // The previous handler is put back before the pointer is cleared.
    ~CDebugLines()
    {
        qInstallMessageHandler(m_previous);
        instance() = nullptr;
    }
    QStringList startingWith(const QString& prefix) const
    {
        QStringList found;
        for (const QString& line : m_lines) {
            if (line.startsWith(prefix))
                found << line;
        }
        return found;
    }

private:
    // A Qt message handler is a plain function without user data, so the live object is reached
    // through this static. It is returned by reference because the constructor and destructor
    // assign to it.
    static CDebugLines*& instance()
    {
        static CDebugLines* current = nullptr;
        return current;
    }
    // Keeps every message whatever its type, then passes it on, so that the earlier handler still
    // sees it.
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (instance())
            instance()->m_lines << text;
        if (instance() && instance()->m_previous)
            instance()->m_previous(type, context, text);
    }
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestVideoEncoder : public QObject
{
    Q_OBJECT

    CFfmpegStandin m_standin;
    QString m_standinHome;

private slots:
    void initTestCase()
    {
        // The home path is the folder above "bin": the encoder adds "/bin/ffmpeg" to it, as
        // commandLineAtTheStandin checks.
        m_standinHome = ktest::environment().programFolder() + QStringLiteral("/ffmpeg");
        QVERIFY(m_standin.install(m_standinHome));
        QVERIFY(QDir().mkpath(images()));
    }
    // QtTest runs this before each test function and each data row, so a mode set by one row does
    // not reach the next and recorded calls count from zero.
    void init()
    {
        m_standin.clear();
        m_standin.setMode("ok");
    }

    // A rate of 0 or -1 leaves out -r, an empty format leaves out -f and an empty path leaves out
    // -i, so an unset input adds nothing to the command line.
    void mediaArguments_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("rate 0") << 0 << "" << "/i/a_%03d.bmp" << QStringList {"-i", "/i/a_%03d.bmp"};
        QTest::newRow("all") << 24 << "image2" << "p" << QStringList {"-r", "24", "-f", "image2", "-i", "p"};
        QTest::newRow("nothing") << -1 << "" << "" << QStringList {};
    }
    void mediaArguments()
    {
        QFETCH(int, rate);
        QFETCH(QString, format);
        QFETCH(QString, path);
        QFETCH(QStringList, expected);
        CMultiImageFiles input;
        input.setFrameRate(rate);
        input.setFormat(format);
        input.setFilePath(path);
        QCOMPARE(input.arguments(), expected);
    }

    void videoFileArguments()
    {
        CVideoFile only;
        only.setFilePath(QStringLiteral("/o/v.mp4"));
        QCOMPARE(only.arguments(), QStringList {"/o/v.mp4"});
        // Unlike the input, an output with nothing set still gives one argument, its empty path.
        QCOMPARE(CVideoFile().arguments(), QStringList {QString()});
        CVideoFile full;
        full.setCodec(QStringLiteral("h264"));
        full.setPixelFormat(QStringLiteral("yuv420p"));
        full.setQuality(1);
        full.setFilePath(QStringLiteral("v.mp4"));
        // One quality value is written twice, as -crf and as -q:v. The path has to come last,
        // since ffmpeg applies options to the next file named after them.
        QCOMPARE(full.arguments(),
                 (QStringList {"-vcodec", "h264", "-pix_fmt", "yuv420p", "-crf", "1", "-q:v", "1", "v.mp4"}));
    }

    void commandLineAtTheStandin()
    {
        std::unique_ptr<kpvideoencoder::IVideoEncoder> made(CFfmpegVideoEncoderFactory().createEncoder());
        auto* encoder = dynamic_cast<CFfmpegVideoEncoder*>(made.get());
        // The unique_ptr is to be the sole owner, so the factory must not give the encoder a
        // QObject parent.
        QVERIFY(encoder && !encoder->parent());
        encoder->setHomePath(m_standinHome);
        QCOMPARE(encoder->program(), m_standinHome + QStringLiteral("/bin/ffmpeg"));
        CMultiImageFiles input;
        input.setFrameRate(5);
        input.setFilePath(images() + QStringLiteral("/sim/sim_%03d.bmp"));
        CVideoFile output;
        output.setQuality(1);
        output.setFilePath(images() + QStringLiteral("/sim.mp4"));
        QVERIFY(encoder->encode(&input, &output));
        // The input's options stand before its -i and the output's after it. No -f appears,
        // because no format was set.
        QCOMPARE(m_standin.lastArguments(),
                 (QStringList {"-r", "5", "-i", images() + "/sim/sim_%03d.bmp", "-crf", "1", "-q:v", "1",
                               images() + "/sim.mp4"}));
        QVERIFY(m_standin.lastProcessGone());
    }

    void runsThatFail_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("installed");
        QTest::newRow("exit code 3") << QByteArray("fail") << true;
        QTest::newRow("empty output") << QByteArray("empty") << true;
        QTest::newRow("a question on standard input") << QByteArray("ask") << true;
        QTest::newRow("no program") << QByteArray("ok") << false;
    }
    void runsThatFail()
    {
        QFETCH(QByteArray, mode);
        QFETCH(bool, installed);
        m_standin.setMode(mode.constData());
        CFfmpegVideoEncoder encoder;
        encoder.setHomePath(installed ? m_standinHome : ktest::environment().root() + QStringLiteral("/none"));
        CMultiImageFiles input;
        input.setFilePath(QStringLiteral("in_%03d.bmp"));
        CVideoFile output;
        output.setFilePath(images() + QStringLiteral("/failed.mp4"));
        // A file left by an earlier row could pass for the output of this run.
        QFile::remove(output.getFilePath());
        QVERIFY(!encoder.encode(&input, &output));
        if (!installed)
            QVERIFY(encoder.getStandardOutput().isEmpty());
    }

    // ffmpeg's standard error (its banner and progress) is logged for a failed
    // run only.
    void standardErrorOnlyOfFailedRuns_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("success") << QByteArray("ok") << true;
        QTest::newRow("exit code 3") << QByteArray("fail") << false;
        QTest::newRow("empty output") << QByteArray("empty") << false;
    }
    void standardErrorOnlyOfFailedRuns()
    {
        QFETCH(QByteArray, mode);
        QFETCH(bool, succeeds);
        m_standin.setMode(mode.constData());
        CFfmpegVideoEncoder encoder;
        encoder.setHomePath(m_standinHome);
        CMultiImageFiles input;
        input.setFilePath(QStringLiteral("in_%03d.bmp"));
        CVideoFile output;
        output.setFilePath(images() + QStringLiteral("/logged.mp4"));
        QFile::remove(output.getFilePath());
        // Made just before the run, so that only its messages are collected.
        CDebugLines lines;
        QCOMPARE(encoder.encode(&input, &output), succeeds);
        // Holds for the successful row too: the text was captured there, so a missing log line
        // means that the encoder did not log it, not that nothing was written.
        QVERIFY(encoder.getStandardError().contains(QLatin1String("ffmpeg stand-in")));
        const QStringList logged = lines.startingWith(QStringLiteral("process error: "));
        if (succeeds) {
            QCOMPARE(logged, QStringList());
        } else {
            QCOMPARE(logged.size(), 1);
            QVERIFY2(logged.first().contains(QLatin1String("ffmpeg stand-in")), qPrintable(logged.first()));
        }
    }

    // Covers two ways out of a run that does not end by itself: the encoder's own limit, then a
    // cancel from another thread. Both must return false and leave no process behind.
    void hangingAndCancelledRunsAreKilled()
    {
        m_standin.setMode("hang");
        CMultiImageFiles input;
        CVideoFile output;
        output.setFilePath(images() + QStringLiteral("/hang.mp4"));
        {
            CFfmpegVideoEncoder encoder;
            encoder.setHomePath(m_standinHome);
            encoder.setRunLimit(1500);
            QVERIFY(!encoder.encode(&input, &output));
            QVERIFY(m_standin.lastProcessGone());
        }
        CFfmpegVideoEncoder encoder;
        encoder.setHomePath(m_standinHome);
        // encode blocks its caller, so it runs on a pool thread while this one cancels it.
        QFuture<bool> run = QtConcurrent::run([&] { return encoder.encode(&input, &output); });
        // The run above was call 1, so a count of 2 shows that the second process has started and
        // that the cancel meets a running one.
        QTRY_COMPARE_WITH_TIMEOUT(m_standin.calls().size(), 2, 10000);
        QElapsedTimer clock;
        clock.start();
        encoder.cancel();
        run.waitForFinished();
        QVERIFY(!run.result());
        QVERIFY(clock.elapsed() < 20000);
        QVERIFY(m_standin.lastProcessGone());
    }

    // The output is given no codec, so ffmpeg picks one by the file extension; the second column
    // is the name ffprobe reports for it.
    void realEncodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("codec");
        QTest::newRow("mp4") << "real.mp4" << "h264";
        QTest::newRow("wmv") << "real.wmv" << "msmpeg4v3";
    }
    void realEncodes()
    {
        QFETCH(QString, name);
        QFETCH(QString, codec);
        if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
            QFAIL("ffprobe is missing: scripts/bootstrap installs ffmpeg");
        const QString folder = images() + QStringLiteral("/real");
        QVERIFY(writeFrames(folder, QStringLiteral("real"), 20, QSize(64, 48)));
        CFfmpegVideoEncoder encoder;
        // With the encoder's "/bin/ffmpeg" added, the program is bin/ffmpeg/bin/ffmpeg below the
        // build folder.
        encoder.setHomePath(ktest::CTestEnvironment::buildDir() + QStringLiteral("/bin/ffmpeg"));
        CMultiImageFiles input;
        input.setFrameRate(5);
        input.setFilePath(folder + QStringLiteral("/real_%03d.bmp"));
        CVideoFile output;
        output.setQuality(1);
        output.setFilePath(images() + QLatin1Char('/') + name);
        QFile::remove(output.getFilePath());
        QVERIFY2(encoder.encode(&input, &output), qPrintable(encoder.getStandardError()));
        // 20 frames in and 20 out at 5 a second: none was dropped or doubled, and the rate set on
        // the input reached the output.
        QCOMPARE(probe(output.getFilePath()),
                 (QStringList {"codec_name=" + codec, "height=48", "nb_read_frames=20", "r_frame_rate=5/1",
                               "width=64"}));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestVideoEncoder)
#include "test_videoencoder.moc"
