// The image label: the image stretched over it, marks in label coordinates
// coloured by type.
#include "cimagelabel.h"
#include "ctestenvironment.h"

#include <QImage>
#include <QtTest>

class TestFormularyImageLabel : public QObject
{
    Q_OBJECT

private slots:
    void paintsImageAndMarks()
    {
        // The picture is upright and the label wide: stretching scales by 10 across and 3 down,
        // while a fit in proportion would be only 30 pixels wide.
        QImage picture(10, 20, QImage::Format_RGB32);
        picture.fill(Qt::green);

        CImageLabel label;
        label.resize(100, 60);
        label.setImage(picture);
        label.setMarks({{0, QStringLiteral("S"), 20, 20}, {1, QStringLiteral("N"), 50, 20}, {2, QString(), 80, 20},
                        {-1, QString(), 80, 50}});
        const QImage shown = label.grab().toImage();
        QCOMPARE(shown.pixelColor(95, 2), QColor(Qt::green)); // stretched, not kept in proportion
        // Marks are probed two pixels off their centres, (20, 20) at (22, 20). Type 0 is black, 1
        // blue, and both 2 and -1 red.
        QCOMPARE(shown.pixelColor(22, 20), QColor(Qt::black));
        QCOMPARE(shown.pixelColor(50, 18), QColor(Qt::blue));
        QCOMPARE(shown.pixelColor(78, 20), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(80, 52), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(30, 45), QColor(Qt::green));

        // A null image takes the picture away, yet marks set afterwards are still painted.
        label.setImage(QImage());
        label.clearMarks();
        label.setMarks({{0, QString(), 20, 20}});
        const QImage bare = label.grab().toImage();
        QVERIFY(bare.pixelColor(95, 2) != QColor(Qt::green));
        QCOMPARE(bare.pixelColor(20, 22), QColor(Qt::black));
    }
};

KALVORA_TEST_MAIN(TestFormularyImageLabel)
#include "test_imagelabel.moc"
