// Size and pixel spacing of DICOM image files.
#include "ctestenvironment.h"
#include "dicom/dicomimagefile.h"
#include "dicomfixtures.h"
#include "imagefile/imagefileloading.h"

#include <QtTest>

class TestDicomImageFile : public QObject
{
    Q_OBJECT
private slots:
    void sizeAndSpacing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("uncompressed") << "mono12.dcm";
        QTest::newRow("jpeg lossless") << "mono12_jpeg_lossless.dcm";
        QTest::newRow("jpeg 2000") << "mono12_j2k.dcm";
    }

    void sizeAndSpacing()
    {
        QFETCH(QString, name);
        QVERIFY(!dicomtest::fixtureDir().isEmpty());
        QSizeF size;
        QVERIFY(kalvora::getDicomImageSize(dicomtest::fixture(name), &size));
        QCOMPARE(size, QSizeF(64, 48));
        QVERIFY(kalvora::isDicomImageFile(dicomtest::fixture(name)));
        QSizeF spacing;
        QVERIFY(kalvora::readPixelSpacing(dicomtest::fixture(name), &spacing));
        // Width is the column spacing (second value), height the row spacing (first).
        QCOMPARE(spacing, QSizeF(0.2, 0.1));
    }

    // The toolkit's decode for the size and spacing runs in the helper,
    // behind the wall: a planted decoder there that loops is stopped, the
    // values are left alone, and the next read has them.
    void readBehindTheWall()
    {
        const QString path = dicomtest::fixture(QStringLiteral("mono12.dcm"));
        qputenv("KALVORA_DECODER_PLANT", "loop");
        QSizeF size(7, 7);
        const bool read = kalvora::getDicomImageSize(path, &size);
        qunsetenv("KALVORA_DECODER_PLANT");
        QVERIFY(!read);
        QCOMPARE(size, QSizeF(7, 7));
        QVERIFY(kalvora::getDicomImageSize(path, &size));
        QCOMPARE(size, QSizeF(64, 48));
    }

    // A viewed DICOM file's size and spacing come with its picture from one
    // helper run: read again without a helper while the file is unchanged
    // (a planted decoder that loops would stop any), asked again once it changed.
    void spacingComesWithThePicture()
    {
        const QString path = ktest::environment().root() + QStringLiteral("/viewed.dcm");
        QFile::remove(path);
        QVERIFY(QFile::copy(dicomtest::fixture(QStringLiteral("mono12.dcm")), path));
        QCOMPARE(kalvora::loadImageFile(path).size(), QSize(64, 48));
        QSizeF spacing;
        QSizeF size;
        {
            qputenv("KALVORA_DECODER_PLANT", "loop");
            const bool read = kalvora::readPixelSpacing(path, &spacing) && kalvora::getDicomImageSize(path, &size);
            qunsetenv("KALVORA_DECODER_PLANT");
            QVERIFY(read);
        }
        QCOMPARE(spacing, QSizeF(0.2, 0.1));
        QCOMPARE(size, QSizeF(64, 48));
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write(QByteArray(4, '\0')) == 4);
        file.close();
        qputenv("KALVORA_DECODER_PLANT", "loop");
        QSizeF changed(7, 7);
        const bool read = kalvora::readPixelSpacing(path, &changed);
        qunsetenv("KALVORA_DECODER_PLANT");
        QVERIFY(!read);
        QCOMPARE(changed, QSizeF(7, 7));
    }

    void notDicomLeavesValuesAlone()
    {
        const QString text = ktest::environment().root() + QStringLiteral("/plain.txt");
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not an image");
        f.close();
        for (const QString& path : {text, QStringLiteral("/nonexistent.dcm"), dicomtest::fixture("nopixel.dcm")}) {
            QVERIFY(!kalvora::isDicomImageFile(path));
            QSizeF size(7, 7);
            QVERIFY(!kalvora::getDicomImageSize(path, &size));
            QCOMPARE(size, QSizeF(7, 7));
            QSizeF spacing(3, 3);
            QVERIFY(!kalvora::readPixelSpacing(path, &spacing));
            QCOMPARE(spacing, QSizeF(3, 3));
        }
    }
};

KALVORA_TEST_GUILESS_MAIN(TestDicomImageFile)
#include "test_dicomimagefile.moc"
