// The server check pop-up on a real X screen with no compositor: whatever the
// skin, its message text stands out from the frame behind it.
#include "ctestenvironment.h"
#include "servercheck/ckalvoraservercheckdlg.h"

#include <QFile>
#include <QLabel>
#include <QResource>
#include <QScreen>
#include <QtTest>

namespace {

QString naturalSkinFolder()
{
    return ktest::CTestEnvironment::buildDir() + QStringLiteral("/resource/theme/natural");
}

// WCAG relative luminance and contrast ratio.
double luminance(QRgb rgb)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

struct SInk {
    int count = 0;        // pixels of the label that differ from the frame
    double best = 1.0;    // highest contrast of such a pixel with the frame
};

SInk inkOf(const QImage& shot, const QRect& label, QRgb frame)
{
    SInk ink;
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y) | 0xff000000u;
            const double c = contrast(pixel, frame);
            if (c > 1.2) {
                ++ink.count;
                ink.best = qMax(ink.best, c);
            }
        }
    }
    return ink;
}

} // namespace

class TestAppPopupContrast : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The pop-up's icon lives in the shipped skin's resources too; the
        // warning text is what matters here.
        QVERIFY(QFile::exists(naturalSkinFolder() + QStringLiteral("/skin.qss")));
        QVERIFY(QResource::registerResource(naturalSkinFolder() + QStringLiteral("/skin.rcc")));
    }

    void messageContrastsWithFrame_data()
    {
        QTest::addColumn<QString>("styleSheet");
        QFile natural(naturalSkinFolder() + QStringLiteral("/skin.qss"));
        QVERIFY(natural.open(QIODevice::ReadOnly));
        QTest::newRow("no skin") << QString();
        QTest::newRow("natural skin") << QString::fromUtf8(natural.readAll());
        QTest::newRow("broken skin") << QStringLiteral("#CKalvoraServerCheckDlg { background: ; color: {{ ");
        QTest::newRow("transparent pop-up") << QStringLiteral(
            "#CKalvoraServerCheckDlg { background: transparent; border: none; }");
    }
    void messageContrastsWithFrame()
    {
        QFETCH(QString, styleSheet);
        QWidget window;
        window.setStyleSheet(styleSheet);
        window.setGeometry(40, 40, 900, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        CKalvoraServerCheckDlg dlg(&window, 10);
        dlg.showServerStatus(-1);
        QVERIFY(dlg.isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* label = dlg.findChild<QLabel*>(QStringLiteral("lblMsg"));
        QVERIFY(label);
        const QRect labelRect(label->mapTo(&dlg, QPoint(0, 0)), label->size());

        // What the X server shows, read back from the root window.
        QImage shot;
        SInk ink;
        QRgb frame = 0;
        for (int attempt = 0; attempt < 40 && ink.count < 40; ++attempt) {
            QTest::qWait(50);
            const QRect g = dlg.frameGeometry();
            shot = window.screen()->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
            QCOMPARE(shot.size(), dlg.size());
            // Left of the icon: the frame behind the contents.
            frame = shot.pixel(12, dlg.height() / 2) | 0xff000000u;
            ink = inkOf(shot, labelRect, frame);
        }
        QVERIFY2(ink.count >= 40, qPrintable(QStringLiteral("only %1 text pixels against frame %2")
                                                 .arg(ink.count).arg(QColor(frame).name())));
        QVERIFY2(ink.best >= 4.5, qPrintable(QStringLiteral("best text contrast %1 against frame %2")
                                                 .arg(ink.best).arg(QColor(frame).name())));
    }
};

KALVORA_TEST_MAIN(TestAppPopupContrast)
#include "test_popupcontrast.moc"
