// A decoded 12-bit DICOM picture in a tile of a layout: the pixels on screen
// against the decoded picture and DCMTK's own rendering, wheel zoom and
// selection steps, and a drag of the picture.
#include "dicomfixtures.h"
#include "hub/ccommonstore.h"
#include "images/image.h"
#include "images/imagesmodel.h"
#include "imagefile/imagefileloading.h"
#include "layout/layoutmodel.h"
#include "layout/tile.h"
#include "quickharness.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "testcontrollers.h"

#include <QGuiApplication>
#include <QtTest>

namespace {
const QByteArray kLayoutWindow = "import QtQuick 2.9\n"
                                 "import QtQuick.Window 2.2\n"
                                 "import Quickparts 1.0 as Vo\n"
                                 "Window {\n"
                                 "  width: 1200; height: 600; color: 'black'\n"
                                 "  Vo.Layout { layout: _layout }\n"
                                 "}\n";
const int kCenter = 2048;
const int kWidth = 3000;

void wheel(QWindow* window, QPoint at, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &event);
}
} // namespace

class TestCephalogram : public QObject
{
    Q_OBJECT
private:
    kalvora::CSettingData m_settings {nullptr};
    QObject m_owner;
    Layout::LayoutModel* m_model = nullptr;
    quicktest::CPicturesController* m_ceph = nullptr;
    quicktest::CPicturesController* m_dragged = nullptr;
    quicktest::CHarness m_harness;
    QImage m_decoded;

private slots:
    void initTestCase()
    {
        QVERIFY(!dicomtest::fixtureDir().isEmpty());
        // The data library's loader decodes with the window of the shared view settings.
        auto* view = m_settings.getSharingSettingData()->getView();
        view->setWindowingType(1);
        view->setWindowingCenter(kCenter);
        view->setWindowingWidth(kWidth);
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
        m_decoded = kalvora::loadImageFile(dicomtest::fixture(QStringLiteral("mono12_512.dcm")));
        QCOMPARE(m_decoded.size(), QSize(512, 512));

        m_model = new Layout::LayoutModel({new Layout::Tile(0, 1, 0, 0.5f), new Layout::Tile(0, 1, 0.5f, 1)}, &m_owner);
        m_ceph = new quicktest::CPicturesController(false);
        m_dragged = new quicktest::CPicturesController(true);
        m_model->tiles().at(0)->setController(m_ceph);
        m_model->tiles().at(1)->setController(m_dragged);
        QVERIFY(m_harness.load(kLayoutWindow, {{QStringLiteral("_layout"), QVariant::fromValue(m_model)}}));
    }
    void cleanupTestCase() { kalvora::CCommonstore::getInstance().setSettingData(nullptr); }

    void pictureOnScreen()
    {
        Images::Image* image = m_ceph->images()->addImage(m_decoded);
        image->setPosition(QVector2D(40, 30));
        const QString out = ktest::environment().root() + QStringLiteral("/dcmtk.png");
        bool ok = false;
        dicomtest::runTool(QStringLiteral("dcmj2pnm"),
                           {QStringLiteral("+Ww"), QString::number(kCenter), QString::number(kWidth), QStringLiteral("+on"),
                            dicomtest::fixture(QStringLiteral("mono12_512.dcm")), out},
                           &ok);
        QVERIFY(ok);
        const QImage reference(out);
        QCOMPARE(reference.size(), QSize(512, 512));
        const QImage frame = m_harness.frame();
        for (const QPoint& p : {QPoint(100, 50), QPoint(300, 200), QPoint(505, 508), QPoint(10, 400)}) {
            const QColor seen = frame.pixelColor(p + QPoint(40, 30));
            QUICK_COMPARE_COLOR(seen, m_decoded.pixelColor(p), 2);
            QUICK_COMPARE_COLOR(seen, reference.pixelColor(p), 2);
        }
    }

    void ctrlWheelZooms()
    {
        Images::Image* image = m_ceph->images()->selectedImage();
        QVERIFY(image);
        const float before = image->scale();
        wheel(m_harness.window(), QPoint(300, 300), 120, Qt::ControlModifier);
        QVERIFY(qFuzzyCompare(image->scale(), before * 1.01f));
        wheel(m_harness.window(), QPoint(300, 300), -120, Qt::ControlModifier);
        QVERIFY(qFuzzyCompare(image->scale(), before * 1.01f * 0.99f));
        // The picture is scaled about its centre: its centre stays in place.
        image->setScale(2.0f);
        const QImage frame = m_harness.frame();
        QUICK_COMPARE_COLOR(frame.pixelColor(40 + 256, 30 + 256), m_decoded.pixelColor(256, 256), 2);
        QUICK_COMPARE_COLOR(frame.pixelColor(40 + 256 + 60, 30 + 256 + 40), m_decoded.pixelColor(256 + 30, 256 + 20), 3);
        image->setScale(1.0f);
    }

    void wheelStepsTheSelection()
    {
        Images::ImagesModel* images = m_ceph->images();
        Images::Image* first = images->selectedImage();
        QImage small(20, 20, QImage::Format_ARGB32);
        small.fill(Qt::red);
        Images::Image* second = images->addImage(small);
        Images::Image* hidden = images->addImage(small);
        hidden->setVisible(false);
        images->setSelectedImage(second);
        wheel(m_harness.window(), QPoint(300, 300), -120, Qt::NoModifier);
        QCOMPARE(images->selectedImage(), first);
        wheel(m_harness.window(), QPoint(300, 300), 120, Qt::NoModifier);
        QCOMPARE(images->selectedImage(), second);
        wheel(m_harness.window(), QPoint(300, 300), 120, Qt::NoModifier);
        QCOMPARE(images->selectedImage(), first);
        images->remove(hidden);
        images->remove(second);
    }

    // Mirrored first, then turned about the centre.
    void mirroredAndTurned()
    {
        QImage marked(100, 50, QImage::Format_ARGB32);
        marked.fill(Qt::blue);
        for (int y = 5; y < 15; ++y)
            for (int x = 5; x < 15; ++x)
                marked.setPixelColor(x, y, Qt::red);
        Images::ImagesModel* images = m_ceph->images();
        while (images->rowCount() > 0)
            images->remove(images->selectedImage());
        Images::Image* image = images->addImage(marked);
        image->setPosition(QVector2D(200, 200));
        image->setMirroredHorizontally(true);
        image->setRotation(90);
        const QPointF c(50, 25);
        QTransform t;
        t.translate(200 + c.x(), 200 + c.y());
        t.rotate(90);
        t.translate(-c.x(), -c.y());
        t.translate(c.x(), c.y());
        t.scale(-1, 1);
        t.translate(-c.x(), -c.y());
        const QPoint at = t.map(QPointF(10, 10)).toPoint();
        const QImage frame = m_harness.frame();
        QUICK_COMPARE_COLOR(frame.pixelColor(at), QColor(Qt::red), 2);
        // Turned first and mirrored after, the marker would lie elsewhere.
        QTransform other;
        other.translate(200 + c.x(), 200 + c.y());
        other.scale(-1, 1);
        other.rotate(90);
        other.translate(-c.x(), -c.y());
        QUICK_COMPARE_COLOR(frame.pixelColor(other.map(QPointF(10, 10)).toPoint()), QColor(Qt::blue), 2);
        images->remove(image);
    }

    void dragMovesThePicture()
    {
        QImage square(100, 100, QImage::Format_ARGB32);
        square.fill(QColor(0, 200, 0));
        Images::Image* image = m_dragged->images()->addImage(square);
        image->setPosition(QVector2D(20, 20));
        QTest::qWait(50);
        QQuickItem* delegate = nullptr;
        for (QQuickItem* item : m_harness.items(QStringLiteral("delegate"))) {
            if (item->property("picture").value<QObject*>() == image)
                delegate = item;
        }
        QVERIFY(delegate);
        QCOMPARE(delegate->property("autoFit").toBool(), true);
        const QPoint start(600 + 70, 70);
        QTest::mousePress(m_harness.window(), Qt::LeftButton, Qt::NoModifier, start);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(m_harness.window(), start + QPoint(4 * i, 3 * i));
        QTest::mouseRelease(m_harness.window(), Qt::LeftButton, Qt::NoModifier, start + QPoint(40, 30));
        QVERIFY2(image->position().x() > 40 && image->position().y() > 30,
                 qPrintable(QStringLiteral("%1,%2").arg(image->position().x()).arg(image->position().y())));
        QCOMPARE(image->position(), QVector2D(float(delegate->x()), float(delegate->y())));
        QCOMPARE(delegate->property("autoFit").toBool(), false);
        QUICK_COMPARE_COLOR(m_harness.frame().pixelColor(QPoint(600, 0) + image->position().toPoint() + QPoint(50, 50)),
                            QColor(0, 200, 0), 2);
    }
};

KALVORA_TEST_MAIN_IMPL(TestCephalogram, QGuiApplication)
#include "test_cephalogram.moc"
