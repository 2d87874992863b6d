// The splash screen's status line (where and in which colour it is drawn) and
// the label whose button shows only under the mouse.
#include "ctestenvironment.h"

#include "splash/csplashscreen.h"
#include "widget/clabelwithbutton.h"

#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Matched on rgb() in hasTextColour, so alpha plays no part in the comparison.
const QColor kTextColor(QStringLiteral("#8c9d99"));
const QColor kBackground(Qt::black);

// The bounding box of the pixels that differ from the background.
QRect inkBox(const QImage& image)
{
    // Starts null, and uniting a null rectangle with a pixel gives that pixel, so an image without
    // ink returns an empty box. Edges are inclusive: ink at (90, 180) and (95, 186) gives left 90,
    // top 180, right 95, bottom 186.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != kBackground)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// One exact pixel is enough: antialiased glyph edges are blends with the background, and just the
// fully covered pixels keep the pure colour.
bool hasTextColour(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).rgb() == kTextColor.rgb())
                return true;
        }
    }
    return false;
}

// The using-declaration makes drawContents public, so a test can paint the message with a painter
// of its own.
class CSplashProbe : public CSplashScreen
{
public:
    using CSplashScreen::CSplashScreen;
    using CSplashScreen::drawContents;
};

} // namespace

class TestSplashLabel : public QObject
{
    Q_OBJECT

    QString m_imagePath;

private slots:
    void initTestCase()
    {
        // All black, so whatever inkBox finds in a grab was drawn over the picture. The size is
        // the one the splash is expected to take.
        QImage image(600, 300, QImage::Format_RGB32);
        image.fill(kBackground);
        m_imagePath = ktest::environment().root() + QStringLiteral("/splash.png");
        QVERIFY(image.save(m_imagePath));
    }

    void messageDrawnAtBaseline_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("minimumRight");
        // An empty message skips setMessage, so this row measures the text the splash starts with.
        QTest::newRow("initial") << QString() << 150;
        QTest::newRow("short") << "Loading plugins..." << 150;
        // Four repeats are wider than the picture; ink up to x = 590 of 600 shows the line is
        // neither wrapped nor shortened early.
        QTest::newRow("long runs on") << QString(QStringLiteral("Loading analysis definitions ").repeated(4)) << 590;
    }
    void messageDrawnAtBaseline()
    {
        QFETCH(QString, message);
        QFETCH(int, minimumRight);
        CSplashScreen splash(m_imagePath);
        QCOMPARE(splash.getMessage(), QStringLiteral("Initialize module..."));
        splash.show();
        if (!message.isEmpty())
            splash.setMessage(message);
        QCOMPARE(splash.size(), QSize(600, 300));
        // The limits below are image pixels, so they hold at a device pixel ratio of 1.
        const QImage shot = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect box = inkBox(shot);
        QVERIFY(!box.isEmpty());
        // From x = 90 on, glyphs above the baseline at y = 186 (descenders
        // reach a few pixels below), one line only.
        QVERIFY2(box.left() >= 90 && box.left() <= 93, qPrintable(QString::number(box.left())));
        QVERIFY2(box.bottom() <= 190 && box.bottom() >= 183, qPrintable(QString::number(box.bottom())));
        QVERIFY2(box.top() >= 186 - 14, qPrintable(QString::number(box.top())));
        QVERIFY2(box.right() >= minimumRight, qPrintable(QString::number(box.right())));
        QVERIFY(hasTextColour(shot));
    }

    void missingImageStillDrawsMessage()
    {
        CSplashProbe splash(ktest::environment().root() + QStringLiteral("/missing.png"));
        QVERIFY(splash.pixmap().isNull());
        splash.show();
        splash.setMessage(QStringLiteral("Loading fonts..."));
        QVERIFY(splash.isVisible());
        QCOMPARE(splash.getMessage(), QStringLiteral("Loading fonts..."));
        // A null pixmap gives the splash no size to grab, so the contents go onto a separate
        // canvas, held to the same left, top and bottom limits.
        QImage canvas(400, 250, QImage::Format_RGB32);
        canvas.fill(kBackground);
        {
            QPainter painter(&canvas);
            splash.drawContents(&painter);
        }
        const QRect box = inkBox(canvas);
        QVERIFY(box.left() >= 90 && box.bottom() <= 190 && box.top() >= 172);
        QVERIFY(hasTextColour(canvas));
    }

    // A new status line is painted without running the event loop: nothing
    // waiting (a click's handler, a reply, a timer) runs inside a start-up step.
    void messageRunsNothingWaiting()
    {
        CSplashScreen splash(m_imagePath);
        splash.show();
        // Waiting here processes events, so it has to come before the queued call, which it would
        // otherwise run too early.
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        bool ran = false;
        // With the splash as context, a call still pending is dropped with it if a check returns
        // early, before it could write to the dead local.
        QMetaObject::invokeMethod(&splash, [&ran] { ran = true; }, Qt::QueuedConnection);
        splash.setMessage(QStringLiteral("Initializing font..."));
        QVERIFY(!ran);
        QCOMPARE(splash.getMessage(), QStringLiteral("Initializing font..."));
        // Proves the call really was waiting; without this the check that it had not run would
        // mean nothing.
        QTRY_VERIFY(ran);
    }

    void labelButtonFollowsMouse()
    {
        CLabelWithButton label;
        label.resize(200, 120);
        label.show();
        QPushButton* button = label.findChild<QPushButton*>(QStringLiteral("btnCommand"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("PushButton"));
        QCOMPARE(label.objectName(), QStringLiteral("CLabelWithButton"));
        QVERIFY(label.testAttribute(Qt::WA_Hover));
        // The label is already shown, so the button is invisible because it is hidden itself, not
        // because its parent is.
        QVERIFY(!button->isVisible());
        QCOMPARE(label.data(), QString());

        // sendEvent delivers before it returns, so the result can be checked at once and the real
        // mouse position does not matter.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&label, &enter);
        QVERIFY(button->isVisible());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
        QVERIFY(!button->isVisible());
        QApplication::sendEvent(&label, &enter);
        QVERIFY(button->isVisible());
        // Centred: the button's middle is at the label's middle across.
        QVERIFY(qAbs(button->geometry().center().x() - label.width() / 2) <= 2);

        // Attached before the text changes, so the count of 1 also shows that setButtonText emits
        // nothing.
        QSignalSpy spy(&label, &CLabelWithButton::signalButtonClicked);
        label.setButtonText(QStringLiteral("Open"));
        QCOMPARE(button->text(), QStringLiteral("Open"));
        button->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);

        label.setData(QStringLiteral("/data/logo.png"));
        QCOMPARE(label.data(), QStringLiteral("/data/logo.png"));
    }
};

KALVORA_TEST_MAIN(TestSplashLabel)
#include "test_splashlabel.moc"
