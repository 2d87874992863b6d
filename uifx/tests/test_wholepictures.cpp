// Pictures from outside (a practice logo from the server, a picked file) are
// shown only when they decode whole: Qt's PNG reader fails on a cut or damaged
// file but still gives the rows it read, its JPEG reader fills a cut file's
// rest grey and reports success.
#include "boundedpicture.h"
#include "logcapture.h"
#include "ctestenvironment.h"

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
        const QString broken = QStringLiteral("the logo that does not decode whole: it does not decode (Unable to read image data)");
        QTest::newRow("PNG") << png << QString();
        QTest::newRow("PNG cut") << png.left(png.size() * 7 / 10) << broken;
        QTest::newRow("PNG damaged") << damagedPng(png) << broken;
        QTest::newRow("JPEG") << jpeg << QString();
        QTest::newRow("JPEG with bytes after its end") << jpeg + QByteArray(100, '\0') << QString();
        QTest::newRow("JPEG with a thumbnail's end marker") << withThumbnailSegment(jpeg) << QString();
        QTest::newRow("JPEG cut in its scan") << jpeg.left(jpeg.size() * 7 / 10) << cutJpeg;
        QTest::newRow("JPEG without its end marker") << jpeg.left(jpeg.size() - 2) << cutJpeg;
        QTest::newRow("BMP") << bmp << QString();
        QTest::newRow("BMP cut in its rows") << bmp.left(bmp.size() * 7 / 10) << cutBmp;
        QTest::newRow("progressive JPEG") << progressive << QString();
        QTest::newRow("progressive JPEG cut") << progressive.left(progressive.size() * 8 / 10) << cutJpeg;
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
