// Decoding image files of the images folder (DICOM with the shared windowing)
// and unpacking 3D photo packages beside themselves.
#include "ctestenvironment.h"
#include "cziphelper.h"
#include "dicomfixtures.h"
#include "rsfixture.h"
#include "logcapture.h"
#include "mutations.h"
#include "peakresident.h"
#include "hostilepictures.h"
#include "logcapture.h"

#include "cdicomimage.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "picturewalk.h"
#include "settings/csettingdata.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QtTest>

using kalvora::S3DPhotoFile;

// Feeds image files and 3D photo packages, sound and damaged, to the program's loaders and checks
// the picture or files that result, the log lines and the peak memory. Picture tests write a file
// under the test environment's root, set the windowing in the shared settings and compare what
// loadImageFile returns with a direct decode or computed values. Package tests build a zip in a
// folder of their own, unpack it there and compare the folder's listing. The settings object and
// the process's peak memory carry over from one test to the next, so a test that depends on either
// has to set or reset it.
class TestRsImageFiles : public QObject
{
    Q_OBJECT
private:
    // Registered with the common store by initTestCase, which is how a window set here reaches
    // loadImageFile: the loader is given nothing but a path.
    kalvora::CSettingData m_settings {nullptr};

    // Changes the shared settings, and nothing puts them back. The values stay for the following
    // rows and tests, so a test whose result depends on the window calls this before it loads.
    void setWindow(int type, int center, int width)
    {
        auto* view = m_settings.getSharingSettingData()->getView();
        view->setWindowingType(type);
        view->setWindowingCenter(center);
        view->setWindowingWidth(width);
    }

private slots:
    void initTestCase()
    {
        // Without the fixtures no DICOM row could run. Qt Test runs no test function after a
        // failure in initTestCase, so this one check stops the whole class early.
        QVERIFY(!dicomtest::fixtureDir().isEmpty());
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
    }
    // The settings are a member of this test object, so the common store must not go on pointing
    // at them once the object is gone.
    void cleanupTestCase() { kalvora::CCommonstore::getInstance().setSettingData(nullptr); }

    void dicomWindowing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("center");
        QTest::addColumn<int>("width");
        // The window that the direct decode is given for comparison. 0 and 0 stand for no window
        // chosen by the program.
        QTest::addColumn<int>("expectCenter");
        QTest::addColumn<int>("expectWidth");
        QTest::newRow("type 0 leaves the window to the file") << 0 << 40 << 400 << 0 << 0;
        QTest::newRow("type 1, 40/400") << 1 << 40 << 400 << 40 << 400;
        QTest::newRow("type 1, 2048/1000") << 1 << 2048 << 1000 << 2048 << 1000;
        // The same 2048/1000 as the row above, yet the expected window is 0/0: the numbers count
        // with type 1 and are ignored with type 2.
        QTest::newRow("type 2 counts as none") << 2 << 2048 << 1000 << 0 << 0;
    }
    void dicomWindowing()
    {
        QFETCH(int, type);
        QFETCH(int, center);
        QFETCH(int, width);
        QFETCH(int, expectCenter);
        QFETCH(int, expectWidth);
        setWindow(type, center, width);
        // Upper-case suffix: still DICOM.
        const QString path = ktest::environment().root() + QStringLiteral("/scan.DCM");
        // QFile::copy does not overwrite, so the copy left by the previous row has to go first, or
        // the next line would fail from the second row on.
        QFile::remove(path);
        QVERIFY(QFile::copy(dicomtest::fixture(QStringLiteral("mono12.dcm")), path));

        const QImage image = kalvora::loadImageFile(path);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(64, 48));
        // The same file decoded directly, with the window passed as arguments instead of taken
        // from the settings. Equal pictures therefore show that loadImageFile turned type, center
        // and width into the expected pair.
        const QImage expected = kalvora::CDicomImage::load(path)->toImage(expectCenter, expectWidth);
        QCOMPARE(image, expected);
        // The two windows give different pictures, so the comparison tells them apart.
        const QImage other = kalvora::CDicomImage::load(path)->toImage(expectWidth > 0 ? 0 : 2048,
                                                                       expectWidth > 0 ? 0 : 1000);
        QVERIFY(image != other);
    }

    // A monochrome 8-bit DICOM file made from a grey ramp (pixel value 4 x column)
    // with DCMTK's img2dcm, and its own window set with dcmodify when asked.
    static QString makeRampDicom(const QString& name, const QString& fileWindow)
    {
        const QString folder = ktest::environment().root() + QStringLiteral("/img2dcm");
        QDir().mkpath(folder);
        QImage ramp(64, 4, QImage::Format_Indexed8);
        // In an Indexed8 image setPixel stores a table index, not a colour. With entry i set to
        // the grey (i, i, i), index and grey level are the same number, so the ramp's pixel values
        // can be predicted from the column.
        QVector<QRgb> grey;
        for (int i = 0; i < 256; ++i)
            grey.append(qRgb(i, i, i));
        ramp.setColorTable(grey);
        for (int y = 0; y < ramp.height(); ++y) {
            // Column 0 holds 0, column 10 holds 40 and column 63 holds 252, so the 64 columns span
            // the 8-bit range without overflowing it. All four rows are alike.
            for (int x = 0; x < ramp.width(); ++x)
                ramp.setPixel(x, y, uint(4 * x));
        }
        const QString bmp = folder + QLatin1Char('/') + name + QStringLiteral(".bmp");
        const QString dcm = folder + QLatin1Char('/') + name + QStringLiteral(".dcm");
        QFile::remove(dcm);
        // One flag runs through the steps: a failed save skips both tools, a failed conversion
        // skips dcmodify, and any failure returns an empty path, which the caller checks before it
        // loads.
        bool ok = ramp.save(bmp, "BMP");
        if (ok)
            dicomtest::runTool(QStringLiteral("img2dcm"), {QStringLiteral("-q"), QStringLiteral("-i"),
                                                           QStringLiteral("BMP"), bmp, dcm}, &ok);
        // The text is "center/width": "64/64" becomes center 64 in (0028,1050) and width 64 in
        // (0028,1051). dcmodify's -i inserts the element or overwrites one that is there, and -nb
        // keeps it from leaving a backup file.
        if (ok && !fileWindow.isEmpty()) {
            const QStringList window = fileWindow.split(QLatin1Char('/'));
            dicomtest::runTool(QStringLiteral("dcmodify"),
                               {QStringLiteral("-q"), QStringLiteral("-nb"), QStringLiteral("-i"),
                                QStringLiteral("(0028,1050)=") + window.at(0), QStringLiteral("-i"),
                                QStringLiteral("(0028,1051)=") + window.at(1), dcm},
                               &ok);
        }
        return ok ? dcm : QString();
    }

    // The linear window of the DICOM standard on 8-bit output.
    static int windowed(int value, double center, double width)
    {
        // For 40/400 the limits are 39.5 - 199.5 = -160 and 39.5 + 199.5 = 239, so value 0 already
        // gives grey 102 and 240 gives 255. For 128/32 they are 112 and 143: value 112 gives 0,
        // 128 gives 132 and 144 gives 255.
        const double low = center - 0.5 - (width - 1) / 2;
        const double high = center - 0.5 + (width - 1) / 2;
        if (value <= low)
            return 0;
        if (value > high)
            return 255;
        // Reached with low < value <= high, so the bracket lies between 0 and 1 and the result
        // needs no clamping. The division by width - 1 needs a width above 1, which every window
        // in the rows has.
        return int(qRound(((value - (center - 0.5)) / (width - 1) + 0.5) * 255));
    }

    void img2dcmWindowing_data()
    {
        QTest::addColumn<QString>("fileWindow"); // "center/width" stored in the file, empty for none
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("center");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("expectCenter"); // 0: no window, the pixel values as they are
        QTest::addColumn<int>("expectWidth");
        // Type 0 must let the file's 64/64 through and ignore the 40/400 of the settings. The two
        // are easy to tell apart: 64/64 is black up to value 32 (column 8) and white from value 96
        // (column 24), while 40/400 shows value 0 as grey 102.
        QTest::newRow("type 0: the file's own window") << "64/64" << 0 << 40 << 400 << 64 << 64;
        QTest::newRow("type 1: the chosen window over the file's") << "64/64" << 1 << 40 << 400 << 40 << 400;
        QTest::newRow("type 1, narrow window") << "" << 1 << 128 << 32 << 128 << 32;
        QTest::newRow("type 0 without a window in the file: as stored") << "" << 0 << 128 << 32 << 0 << 0;
    }
    void img2dcmWindowing()
    {
        QFETCH(QString, fileWindow);
        QFETCH(int, type);
        QFETCH(int, center);
        QFETCH(int, width);
        QFETCH(int, expectCenter);
        QFETCH(int, expectWidth);
        // The file name follows the presence of a window, so a ramp with a window never takes the
        // place of the one without. Each row makes its file anew.
        const QString path = makeRampDicom(fileWindow.isEmpty() ? QStringLiteral("ramp") : QStringLiteral("rampwindow"),
                                           fileWindow);
        QVERIFY(!path.isEmpty());
        setWindow(type, center, width);

        const QImage image = kalvora::loadImageFile(path);
        QCOMPARE(image.size(), QSize(64, 4));
        for (int x = 0; x < image.width(); ++x) {
            // Row 2 stands for all, the ramp being the same in each. The three channels must
            // agree, since red alone is compared below.
            const QRgb pixel = image.pixel(x, 2);
            QVERIFY(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
            // Without a window the stored value itself is expected, 4 x column. The check below
            // allows a difference of 2 grey levels, so that rounding in the decoder does not count
            // as a wrong window.
            const int expected = expectWidth > 0 ? windowed(4 * x, expectCenter, expectWidth) : 4 * x;
            if (qAbs(qRed(pixel) - expected) > 2)
                QFAIL(qPrintable(QStringLiteral("column %1: %2, expected %3").arg(x).arg(qRed(pixel)).arg(expected)));
        }
    }

    void otherFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("decodes");
        // The last suffix decides, not a "dcm" somewhere in the name: this one must take the
        // ordinary picture route.
        QTest::newRow("jpeg with a dcm inside its name") << "scan.dcm.jpg" << rstest::jpeg(20, 10) << true;
        // The reverse case: the suffix sends a sound JPEG to the DICOM route, where it does not
        // decode. The preview reads it all the same, which is why the test makes an exception for
        // this name.
        QTest::newRow("jpeg named dcm") << "photo.dcm" << rstest::jpeg(20, 10) << false;
        QTest::newRow("not a picture") << "notes.png" << QByteArray("plain text") << false;
        QTest::newRow("missing") << "missing.jpg" << QByteArray() << false;
    }
    void otherFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, decodes);
        const QString path = ktest::environment().root() + QLatin1Char('/') + name;
        // Empty content means that no file is written, which is what makes the "missing" row a
        // missing file. The QFile lives in this block alone, so it is closed and its bytes are on
        // disk before the loader opens the path.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QImage image = kalvora::loadImageFile(path);
        QCOMPARE(!image.isNull(), decodes);
        if (decodes)
            QCOMPARE(image.size(), QSize(20, 10));
        // The preview decodes as the picture does; a small one at its own size.
        const QImage preview = kalvora::readPicturePreview(path, 360);
        QCOMPARE(!preview.isNull(), decodes || name == QLatin1String("photo.dcm"));
        if (!preview.isNull())
            QCOMPARE(preview.size(), QSize(20, 10));
    }

    // Pictures whose few bytes claim gigabytes (their JPEG frame header says
    // 20000 x 20000, or 40000 x 40000 behind 20000 comment segments, baseline
    // and progressive), and a valid 14000 x 14000 16-bit PNG whose way to the
    // screen would take more than an image may: each is refused before a
    // pixel is decoded, with the reason in the log; the peak memory grows by
    // far less than decoding takes. A photo of a size the program shows is
    // decoded. A million comment segments (Qt's reader walks a list of
    // those it read for each new one), a marker without a length before a
    // false frame header, and an RLE BMP whose data end before its rows are
    // refused by the walker, the reason told.
    void picturesClaimingGigabytes_data()
    {
        QTest::addColumn<QString>("name");
        // Empty bytes tell the test to have make_png.py write the file at the claimed size,
        // instead of carrying a large PNG in the table.
        QTest::addColumn<QByteArray>("bytes");
        // An invalid QSize() keeps the test from asking QImageReader for the size. Rows without
        // one need a reason text, because the other refusal message is built from these numbers.
        QTest::addColumn<QSize>("claimed");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("reason"); // empty: the claimed size
        // Makes a JPEG claim side x side pixels and puts empty comment segments in front. A side
        // of 0 leaves the true size, as the row that must be shown needs. The bytes are patched
        // before the insertion, so the offset found for the frame header still holds.
        const auto claim = [](QByteArray bytes, int side, int comments) {
            // The frame header: the first SOFn after SOI, passed to by segment lengths.
            int at = 2;
            // 0xC4 lies within the range of frame markers but is a Huffman table, so it has to be
            // stepped over. A segment's length counts its own two bytes but not the marker's two,
            // hence the 2 added to each step.
            while (!(uchar(bytes.at(at + 1)) >= 0xC0 && uchar(bytes.at(at + 1)) <= 0xCF && uchar(bytes.at(at + 1)) != 0xC4))
                at += 2 + (uchar(bytes.at(at + 2)) << 8 | uchar(bytes.at(at + 3)));
            // Height stands at offsets 5 and 6 from the marker and width at 7 and 8, high byte
            // first. A side of 20000 is 0x4E20, so 4E 20 is written twice.
            for (int i = 0; i < 2 && side > 0; ++i) {
                bytes[at + 5 + 2 * i] = char(side >> 8);
                bytes[at + 6 + 2 * i] = char(side & 0xFF);
            }
            // FF FE 00 02 is a comment whose length covers nothing but itself. The explicit 4 is
            // needed because the bytes hold a zero, at which a plain C string would end. Inserted
            // at 2, the comments follow SOI directly; 20000 of them add 80,000 bytes.
            return bytes.insert(2, QByteArray("\xff\xfe\x00\x02", 4).repeated(comments));
        };
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray progressive;
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        QVERIFY(writer.write(picture));
        const QString none;
        QTest::newRow("20000 x 20000") << "claims.jpg" << claim(rstest::jpeg(64, 48), 20000, 0) << QSize(20000, 20000) << false << none;
        QTest::newRow("40000 x 40000 behind 20000 comments")
            << "comments.jpg" << claim(rstest::jpeg(64, 48), 40000, 20000) << QSize(40000, 40000) << false << none;
        QTest::newRow("40000 x 40000 behind 20000 comments, progressive")
            << "comments-progressive.jpg" << claim(progressive, 40000, 20000) << QSize(40000, 40000) << false << none;
        // The counterpart of the row before: as many comments with an honest size must still be
        // shown, so it is the claimed 40000 x 40000 that gets the other refused, not the comments.
        QTest::newRow("64 x 48 behind 20000 comments, progressive")
            << "honest-progressive.jpg" << claim(progressive, 0, 20000) << QSize(64, 48) << true << none;
        QTest::newRow("valid 14000 x 14000 16-bit PNG") << "rgb16.png" << QByteArray() << QSize(14000, 14000) << false << none;
        const QString flood = QStringLiteral("its JPEG stream holds more than %1 comment segments").arg(kalvora::kMaxJpegComments);
        QTest::newRow("64 x 48 behind a million comments")
            << "flood.jpg" << ktest::jpegBehindComments(ktest::smallJpeg(), 1000000) << QSize() << false << flood;
        QTest::newRow("64 x 48 behind a million comments, progressive")
            << "flood-progressive.jpg" << ktest::jpegBehindComments(ktest::smallJpeg(true), 1000000) << QSize() << false << flood;
        // RST0 to RST7 (0xD0 to 0xD7) and TEM (0x01) are JPEG markers with no length field. A
        // walker that took the two bytes behind them for a length would jump to a wrong place in
        // the stream.
        QTest::newRow("40000 x 40000 behind RST0 and a false frame header")
            << "rst0.jpg" << ktest::jpegMarkerBeforeFalseFrame(ktest::smallJpeg(), 0xD0, 40000) << QSize(40000, 40000) << false << none;
        QTest::newRow("40000 x 40000 behind RST7 and a false frame header, progressive")
            << "rst7-progressive.jpg" << ktest::jpegMarkerBeforeFalseFrame(ktest::smallJpeg(true), 0xD7, 40000)
            << QSize(40000, 40000) << false << none;
        QTest::newRow("40000 x 40000 behind TEM and a false frame header")
            << "tem.jpg" << ktest::jpegMarkerBeforeFalseFrame(ktest::smallJpeg(), 0x01, 40000) << QSize(40000, 40000) << false << none;
        // A few hundred kilobytes of grammar that hand the decoder gigabytes
        // or minutes: compressed text chunks (left out), a scan repeated
        // (counted and refused).
        QTest::newRow("64 x 48 PNG behind 50 zTXt chunks of 8 MB")
            << "ztxt.png" << ktest::pngWithTextFlood(ktest::smallPng(), 50, 8 << 20) << QSize(64, 48) << true << none;
        const QString scans = QStringLiteral("its JPEG stream holds more than %1 scans").arg(kalvora::kMaxJpegScans);
        QTest::newRow("progressive JPEG repeating its last scan 1000 times")
            << "scans1000.jpg" << ktest::jpegRepeatingLastScan(progressive, 1000) << QSize() << false << scans;
        QTest::newRow("progressive JPEG repeating its last scan 10000 times")
            << "scans10000.jpg" << ktest::jpegRepeatingLastScan(progressive, 10000) << QSize() << false << scans;
        QTest::newRow("8000 x 8000 RLE BMP whose data end at once")
            << "cut-rle.bmp" << ktest::rleBmpWithoutRows(8000) << QSize(8000, 8000) << false
            << QStringLiteral("its BMP data end before the picture does");
    }
    void picturesClaimingGigabytes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, claimed);
        QFETCH(bool, shown);
        QFETCH(QString, reason);
        const QString path = ktest::environment().root() + QLatin1Char('/') + name;
        if (bytes.isEmpty()) {
            QProcess script;
            script.start(QStringLiteral("python3"),
                         {ktest::CTestEnvironment::testDataDir() + QStringLiteral("/pictures/make_png.py"), path,
                          QString::number(claimed.width()), QString::number(claimed.height()), QStringLiteral("16")});
            // A script that did not run must fail here: a missing file also loads as a null image
            // and would look like the refusal this row expects.
            QVERIFY(script.waitForFinished(60000) && script.exitCode() == 0);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        }
        // Qt's reader tells what the header claims (asked of no flood: it would take an hour).
        if (claimed.isValid())
            QCOMPARE(QImageReader(path).size(), claimed);
        CLogCapture log({QStringLiteral("Main")});
        QElapsedTimer timer;
        timer.start();
        // The reset comes after the file was written and QImageReader was asked, so that memory
        // used by those steps is not charged to the loader. The starting value has to be read
        // after the reset, as the growth is measured from it.
        QVERIFY(ktest::resetPeakResident());
        const qint64 before = ktest::peakResident();
        const QImage image = kalvora::loadImageFile(path);
        QCOMPARE(!image.isNull(), shown);
        // 20000 x 20000 pixels at 4 bytes each are 1.6 GB, so even a part of such a decode would
        // pass the 64 MiB. The bound holds for pictures that are shown too: the 50 text chunks of
        // 8 MiB would inflate to 400 MiB if they were all kept.
        QVERIFY2(ktest::peakResident() - before < qint64(64) * 1024 * 1024,
                 qPrintable(QStringLiteral("%1 KiB more").arg((ktest::peakResident() - before) / 1024)));
        qInfo().noquote() << QStringLiteral("%1: %2 ms, peak %3 KiB more")
                                 .arg(name).arg(timer.elapsed()).arg((ktest::peakResident() - before) / 1024);
        if (!shown) {
            // A null image is not enough, as any read error gives one. The log must name the
            // cause: the claimed size where the row has no reason of its own, the row's text
            // otherwise.
            const QString refusal = reason.isEmpty() ? QStringLiteral("Cannot read %1: its header claims %2 x %3 pixels")
                                                           .arg(path).arg(claimed.width()).arg(claimed.height())
                                                     : QStringLiteral("Cannot read %1: %2.").arg(path, reason);
            QVERIFY2(!log.lines().filter(refusal).isEmpty(), qPrintable(log.lines().join(QLatin1Char('\n'))));
        }
    }

    // Consult contents and images as a damaged disk or a cut transfer
    // leaves them: 200 mutations of a JPEG, a PNG and DICOM images in three
    // transfer syntaxes, each decoded or refused, the program's peak memory
    // within its bound. The counts are printed ("mutated content:").
    // A DICOM file's picture is decoded by the toolkit in the helper, behind
    // the wall: a planted decoder there that allocates without bound, loops
    // or waits is stopped, the picture refused and told; the next decodes.
    void dicomDecodesBehindTheWall_data()
    {
        QTest::addColumn<QByteArray>("plant");
        QTest::newRow("allocates without bound") << QByteArray("allocate");
        QTest::newRow("loops") << QByteArray("loop");
    }
    void dicomDecodesBehindTheWall()
    {
        QFETCH(QByteArray, plant);
        setWindow(0, 0, 0);
        const QString path = ktest::environment().root() + QStringLiteral("/walled.dcm");
        QFile::remove(path);
        QVERIFY(QFile::copy(dicomtest::fixture(QStringLiteral("mono12.dcm")), path));
        CLogCapture log({QStringLiteral("Main")});
        // Set around the first load alone. It is removed before the first check because a failing
        // QVERIFY returns at once, and the planted decoder would then stay on for the tests that
        // follow.
        qputenv("KALVORA_DECODER_PLANT", plant);
        const QImage stopped = kalvora::loadImageFile(path);
        qunsetenv("KALVORA_DECODER_PLANT");
        QVERIFY(stopped.isNull());
        QVERIFY2(log.lines().contains(QStringLiteral("[W][Main] The image walled.dcm could not be read: it needs more "
                                                     "memory or time than an image of its size should.")),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        // The same file again, now without the plant: a stopped decode must not spoil the next
        // one. The expected window is 0/0, in line with the type 0 set above.
        const QImage next = kalvora::loadImageFile(path);
        QCOMPARE(next, kalvora::CDicomImage::load(path)->toImage(0, 0));
    }

    // What the toolkit refuses in the helper (a JPEG 2000 stream of 65,535
    // tiles) is logged by the program as the toolkit's own warning.
    void dicomRefusalsInTheHelperAreLogged()
    {
        setWindow(0, 0, 0);
        const QString path = ktest::environment().root() + QStringLiteral("/tiles.dcm");
        QFile::remove(path);
        QVERIFY(QFile::copy(dicomtest::fixture(QStringLiteral("j2k-tiles65535.dcm")), path));
        CLogCapture log({QStringLiteral("DICOMWrapper"), QStringLiteral("Main")});
        QVERIFY(kalvora::loadImageFile(path).isNull());
        const QStringList refused = log.lines().filter(QStringLiteral("[W][DICOMWrapper] Refused to decode %1: ").arg(path));
        // Exactly one line: the refusal must be neither lost on its way from the helper nor logged
        // twice.
        QVERIFY2(refused.size() == 1 && refused.first().contains(QLatin1String("65535 tiles")),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
    }

    void mutatedContents_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("content");
        // The channels run differently, so the files hold varied data for the mutations to hit.
        // The largest values, 63 * 4 = 252, 47 * 5 = 235 and 63 * 3 = 189, all fit a colour byte.
        QImage pattern(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x)
                pattern.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) * 3));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pattern.save(&buffer, "PNG");
        QTest::newRow("jpeg") << "jpg" << rstest::jpeg(64, 48);
        QTest::newRow("png") << "png" << png;
        for (const char* name : {"mono12.dcm", "mono8_jpeg_baseline.dcm", "rgb8_j2k.dcm"}) {
            QFile file(dicomtest::fixture(QLatin1String(name)));
            // A fixture that cannot be opened gives an empty row here, which the test turns into a
            // failure instead of mutating nothing 200 times.
            QTest::newRow(name) << "dcm" << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
    }
    void mutatedContents()
    {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, content);
        QVERIFY(!content.isEmpty());
        // A ceiling of 1 GiB on the peak of the whole process, not on the growth per mutation. The
        // peak is not reset in this test, so what earlier tests used counts as well.
        constexpr qint64 kPeak = qint64(1024) * 1024 * 1024;
        const QString path = ktest::environment().root() + QStringLiteral("/content.") + suffix;
        int shown = 0;
        for (quint32 seed = 0; seed < 200; ++seed) {
            // The seed names the mutation, and its description goes into the failure message, so
            // that a bad case can be found again. A DICOM file opens with a 128-byte preamble and
            // the four letters DICM, 132 bytes in all, which is the number passed for that suffix.
            const ktest::SMutation mutation = ktest::CMutator{seed}.mutate(content, suffix == QLatin1String("dcm") ? 132 : 0);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(mutation.bytes), qint64(mutation.bytes.size()));
            file.close();
            // Shown and refused are both accepted, as a mutation may leave the picture readable.
            // The test fails on the memory bound, or by the program not surviving the decode; the
            // count serves the printed summary.
            if (!kalvora::imagefile::decodeImageFile(path).isNull())
                ++shown;
            QVERIFY2(ktest::peakResident() <= kPeak, qPrintable(mutation.how));
        }
        qInfo().noquote() << QStringLiteral("mutated content: %1 | %2 shown, %3 refused; peak %4 KiB")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()))
                                 .arg(shown)
                                 .arg(200 - shown)
                                 .arg(ktest::peakResident() / 1024);
    }

    void unpack3DPhoto_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("obj");
        QTest::addColumn<QString>("mtl");
        QTest::addColumn<QString>("tex");
        QTest::addColumn<QStringList>("files");
        // Entries lose their own names: each takes the package's base name and keeps its suffix,
        // so mesh.obj in face.3dp becomes face.obj beside it.
        QTest::newRow("model, material, texture")
            << QStringList{"mesh.obj", "mesh.mtl", "skin.jpg"} << "face.obj" << "face.mtl" << "face.jpg"
            << QStringList{"face.jpg", "face.mtl", "face.obj"};
        // The kind is matched without regard to case, but the suffix is written as it stands, so
        // both files are expected side by side. That needs a file system that tells face.OBJ from
        // face.obj.
        QTest::newRow("later of a kind wins, suffix case kept")
            << QStringList{"a.OBJ", "b.obj"} << "face.obj" << "" << "" << QStringList{"face.OBJ", "face.obj"};
        QTest::newRow("textures") << QStringList{"a.png", "b.jpg"} << "" << "" << "face.jpg"
                                  << QStringList{"face.jpg", "face.png"};
        // The folder inside the zip is dropped. README has no suffix, so nothing follows the dot
        // and the file is named "face."; it is unpacked but reported as no model, material or
        // texture.
        QTest::newRow("no dot, in a folder") << QStringList{"dir/README", "dir/m.Bmp"} << "" << ""
                                             << "face.Bmp" << QStringList{"face.", "face.Bmp"};
        // m.obj comes before the climbing entry and stays. t.png comes after it and is not
        // unpacked, though nothing is wrong with it, so the texture path is expected to be empty.
        QTest::newRow("an entry that climbs out ends the walk")
            << QStringList{"m.obj", "../evil.mtl", "t.png"} << "face.obj" << "" << "" << QStringList{"face.obj"};
    }
    // A texture entry is a picture of its kind (the 3D view decodes it);
    // any other entry holds its own name.
    static QByteArray textureBytes(const QString& entry)
    {
        // The suffix is compared in lower case, so m.Bmp gets a real bitmap. README and the model
        // and material entries fall through and hold their names as text.
        const QByteArray suffix = QFileInfo(entry).suffix().toLower().toLatin1();
        if (suffix != "png" && suffix != "jpg" && suffix != "bmp")
            return entry.toUtf8();
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkYellow);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, suffix == "jpg" ? QByteArray("jpeg") : suffix);
        return writer.write(picture) ? bytes : QByteArray();
    }

    void unpack3DPhoto()
    {
        QFETCH(QStringList, entries);
        const QString folder = ktest::environment().root() + QStringLiteral("/3dp/") + QTest::currentDataTag();
        // The folder's listing is compared exactly, so a file left by an earlier run would fail
        // the row.
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QList<QPair<QString, QByteArray>> content;
        for (const QString& entry : entries)
            content.append({entry, textureBytes(entry)});
        const QString package = folder + QStringLiteral("/face.3dp");
        QVERIFY(rstest::makeZip(package, content));

        const S3DPhotoFile result = kalvora::unpack3DPhotoFile(package);
        // An empty name must stay an empty path. Joined to the folder it would never equal the
        // empty string the loader reports for a kind that is absent.
        auto expected = [&](const QString& name) { return name.isEmpty() ? QString() : folder + QLatin1Char('/') + name; };
        QFETCH(QString, obj);
        QFETCH(QString, mtl);
        QFETCH(QString, tex);
        QCOMPARE(result.objFilePath, expected(obj));
        QCOMPARE(result.mtlFilePath, expected(mtl));
        QCOMPARE(result.texFilePath, expected(tex));
        QStringList files = QDir(folder).entryList(QDir::Files);
        files.removeAll(QStringLiteral("face.3dp"));
        // entryList sorts by its own rule. Sorting again by character code puts face.OBJ before
        // face.obj, the order the rows are written in.
        files.sort(Qt::CaseSensitive);
        QTEST(files, "files");
        // "../evil.mtl" seen from the row's folder would land here, one level up, where the
        // listing above does not look.
        QVERIFY(!QFile::exists(ktest::environment().root() + QStringLiteral("/3dp/evil.mtl")));
        // The model holds the last entry of its kind.
        if (!obj.isEmpty()) {
            // An obj entry was filled with its own name, so the bytes read back must be one of the
            // row's entry names. For a.OBJ and b.obj, face.obj holds "b.obj".
            QFile model(result.objFilePath);
            QVERIFY(model.open(QIODevice::ReadOnly));
            QVERIFY(entries.contains(QString::fromUtf8(model.readAll())));
        }
    }

    // 3D photo packages that are small but unpack past a package's bound
    // (honest entries of zeros, a zip64 entry of 10 GiB), or lie about a
    // size: no model, nothing of them beside the package, the reason logged.
    // Each row's peak is printed ("3D photo bomb:").
    void hostilePackagesLeaveNothing_data()
    {
        QTest::addColumn<QStringList>("zip");
        QTest::addColumn<QString>("logged");
        // What the 3D view tells the user.
        QTest::addColumn<QString>("reason");
        // The rows told "too large" reach it in two ways. 600,000,000 bytes are too many for one
        // entry, while 500,000,000 pass that check. Three of those declare 1.5 billion, over the
        // total of 1,073,741,824 that two of them still keep to.
        const QString large = QStringLiteral("The package is too large.");
        QTest::newRow("a model of 600 MB") << QStringList {"m.mtl=100", "m.obj=600000000"}
                                           << "An entry declares 600000000 bytes" << large;
        // 10,737,418,240 is beyond what a 32-bit size field can hold (4,294,967,295), so this row
        // also proves that the zip64 size is the one read.
        QTest::newRow("a zip64 texture of 10 GiB") << QStringList {"m.obj=1000", "t.png=10737418240"}
                                                   << "An entry declares 10737418240 bytes" << large;
        QTest::newRow("three of 500 MB") << QStringList {"m.obj=500000000", "t.png=500000000", "t.jpg=500000000"}
                                         << "The entries declare more than 1073741824 bytes" << large;
        QTest::newRow("an entry inflating past its size") << QStringList {"inflating"}
                                                          << "An entry inflates past its declared size"
                                                          << QStringLiteral("The package is damaged.");
        // One entry above the limit of 64 named in the log line, so the row sits right at the
        // edge.
        QTest::newRow("65 entries") << QStringList {"--many", "65"} << "The zip lists 65 entries, more than 64"
                                    << QStringLiteral("The package holds too many entries.");
    }
    void hostilePackagesLeaveNothing()
    {
        QFETCH(QStringList, zip);
        QFETCH(QString, logged);
        // Below the size that any of the declared-size rows would unpack to, so unpacking a
        // package in memory before refusing it would show. It is the peak of the process as a
        // whole, including what ran before.
        constexpr qint64 kPeak = qint64(300) * 1024 * 1024;
        CLogCapture log({QStringLiteral("Main"), QStringLiteral("CommonModule")});
        const QString folder = ktest::environment().root() + QStringLiteral("/3dbomb/") + QTest::currentDataTag();
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QByteArray bytes = rstest::hostileZip(zip);
        QVERIFY(!bytes.isEmpty());
        const QString package = folder + QStringLiteral("/face.3dp");
        QFile file(package);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        // Closed before unpacking, so that the loader finds the whole package on disk and not a
        // part still held in the buffer.
        file.close();
        QFETCH(QString, reason);
        const S3DPhotoFile result = kalvora::unpack3DPhotoFile(package);
        QVERIFY(result.objFilePath.isEmpty() && result.mtlFilePath.isEmpty() && result.texFilePath.isEmpty());
        QCOMPARE(kalvora::CZipHelper::refusalReason(result.refused), reason);
        QVERIFY2(!log.lines().filter(logged).isEmpty(), qPrintable(log.lines().join(QLatin1Char('\n'))));
        // Hidden files are listed too, so that a temporary file with a leading dot would count as
        // something left behind.
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        qInfo().noquote() << QStringLiteral("3D photo bomb: %1 | package %2 bytes | peak %3 KiB, %4")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()))
                                 .arg(bytes.size())
                                 .arg(ktest::peakResident() / 1024)
                                 .arg(left.join(QLatin1Char(' ')));
        QCOMPARE(left, QStringList {QStringLiteral("face.3dp")});
        QVERIFY2(ktest::peakResident() <= kPeak,
                 qPrintable(QStringLiteral("peak %1 KiB").arg(ktest::peakResident() / 1024)));
    }

    // The 3D view's texture loader decodes the texture itself: one the
    // walker refuses is not handed to it, the model is, and the reason is kept.
    void hostileTexturesAreNotHandedOn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("texture");
        QTest::newRow("a JPEG behind 100,000 comments") << "skin.jpg" << ktest::jpegBehindComments(ktest::smallJpeg(), 100000);
        QTest::newRow("an RSTn before a false frame header")
            << "skin.jpg" << ktest::jpegMarkerBeforeFalseFrame(ktest::smallJpeg(), 0xd0, 60000);
        QTest::newRow("a cut RLE bitmap") << "skin.bmp" << ktest::rleBmpWithoutRows(8000);
        QTest::newRow("text named a picture") << "skin.png" << QByteArray("not a picture");
        QTest::newRow("a JPEG repeating its last scan 1000 times")
            << "skin.jpg" << ktest::jpegRepeatingLastScan(ktest::smallJpeg(true), 1000);
    }

    // A texture the walker passes is handed on as a decoder of ours reads it:
    // a PNG without its text chunks, a JPEG without its many comments; the
    // loader then has the picture's own work only.
    void texturesAreHandedOnWithoutText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("texture");
        // The exact bytes expected in the unpacked texture file. For the flooded rows they are the
        // small picture from before the text or comments were added; the plain PNG must come
        // through unchanged.
        QTest::addColumn<QByteArray>("handed"); // what the loader reads
        const QByteArray png = ktest::smallPng();
        const QByteArray jpeg = ktest::smallJpeg();
        QTest::newRow("a PNG behind 50 zTXt chunks of 8 MB") << "skin.png" << ktest::pngWithTextFlood(png, 50, 8 << 20) << png;
        // 65,536 comments still pass and are stripped, while the row with 100,000 in the test of
        // refused textures does not. Whoever changes the limit has to keep it between the two, or
        // change these rows.
        QTest::newRow("a JPEG behind 65,536 comments") << "skin.jpg" << ktest::jpegBehindComments(jpeg, 65536) << jpeg;
        QTest::newRow("a plain PNG") << "skin.png" << png << png;
    }
    void texturesAreHandedOnWithoutText()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, texture);
        QFETCH(QByteArray, handed);
        const QString folder = ktest::environment().root() + QStringLiteral("/3dtext/") + QTest::currentDataTag();
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString package = folder + QStringLiteral("/face.3dp");
        // One vertex is enough of a model: the test looks at the texture, and the obj entry makes
        // the package an ordinary one.
        QVERIFY(rstest::makeZip(package, {{QStringLiteral("mesh.obj"), QByteArray("v 0 0 0\n")}, {name, texture}}));
        const S3DPhotoFile result = kalvora::unpack3DPhotoFile(package);
        QVERIFY(result.textureRefusal.isEmpty());
        QFile file(result.texFilePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), handed);
    }
    // Qt Test finds the rows by name, in the function of this name ending in _data further up, so
    // the two need not stand together. The texture is refused on its own: the model's path is
    // still reported.
    void hostileTexturesAreNotHandedOn()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, texture);
        CLogCapture log({QStringLiteral("Main")});
        const QString folder = ktest::environment().root() + QStringLiteral("/3dtex/") + QTest::currentDataTag();
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString package = folder + QStringLiteral("/face.3dp");
        QVERIFY(rstest::makeZip(package, {{QStringLiteral("mesh.obj"), QByteArray("v 0 0 0\n")}, {name, texture}}));
        const S3DPhotoFile result = kalvora::unpack3DPhotoFile(package);
        QCOMPARE(result.objFilePath, folder + QStringLiteral("/face.obj"));
        QVERIFY(result.texFilePath.isEmpty());
        QVERIFY(!result.textureRefusal.isEmpty());
        // The reason is wanted in two places: in the result, for whoever shows the model, and in
        // the log.
        QVERIFY2(!log.lines().filter(QStringLiteral("the texture of")).isEmpty(), qPrintable(log.lines().join('\n')));
        QVERIFY2(ktest::peakResident() <= qint64(300) * 1024 * 1024,
                 qPrintable(QStringLiteral("peak %1 KiB").arg(ktest::peakResident() / 1024)));
    }

    void unpackNotAPackage()
    {
        const QString path = ktest::environment().root() + QStringLiteral("/broken.3dp");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a zip archive");
        file.close();
        // Two failures in one loop, a file that is no zip and a path where nothing exists. Both
        // must come back as an empty result, which callers can test by the paths alone.
        for (const QString& candidate : {path, path + QStringLiteral(".missing")}) {
            const S3DPhotoFile result = kalvora::unpack3DPhotoFile(candidate);
            QVERIFY(result.objFilePath.isEmpty() && result.mtlFilePath.isEmpty() && result.texFilePath.isEmpty());
        }
        const QString empty = ktest::environment().root() + QStringLiteral("/empty.3dp");
        // A well-formed zip with no entries is a different case from a broken one: it can be
        // opened, but there is no model in it to report.
        QVERIFY(rstest::makeZip(empty, {}));
        QVERIFY(kalvora::unpack3DPhotoFile(empty).objFilePath.isEmpty());
    }
};

KALVORA_TEST_GUILESS_MAIN(TestRsImageFiles)
#include "test_rs_imagefiles.moc"
