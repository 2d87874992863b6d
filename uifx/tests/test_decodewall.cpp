// Picture files decoded behind the wall: in the helper process, under
// limits of address space, processor time and a deadline. What it decodes is
// what a decode in the program gives; a decoder that allocates without
// bound, loops or waits is stopped, the picture refused and the program
// goes on.
#include "ctestenvironment.h"
#include "boundedpicture.h"
#include "hostilepictures.h"
#include "logcapture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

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
        QCOMPARE(walled.format(), here.format());
        QVERIFY(walled == here);
        // The program's copy lives in the shared mapping and can be changed as any picture.
        QImage changed = walled;
        changed.setPixel(0, 0, qRgb(1, 2, 3));
        QCOMPARE(QColor(changed.pixel(0, 0)), QColor(1, 2, 3));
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
