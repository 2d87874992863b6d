// Web server install look-up, version comparison and compatibility messages.
#include "ctestenvironment.h"
#include "version/installedcomponents.h"

#include <QFile>
#include <QtTest>

using namespace kalvora;

// Checks three things that belong together: how a version is compared with a required one, which
// text follows from the resulting code, and how the control panel's path is found. The comparison
// yields 0 or a negative code, and the message checks take such codes as their input. Where two
// functions offer the same answer, both are called with the same arguments and must agree. The
// look-up reads a registry file that the test writes first and names in an environment variable,
// so a registry has to be written before the path is asked for.
class TestAppVersion : public QObject
{
    Q_OBJECT
private:
    void writeRegistry(const QByteArray& content)
    {
        const QString path = ktest::environment().root() + QStringLiteral("/registry.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Closed before the variable is set, so that the content is on disk by the time a look-up
        // opens the file.
        file.close();
        qputenv("KALVORA_REGISTRY_FILE", QFile::encodeName(path));
    }

private slots:
    void compareVersions_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("required");
        QTest::addColumn<int>("code");
        // The first differing segment decides. Here the majors are equal and minor 1 is below 2,
        // which gives -100003; micro 9 against 1 no longer matters.
        QTest::newRow("minor older") << false << "5.1.9" << "5.2.1" << -100003;
        QTest::newRow("micro older") << false << "5.2.0" << "5.2.1" << -100004;
        QTest::newRow("major older") << false << "4.9.9" << "5.2.1" << -100002;
        QTest::newRow("equal") << false << "5.2.1" << "5.2.1" << 0;
        QTest::newRow("fourth segment newer") << false << "5.2.1.1" << "5.2.1" << -100005;
        QTest::newRow("major newer") << false << "6.0" << "5.2.1" << -100005;
        // Text that does not begin with a number ranks below major 5, so it gets the same code as
        // an old major version.
        QTest::newRow("empty") << false << "" << "5.2.1" << -100002;
        QTest::newRow("no leading number") << false << "v5.2.1" << "5.2.1" << -100002;
        QTest::newRow("suffix ignored") << false << "5.2.1-beta" << "5.2.1" << 0;
        QTest::newRow("suffix newer") << false << "5.5.0-rc1" << "5.5.0" << 0;
        // A missing segment counts as 0: micro 0 is below 1 here, while against 5.2.0 in the next
        // row it is equal.
        QTest::newRow("fewer segments") << false << "5.2" << "5.2.1" << -100004;
        QTest::newRow("missing zero segment") << false << "5.2" << "5.2.0" << 0;
        QTest::newRow("older in fourth segment") << false << "5.2.1.1" << "5.2.1.2" << 0;
        // Segments compare as numbers; as text, "10" would sort before "9" and the version would
        // look older.
        QTest::newRow("two-digit minor") << false << "5.10.0" << "5.9.0" << -100005;
        QTest::newRow("skip older") << true << "1.0" << "5.2.1" << 0;
        QTest::newRow("skip garbage") << true << "garbage" << "5.2.1" << 0;
    }
    void compareVersions()
    {
        QFETCH(bool, skip);
        QFETCH(QString, version);
        QFETCH(QString, required);
        QFETCH(int, code);
        // The namespace is needed here: inside the class the plain name means this test slot,
        // which hides the function.
        QCOMPARE(kalvora::compareVersions(skip, version, required), code);
        QCOMPARE(kalvora::compareVersion(skip, version, required), code);
    }

    void compatibilityMessage_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("message");
        const QString older = QStringLiteral("Some functions are not available in earlier versions of Hubrix. "
                                             "Please install the latest version of Hubrix.");
        const QString unsupported = QStringLiteral("Hubrix does not support current versions of Kalvora. "
                                                   "Please install the latest version of Hubrix.");
        // The closing sentence is added to the "unsupported" text alone. The minor row also passes
        // true and still expects the plain text.
        QTest::newRow("major closes") << -100002 << true << unsupported + "\nApplication will be closed.";
        QTest::newRow("number closes") << -100000 << true << unsupported + "\nApplication will be closed.";
        QTest::newRow("major stays") << -100002 << false << unsupported;
        QTest::newRow("minor") << -100003 << true << older;
        QTest::newRow("micro") << -100004 << false << older;
        // A newer version, the reserved code and 0 give an empty text even when closing is asked
        // for, so an empty text means there is nothing to show.
        QTest::newRow("newer") << -100005 << true << QString();
        QTest::newRow("reserved") << -100001 << true << QString();
        QTest::newRow("compatible") << 0 << true << QString();
    }
    void compatibilityMessage()
    {
        QFETCH(int, code);
        QFETCH(bool, closes);
        QFETCH(QString, message);
        QCOMPARE(getCompatibilityMessage(code, "Hubrix", "Kalvora", closes), message);
        QCOMPARE(makeServerVersionMessage(code, "Hubrix", "Kalvora", closes), message);
    }

    void controlPanel()
    {
        writeRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\Hubrix\\Quellar]\n"
                      "InstalledDirectory=sz:C:\\Server\n");
        QCOMPARE(getServerControlPanelPath(), QStringLiteral("C:\\Server\\bin\\controlpanel\\Pallworth.exe"));
        QCOMPARE(getServerPanelProgramPath(), getServerControlPanelPath());
        QVERIFY(isWebServerInstalled());

        // Only the 64-bit view counts.
        writeRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Velmora\\Hubrix\\Quellar]\n"
                      "InstalledDirectory=sz:C:\\Server\n");
        // The file has been replaced since the last look-up, so a path remembered from the first
        // registry would fail here.
        QCOMPARE(getServerControlPanelPath(), QString());
        QVERIFY(!isWebServerInstalled());

        // The value exists but is empty. It must count as not installed, rather than give a path
        // that starts at "\bin".
        writeRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\Hubrix\\Quellar]\nInstalledDirectory=sz:\n");
        QCOMPARE(getServerControlPanelPath(), QString());
        QVERIFY(!isWebServerInstalled());
    }
};

KALVORA_TEST_GUILESS_MAIN(TestAppVersion)
#include "test_appversion.moc"
