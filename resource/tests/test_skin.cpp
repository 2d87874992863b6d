// The built "natural" skin: its style sheet parses, every picture it names
// (and the splash image) is in its resource file, and its drop-downs open whole.
#include "ctestenvironment.h"
#include "layoutcheck.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QResource>
#include <QtTest>

namespace {

// Points into the build folder, so the skin must be built before the test runs.
QString skinFile(const QString& name)
{
    return ktest::CTestEnvironment::buildDir() + QStringLiteral("/resource/theme/natural/") + name;
}

// A Qt message handler is a plain function without a context argument, so what it collects has to
// be global.
QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
}

} // namespace

// QtTest runs the private slots in turn, initTestCase() first. The style sheet and resources it
// loads serve the other tests, which are not run if it fails.
class TestSkin : public QObject
{
    Q_OBJECT
private:
    QString m_styleSheet;

private slots:
    void initTestCase()
    {
        QFile qss(skinFile(QStringLiteral("skin.qss")));
        QVERIFY2(qss.open(QIODevice::ReadOnly), qPrintable(qss.fileName()));
        m_styleSheet = QString::fromUtf8(qss.readAll());
        QVERIFY(!m_styleSheet.isEmpty());
        // From here on, paths starting with ":/" find the skin's pictures.
        QVERIFY(QResource::registerResource(skinFile(QStringLiteral("skin.rcc"))));
    }

    void styleSheetParses()
    {
        g_warnings.clear();
        QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        QWidget window;
        window.setObjectName(QStringLiteral("CKalvoraMainWindow"));
        auto* button = new QPushButton(QStringLiteral("Main Menu"), &window);
        button->setObjectName(QStringLiteral("btnMainMenu"));
        new QLabel(QStringLiteral("text"), &window);
        window.setStyleSheet(m_styleSheet);
        // Polishing applies the style sheet without showing the window, and grab() paints it, so
        // warnings from both steps are collected.
        window.ensurePolished();
        button->ensurePolished();
        window.grab();
        // The old handler must be back before the check: a failing QVERIFY2 returns at once and
        // would leave the collecting one installed.
        qInstallMessageHandler(previous);
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    }

    void picturesAreInTheResources()
    {
        // Captures the text between "url(" and the next ")". A quoted path would keep its quotes
        // and fail the prefix check below.
        const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
        QStringList named;
        for (auto it = url.globalMatch(m_styleSheet); it.hasNext();)
            named << it.next().captured(1).trimmed();
        named.removeDuplicates();
        // Without a lower bound, a pattern that matched nothing would let the loop pass with no
        // picture checked.
        QVERIFY(named.size() >= 4);
        for (const QString& name : qAsConst(named)) {
            QVERIFY2(name.startsWith(QLatin1String(":/theme/natural/")), qPrintable(name));
            // The image is null both when the file is missing and when it cannot be decoded.
            QVERIFY2(!QImage(name).isNull(), qPrintable(name));
        }
    }

    // A focused box's padding differs from an unfocused one's; its list must
    // still show every row, like the box beside it.
    void dropDownsShowEveryRow()
    {
        QWidget window;
        window.setStyleSheet(m_styleSheet);
        auto* layout = new QHBoxLayout(&window);
        for (const char* name : {"cmbFocused", "cmbUnfocused"}) {
            auto* box = new QComboBox(&window);
            box->setObjectName(QLatin1String(name));
            box->setFixedSize(242, 26);
            box->addItems({QStringLiteral("Class I"), QStringLiteral("Class II"), QStringLiteral("Class III")});
            layout->addWidget(box);
        }
        window.show();
        // Exposure, activation and focus arrive through the event loop, so each is waited for or
        // requested in this order. Without real focus both boxes would have the same padding and
        // the test would prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        auto* focused = window.findChild<QComboBox*>(QStringLiteral("cmbFocused"));
        focused->setFocus();
        QTRY_VERIFY(focused->hasFocus());
        ktest::SLayoutCheckOptions options;
        options.checkContrast = false;
        const QStringList found = ktest::layoutFindings(&window, options);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void splashImage()
    {
        const QImage splash(QStringLiteral(":/images/splash.png"));
        QCOMPARE(splash.size(), QSize(480, 270));
        // The status line is drawn at (90, 186) in #8c9d99: the image is light there.
        QVERIFY(qGray(splash.pixel(100, 180)) > 200);
    }
};

KALVORA_TEST_MAIN(TestSkin)
#include "test_skin.moc"
