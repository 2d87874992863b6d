// Loading, saving and copying image files.
#include "ctestenvironment.h"
#include "imagefiles.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

// Writes small pictures into the test environment's root folder, reads them back through the
// kalvora image functions and checks what a clipboard copy leaves behind. Both tests build their
// paths with file(), so they share one folder and keep their file names apart. In saveAndLoad()
// the later files are copies of a.png, so the first save has to succeed before the rest means
// anything.
class TestImageFiles : public QObject
{
    Q_OBJECT

    QString file(const QString& name) const { return ktest::environment().root() + QLatin1Char('/') + name; }

private slots:
    void saveAndLoad()
    {
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(kalvora::saveImage(image, file(QStringLiteral("a.png"))));
        // Failure is reported through the return value: neither a missing parent folder nor a
        // suffix without an image writer may count as saved.
        QVERIFY(!kalvora::saveImage(image, file(QStringLiteral("no/such/folder/a.png"))));
        QVERIFY(!kalvora::saveImage(image, file(QStringLiteral("a.unknownformat"))));
        const QImage loaded = kalvora::loadImageFile(file(QStringLiteral("a.png")));
        QCOMPARE(loaded.size(), QSize(8, 4));
        // PNG is lossless, so the colour can be compared exactly.
        QCOMPARE(loaded.pixelColor(0, 0), QColor(Qt::red));

        // The format comes from the content: ".dcm.png" is a picture.
        QVERIFY(QFile::copy(file(QStringLiteral("a.png")), file(QStringLiteral("b.dcm.png"))));
        QVERIFY(!kalvora::loadImageFile(file(QStringLiteral("b.dcm.png"))).isNull());
        // These are PNG bytes under a JPEG suffix; a loader that chose its decoder by suffix alone
        // would return a null image.
        QVERIFY(QFile::copy(file(QStringLiteral("a.png")), file(QStringLiteral("c.jpg"))));
        QVERIFY(!kalvora::loadImageFile(file(QStringLiteral("c.jpg"))).isNull());
        // A DICOM suffix in any case is not read as a picture.
        QVERIFY(QFile::copy(file(QStringLiteral("a.png")), file(QStringLiteral("d.DCM"))));
        QVERIFY(kalvora::loadImageFile(file(QStringLiteral("d.DCM"))).isNull());
        QVERIFY(kalvora::loadImageFile(file(QStringLiteral("absent.png"))).isNull());
    }

    void clipboard()
    {
        QImage image(3, 3, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(kalvora::saveImage(image, file(QStringLiteral("clip.png"))));
        // The text is a marker: copying an absent file must leave the clipboard as it was.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        kalvora::copyImageFileToClipboard(file(QStringLiteral("absent.png")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        kalvora::copyImageFileToClipboard(file(QStringLiteral("clip.png")));
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasImage());
        // The copy carries the file's URL beside the pixels, so a paste target can take either.
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(file(QStringLiteral("clip.png")))});
    }
};

KALVORA_TEST_MAIN(TestImageFiles)
#include "test_imagefiles.moc"
