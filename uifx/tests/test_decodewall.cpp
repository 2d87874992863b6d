// Picture files decoded behind the wall: in the helper process, under
// limits of address space, processor time and a deadline. What it decodes is
// what a decode in the program gives; a decoder that allocates without
// bound, loops or waits is stopped, the picture refused and the program
// goes on.
#include "ctestenvironment.h"
#include "boundedpicture.h"
#include "hostilepictures.h"
#include "logcapture.h"
#include "wallrun.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QSet>
#include <QtTest>

#include <signal.h>
#include <unistd.h>

#include <thread>

namespace {

// A picture of `format` written as `codec`, with a gradient so that its rows differ.
QByteArray pictureBytes(QImage::Format format, const char* codec)
{
    QImage picture(61, 37, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 4, y * 6, (x + y) * 2, 128 + x));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage converted = format == QImage::Format_Indexed8 ? picture.convertToFormat(format, Qt::ThresholdDither)
                                                               : picture.convertToFormat(format);
    return QImageWriter(&buffer, codec).write(converted) ? bytes : QByteArray();
}

// A PNG of `size` with a gradient, so that its rows differ.
QByteArray gradientPng(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x & 0xFF, y & 0xFF, (x + y) & 0xFF);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return QImageWriter(&buffer, "png").write(picture) ? bytes : QByteArray();
}

// The program's mappings of picture memory (kept or under a picture).
int pictureMappings()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    for (const QByteArray& line : maps.readAll().split('\n'))
        count += line.contains("memfd:kalvora-picture ") ? 1 : 0;
    return count;
}

// Whether the process has been sent SIGKILL or is ending: still listed, not
// yet a zombie (a helper that answered is killed and reaped by the pool).
bool isEnding(int pid, const QList<QByteArray>& statFields)
{
    constexpr quint64 kExiting = 0x4; // PF_EXITING
    if (statFields.size() > 6 && (statFields.at(6).toULongLong() & kExiting))
        return true;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return true;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("ShdPnd:") || line.startsWith("SigPnd:")) {
            bool ok = false;
            const quint64 pending = line.mid(7).trimmed().toULongLong(&ok, 16);
            if (!ok || (pending & (quint64(1) << (SIGKILL - 1))))
                return true;
        }
    }
    return false;
}

// The decode helpers this test's process has started and not waited for
// that still run (not zombies, not ending): the pool's warm ones, between jobs.
QSet<int> runningHelpers()
{
    QSet<int> helpers;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!entry.toInt() || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (line.contains("(kalvora-decode)") && fields.size() > 1 && fields.at(0) != "Z"
            && fields.at(1).toInt() == int(getpid()) && !isEnding(entry.toInt(), fields))
            helpers.insert(entry.toInt());
    }
    return helpers;
}

// The pool's helpers once `count` of them wait (and no helper that answered
// is still ending), within some seconds; with `other`, once they are not
// those (a replacement not yet started beside one still ending counts as them).
QSet<int> waitingHelpers(int count, const QSet<int>& other = QSet<int>())
{
    QElapsedTimer timer;
    timer.start();
    // The same set twice, 100 ms apart: a refill under way has settled.
    QSet<int> helpers = runningHelpers();
    QSet<int> last;
    while ((helpers.size() != count || helpers != last || (!other.isEmpty() && helpers == other))
           && timer.elapsed() < 10000) {
        last = helpers;
        QThread::msleep(100);
        helpers = runningHelpers();
    }
    return helpers;
}

QString written(const QString& name, const QByteArray& bytes)
{
    const QString path = ktest::environment().root() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// A decoder planted in the helper for the time of one test.
struct SPlant
{
    explicit SPlant(const QByteArray& kind) { qputenv("KALVORA_DECODER_PLANT", kind); }
    ~SPlant() { qunsetenv("KALVORA_DECODER_PLANT"); }
};

} // namespace

class TestDecodeWall : public QObject
{
    Q_OBJECT

private slots:
    void decodesAsTheProgramWould_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("maxSide");
        const QByteArray noise = ktest::noiseJpeg(512);
        QTest::newRow("PNG") << "a.png" << ktest::smallPng() << 0;
        QTest::newRow("JPEG") << "a.jpg" << ktest::smallJpeg() << 0;
        QTest::newRow("progressive JPEG of noise") << "noise.jpg" << noise << 0;
        QTest::newRow("a preview of it") << "noise-preview.jpg" << noise << 100;
        QTest::newRow("PNG behind 50 zTXt chunks of 8 MB")
            << "ztxt.png" << ktest::pngWithTextFlood(ktest::smallPng(), 50, 8 << 20) << 0;
        // Each reader's own format, filled in the shared memory or copied there.
        QTest::newRow("16-bit grey PNG") << "grey16.png" << pictureBytes(QImage::Format_Grayscale16, "png") << 0;
        QTest::newRow("8-bit grey PNG") << "grey8.png" << pictureBytes(QImage::Format_Grayscale8, "png") << 0;
        QTest::newRow("PNG with alpha") << "alpha.png" << pictureBytes(QImage::Format_ARGB32, "png") << 0;
        QTest::newRow("64-bit PNG") << "rgba64.png" << pictureBytes(QImage::Format_RGBA64, "png") << 0;
        QTest::newRow("palette PNG") << "palette.png" << pictureBytes(QImage::Format_Indexed8, "png") << 0;
        QTest::newRow("grey JPEG") << "grey.jpg" << pictureBytes(QImage::Format_Grayscale8, "jpeg") << 0;
        QTest::newRow("24-bit BMP") << "rgb.bmp" << pictureBytes(QImage::Format_RGB888, "bmp") << 0;
        QTest::newRow("a preview of a PNG") << "preview.png" << pictureBytes(QImage::Format_RGB32, "png") << 20;
    }
    void decodesAsTheProgramWould()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, maxSide);
        const QString path = written(name, bytes);
        QVERIFY(!path.isEmpty());
        QString why;
        const QImage walled = kalvora::decodePictureFileBehindWall(path, maxSide, &why);
        QVERIFY2(!walled.isNull(), qPrintable(why));
        QString hereWhy;
        const QImage here = kalvora::decodePictureFileHere(path, maxSide, true, &hereWhy);
        QVERIFY(!here.isNull());
        QCOMPARE(walled.size(), here.size());
        // A palette goes as the colours it shows.
        const QImage shown = here.colorCount() > 0 ? here.convertToFormat(QImage::Format_ARGB32) : here;
        QCOMPARE(walled.format(), shown.format());
        QVERIFY(walled == shown);
        // The program's copy lives in the shared mapping and can be changed as any picture.
        QImage changed = walled;
        changed.setPixel(0, 0, qRgb(9, 9, 9));
        QCOMPARE(QColor(changed.pixel(0, 0)), QColor(9, 9, 9));
    }

    // The memory of a large picture that went serves the next decode of
    // about its size, as large, smaller or larger: no more memory is mapped
    // for it, and it decodes as in the program.
    void keptPixelMemoryServesTheNextPicture()
    {
        const QString noise = written(QStringLiteral("large-noise.jpg"), ktest::noiseJpeg(1100));
        QString why;
        QCOMPARE(kalvora::decodePictureFileBehindWall(noise, 0, &why).size(), QSize(1100, 1100));
        for (const QSize& size : {QSize(1100, 1100), QSize(1000, 1050), QSize(1200, 1200)}) {
            const QString path = written(QStringLiteral("next.png"), gradientPng(size));
            const int kept = pictureMappings();
            QVERIFY(kept >= 1);
            const QImage walled = kalvora::decodePictureFileBehindWall(path, 0, &why);
            QVERIFY2(!walled.isNull(), qPrintable(why));
            QCOMPARE(pictureMappings(), kept);
            const QImage here = kalvora::decodePictureFileHere(path, 0, true, &why);
            QCOMPARE(walled.size(), size);
            QCOMPARE(walled.format(), here.format());
            QVERIFY(walled == here);
        }
    }

    // Helpers wait ahead in a pool, each does one job and ends; one that was
    // killed while it waited is replaced, and the decode goes on.
    void poolServesEachJobWithAFreshHelper()
    {
        const QString path = written(QStringLiteral("pooled.png"), ktest::smallPng());
        QString why;
        QCOMPARE(kalvora::decodePictureFileBehindWall(path, 0, &why).size(), QSize(64, 48));
        const int warm = int(kalvora::kWarmDecodeHelpers);
        const QSet<int> before = waitingHelpers(warm);
        QCOMPARE(before.size(), warm);
        QCOMPARE(kalvora::decodePictureFileBehindWall(path, 0, &why).size(), QSize(64, 48));
        const QSet<int> after = waitingHelpers(warm, before);
        QCOMPARE(after.size(), warm);
        // The helper that did the job is gone; a new one waits in its place.
        QCOMPARE(QSet<int>(before).subtract(after).size(), 1);
        for (const int pid : after)
            kill(pid, SIGKILL);
        QCOMPARE(kalvora::decodePictureFileBehindWall(path, 0, &why).size(), QSize(64, 48));
        QCOMPARE(kalvora::decodePictureBytesBehindWall(ktest::smallPng(), QStringLiteral("the logo"), &why).size(),
                 QSize(64, 48));
    }

    // A cancel ends a pooled helper's job under way within a second.
    void cancelEndsAHelpersJob()
    {
        const QString path = written(QStringLiteral("cancelled.png"), ktest::smallPng());
        CLogCapture log({QStringLiteral("Main")});
        SPlant planted("wait");
        const kalvora::CDecodeCancel cancel;
        QString why;
        QImage image(1, 1, QImage::Format_RGB32);
        std::thread decode([&]() {
            image = kalvora::decodeCancellable([&]() { return kalvora::decodePictureFileBehindWall(path, 0, &why); },
                                               cancel)();
        });
        QThread::msleep(300);
        QElapsedTimer timer;
        timer.start();
        cancel.cancel();
        decode.join();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(image.isNull());
        QCOMPARE(why, QStringLiteral("its decode was cancelled"));
        QVERIFY(runningHelpers().size() <= int(kalvora::kWarmDecodeHelpers));
    }

    // The walker still answers first, in the program: no helper is asked.
    void walkerRefusesFirst()
    {
        const QString path = written(QStringLiteral("scans.jpg"), ktest::jpegRepeatingLastScan(ktest::smallJpeg(true), 1000));
        SPlant plant("loop");
        QElapsedTimer timer;
        timer.start();
        QString why;
        QVERIFY(kalvora::decodePictureFileBehindWall(path, 0, &why).isNull());
        QCOMPARE(why, QStringLiteral("its JPEG stream holds more than 100 scans"));
        QVERIFY(timer.elapsed() < 1000);
    }

    void plantedDecodersAreStopped_data()
    {
        QTest::addColumn<QByteArray>("plant");
        QTest::newRow("allocates without bound") << QByteArray("allocate");
        QTest::newRow("loops") << QByteArray("loop");
        QTest::newRow("waits") << QByteArray("wait");
    }
    void plantedDecodersAreStopped()
    {
        QFETCH(QByteArray, plant);
        const QString path = written(QStringLiteral("planted.png"), ktest::smallPng());
        const kalvora::SDecodeLimits limits = kalvora::decodeLimits(QSize(64, 48), false);
        CLogCapture log({QStringLiteral("Main")});
        {
            SPlant planted(plant);
            QElapsedTimer timer;
            timer.start();
            QString why;
            QVERIFY(kalvora::decodePictureFileBehindWall(path, 0, &why).isNull());
            QCOMPARE(why, QStringLiteral("it needs more memory or time than an image of its size should"));
            QVERIFY2(timer.elapsed() <= limits.deadlineMs + 2000, qPrintable(QString::number(timer.elapsed())));
            QCOMPARE(log.lines(), QStringList {QStringLiteral("[W][Main] The image planted.png could not be read: it needs "
                                                              "more memory or time than an image of its size should.")});
        }
        // The next picture is decoded by a helper of its own.
        QString why;
        QCOMPARE(kalvora::decodePictureFileBehindWall(path, 0, &why).size(), QSize(64, 48));
        // Bytes from outside (a logo) go behind the same wall.
        if (plant == "wait")
            return; // the deadline, seen once
        CLogCapture bytesLog({QStringLiteral("Main")});
        {
            SPlant planted(plant);
            QVERIFY(kalvora::decodePictureBytesBehindWall(ktest::smallPng(), QStringLiteral("the logo"), &why).isNull());
            QCOMPARE(why, QStringLiteral("it needs more memory or time than an image of its size should"));
        }
        QCOMPARE(kalvora::decodePictureBytesBehindWall(ktest::smallPng(), QStringLiteral("the logo"), &why).size(), QSize(64, 48));
        QCOMPARE(bytesLog.lines().size(), 1);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestDecodeWall)
#include "test_decodewall.moc"
