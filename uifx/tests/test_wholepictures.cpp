// Pictures from outside (a practice logo from the server, a picked file) are
// shown only when they decode whole: Qt's PNG reader fails on a cut or damaged
// file but still gives the rows it read, its JPEG reader fills a cut file's
// rest grey and reports success.
#include "boundedpicture.h"
#include "logcapture.h"
#include "picturewalk.h"
#include "ctestenvironment.h"
#include "hostilepictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A picture of stripes, so that a grey rest differs from the picture.
QByteArray encoded(const char* format, bool progressive = false)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x / 4 + y / 4) % 2 ? qRgb(200, 20, 20) : qRgb(20, 20, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(picture) ? bytes : QByteArray();
}

// The JPEG with an application segment after its start that holds an end
// marker of its own, as an embedded thumbnail does.
QByteArray withThumbnailSegment(const QByteArray& jpeg)
{
    const QByteArray body = QByteArray("Exif\0\0", 6) + QByteArray("\xFF\xD8\xFF\xD9", 4);
    QByteArray segment("\xFF\xE1", 2);
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xFF);
    return jpeg.left(2) + segment + body + jpeg.mid(2);
}

// The PNG with one byte of its image data changed, so its check sum fails.
QByteArray damagedPng(QByteArray png)
{
    const int data = png.indexOf("IDAT");
    png[data + 10] = char(png.at(data + 10) ^ 0x55);
    return png;
}

} // namespace

class TestWholePictures : public QObject
{
    Q_OBJECT

private slots:
    void picturesDecodeWholeOrNotAtAll_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal"); // empty: shown
        const QByteArray png = encoded("png");
        const QByteArray jpeg = encoded("jpeg");
        const QByteArray progressive = encoded("jpeg", true);
        QVERIFY(!png.isEmpty() && !jpeg.isEmpty() && !progressive.isEmpty());
        const QByteArray bmp = encoded("bmp");
        QVERIFY(!bmp.isEmpty());
        const QString cutBmp = QStringLiteral("the logo that does not decode whole: its BMP data end before the picture does");
        const QString cutJpeg = QStringLiteral("the logo that does not decode whole: its JPEG data end before the picture does");
        const QString cutPng = QStringLiteral("the logo that does not decode whole: its PNG data end before the picture does");
        const QString damaged = QStringLiteral("the logo that does not decode whole: its PNG chunk IDAT fails its check sum");
        QTest::newRow("PNG") << png << QString();
        QTest::newRow("PNG cut") << png.left(png.size() * 7 / 10) << cutPng;
        QTest::newRow("PNG damaged") << damagedPng(png) << damaged;
        QTest::newRow("JPEG") << jpeg << QString();
        QTest::newRow("JPEG with bytes after its end") << jpeg + QByteArray(100, '\0') << QString();
        QTest::newRow("JPEG with a thumbnail's end marker") << withThumbnailSegment(jpeg) << QString();
        QTest::newRow("JPEG cut in its scan") << jpeg.left(jpeg.size() * 7 / 10) << cutJpeg;
        QTest::newRow("JPEG without its end marker") << jpeg.left(jpeg.size() - 2) << cutJpeg;
        QTest::newRow("BMP") << bmp << QString();
        QTest::newRow("BMP cut in its rows") << bmp.left(bmp.size() * 7 / 10) << cutBmp;
        QTest::newRow("progressive JPEG") << progressive << QString();
        QTest::newRow("progressive JPEG cut") << progressive.left(progressive.size() * 8 / 10) << cutJpeg;
        // The walker's grammar: markers without a length, fill bytes, comment
        // and application segments bounded in count, RLE rows read to their end.
        QTest::newRow("JPEG with fill bytes and RST0 before its frame header")
            << jpeg.left(2) + QByteArray("\xff\xff\xff\xd0", 4) + jpeg.mid(2) << QString();
        QTest::newRow("JPEG behind 20000 comments") << ktest::jpegBehindComments(jpeg, 20000) << QString();
        QTest::newRow("JPEG behind a million comments")
            << ktest::jpegBehindComments(jpeg, 1000000)
            << QStringLiteral("the logo that does not decode whole: its JPEG stream holds more than %1 comment segments")
                   .arg(kalvora::kMaxJpegComments);
        QByteArray applications = jpeg.left(2);
        for (int i = 0; i <= kalvora::kMaxJpegAppSegments; ++i)
            applications += QByteArray("\xff\xe9\x00\x02", 4);
        QTest::newRow("JPEG behind too many application segments")
            << applications + jpeg.mid(2)
            << QStringLiteral("the logo that does not decode whole: its JPEG stream holds more than %1 application segments")
                   .arg(kalvora::kMaxJpegAppSegments);
        const QString large = QStringLiteral("the logo of 40000 x 40000 pixels, more than 4096 x 4096");
        QTest::newRow("JPEG behind RST0 and a false frame header") << ktest::jpegMarkerBeforeFalseFrame(jpeg, 0xD0, 40000) << large;
        QTest::newRow("progressive JPEG behind RST5 and a false frame header")
            << ktest::jpegMarkerBeforeFalseFrame(progressive, 0xD5, 40000) << large;
        QTest::newRow("JPEG behind TEM and a false frame header") << ktest::jpegMarkerBeforeFalseFrame(jpeg, 0x01, 40000) << large;
        QTest::newRow("JPEG with a second start of image")
            << jpeg.left(2) + QByteArray("\xff\xd8", 2) + jpeg.mid(2)
            << QStringLiteral("the logo that does not decode whole: its JPEG stream holds a second start-of-image marker");
        QTest::newRow("RLE BMP whose data end at once")
            << ktest::rleBmpWithoutRows(3000) << QStringLiteral("the logo that does not decode whole: its BMP data end before the picture does");
        QByteArray rle = ktest::rleBmpWithoutRows(64);
        rle.chop(2);
        rle[22] = 48;
        for (int row = 0; row < 48; ++row)
            rle += QByteArray("\x40\x07\x00\x00", 4); // 64 pixels of colour 7, end of line
        rle += QByteArray("\x00\x01", 2);
        // The work a grammatical stream hands its decoder: text chunks left
        // out (50 of 8 MB each would take gigabytes), scans counted.
        QTest::newRow("PNG behind 50 zTXt chunks of 8 MB") << ktest::pngWithTextFlood(png, 50, 8 << 20) << QString();
        QTest::newRow("progressive JPEG whose last scan comes 100 times")
            << ktest::jpegRepeatingLastScan(progressive, 100 - (ktest::jpegRepeatingLastScan(progressive, 1).count("\xff\xda") - 1))
            << QString();
        const QString scans = QStringLiteral("the logo that does not decode whole: its JPEG stream holds more than %1 scans")
                                  .arg(kalvora::kMaxJpegScans);
        QTest::newRow("progressive JPEG whose last scan comes 1000 times")
            << ktest::jpegRepeatingLastScan(progressive, 1000) << scans;
        QTest::newRow("progressive JPEG whose last scan comes 10000 times")
            << ktest::jpegRepeatingLastScan(progressive, 10000) << scans;
        QTest::newRow("RLE BMP") << rle << QString();
        QTest::newRow("RLE BMP a row short") << rle.left(rle.size() - 6) + QByteArray("\x00\x01", 2)
                                             << QStringLiteral("the logo that does not decode whole: its BMP data end before the picture does");
    }
    void picturesDecodeWholeOrNotAtAll()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        CLogCapture log({QStringLiteral("Main")});
        QString why;
        const QImage image = kalvora::decodeBoundedPicture(bytes, QStringLiteral("the logo"), "Main", &why);
        QCOMPARE(why, refusal);
        QCOMPARE(image.isNull(), !refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(image.size(), QSize(64, 48));
            QVERIFY(log.lines().isEmpty());
        } else {
            QCOMPARE(log.lines(), QStringList{QStringLiteral("[W][Main] Not shown: %1.").arg(refusal)});
        }
    }

    // A reader of a file by its name is checked the same way.
    void filesDecodeWholeOrNotAtAll()
    {
        QTemporaryDir dir;
        const QByteArray jpeg = encoded("jpeg");
        for (const bool cut : {false, true}) {
            const QString path = dir.filePath(cut ? QStringLiteral("cut.jpg") : QStringLiteral("whole.jpg"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(cut ? jpeg.left(jpeg.size() * 7 / 10) : jpeg);
            file.close();
            QImageReader reader(path);
            QString why;
            const QImage image = kalvora::readWholePicture(reader, &why);
            QCOMPARE(image.isNull(), cut);
            QCOMPARE(why, cut ? QStringLiteral("its JPEG data end before the picture does") : QString());
        }
    }
};

KALVORA_TEST_GUILESS_MAIN(TestWholePictures)
#include "test_wholepictures.moc"
