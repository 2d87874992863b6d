// Registry values read from the ini-backed registry layer, with the log lines
// of every failure.
#include "cregistryreader.h"
#include "ctestenvironment.h"
#include "logcapture.h"

#include <QFile>
#include <QtTest>

using namespace kalvora;

class TestRegistry : public QObject
{
    Q_OBJECT

    QString m_file;

    void writeRegistry(const QByteArray& text)
    {
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private slots:
    void initTestCase()
    {
        m_file = ktest::environment().root() + QStringLiteral("/registry.ini");
        qputenv("KALVORA_REGISTRY_FILE", QFile::encodeName(m_file));
        writeRegistry(
            "; installed programs\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Velmora\\Mossgate\\Tandrel]\n"
            "InstalledDirectory=sz:/opt/velmora/tandrel\n"
            "ProcessName=Tandrel\n"
            "Expand=expand_sz:%ProgramFiles%\\Velmora\n"
            "Count=dword:4294967295\n"
            "Port=dword:0xac49\n"
            "Blob=binary:01,02,03\n"
            "Big=dword_be:5\n"
            "Multi=multi_sz:61,00,00,00,00,00\n"
            "None=none:\n"
            "Link=link:00\n"
            "Wide=qword:1\n"
            "Eight=type8:00\n"
            "Broken=dword:notanumber\n"
            "Short=type4:01,02\n"
            "Embedded=type1:41,00,00,00,42,00\n"
            "Unicode=sz:Größe ✓\n"
            "@=default text\n"
            "[HKLM\\SOFTWARE\\WOW6432Node\\Velmora\\Hubrix\\Quellar]\n"
            "InstalledDirectory=/opt/velmora/quellar32\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Velmora\\Hubrix\\Quellar]\n"
            "InstalledDirectory=/opt/velmora/quellar\n"
            "[HKEY_CURRENT_USER\\Software\\Velmora\\Nimbrel Toolkit\\Ortho]\n"
            "ServerPort=44105\n");
    }

    void values_data()
    {
        QTest::addColumn<int>("root");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("view32");
        QTest::addColumn<QString>("expected");
        const QString agent = QStringLiteral("Software\\Velmora\\Mossgate\\Tandrel");
        const QString server = QStringLiteral("SOFTWARE\\Velmora\\Hubrix\\Quellar");
        const int hklm = int(HKEY_LOCAL_MACHINE_ROOT);
        QTest::newRow("string") << hklm << agent << "InstalledDirectory" << false << "/opt/velmora/tandrel";
        QTest::newRow("untyped string") << hklm << agent << "ProcessName" << false << "Tandrel";
        QTest::newRow("names ignore case") << hklm << agent.toUpper() << "processname" << false << "Tandrel";
        QTest::newRow("expand not expanded") << hklm << agent << "Expand" << false << "%ProgramFiles%\\Velmora";
        QTest::newRow("dword unsigned") << hklm << agent << "Count" << false << "4294967295";
        QTest::newRow("dword hex") << hklm << agent << "Port" << false << "44105";
        QTest::newRow("stops at zero") << hklm << agent << "Embedded" << false << "A";
        QTest::newRow("unicode") << hklm << agent << "Unicode" << false << QStringLiteral("Größe ✓");
        QTest::newRow("default value") << hklm << agent << "" << false << "default text";
        QTest::newRow("64-bit view") << hklm << server << "InstalledDirectory" << false << "/opt/velmora/quellar";
        QTest::newRow("32-bit view") << hklm << server << "InstalledDirectory" << true << "/opt/velmora/quellar32";
        QTest::newRow("current user") << int(HKEY_CURRENT_USER_ROOT)
                                      << "Software\\Velmora\\Nimbrel Toolkit\\Ortho" << "ServerPort" << false << "44105";
    }
    void values()
    {
        QFETCH(int, root);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(bool, view32);
        QFETCH(QString, expected);
        CLogCapture log({QStringLiteral("common")});
        QCOMPARE(ReadRegistryKey(static_cast<HKEY>(root), key, name, view32), expected);
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join(QLatin1Char('\n'))));
    }

    void failures_data()
    {
        QTest::addColumn<int>("root");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        const QString agent = QStringLiteral("Software\\Velmora\\Mossgate\\Tandrel");
        const int hklm = int(HKEY_LOCAL_MACHINE_ROOT);
        QTest::newRow("missing key") << hklm << "Software\\Nobody" << "X"
                                     << "[W][common] ReadRegistryKey: Failed to open registry key (ret=2). [Software\\Nobody]";
        QTest::newRow("key of another root") << int(HKEY_CURRENT_USER_ROOT) << agent << "ProcessName"
                                             << "[W][common] ReadRegistryKey: Failed to open registry key (ret=2). [" + agent + "]";
        QTest::newRow("no 32-bit copy") << hklm << agent << "ProcessName"
                                        << "[W][common] ReadRegistryKey: Failed to open registry key (ret=2). [" + agent + "]";
        QTest::newRow("missing value") << hklm << agent << "Absent"
                                       << "[W][common] ReadRegistryKey: Failed to query value (ret=2). [" + agent + ", Absent]";
        QTest::newRow("damaged value") << hklm << agent << "Broken"
                                       << "[W][common] ReadRegistryKey: Failed to query value (ret=13). [" + agent + ", Broken]";
        QTest::newRow("short number") << hklm << agent << "Short"
                                      << "[W][common] ReadRegistryKey: Failed to query value (ret=13). [" + agent + ", Short]";
        QTest::newRow("binary") << hklm << agent << "Blob"
                                << "[W][common] ReadRegistryKey: Unsupported data type (3). [" + agent + ", Blob]";
        QTest::newRow("big endian") << hklm << agent << "Big"
                                    << "[W][common] ReadRegistryKey: Unsupported data type (5). [" + agent + ", Big]";
        QTest::newRow("multi string") << hklm << agent << "Multi"
                                      << "[W][common] ReadRegistryKey: Unsupported data type (7). [" + agent + ", Multi]";
        QTest::newRow("none") << hklm << agent << "None"
                              << "[W][common] ReadRegistryKey: Unsupported data type (0). [" + agent + ", None]";
        QTest::newRow("link") << hklm << agent << "Link"
                              << "[W][common] ReadRegistryKey: Unkown data type (6). [" + agent + ", Link]";
        QTest::newRow("type 8") << hklm << agent << "Eight"
                                << "[W][common] ReadRegistryKey: Unkown data type (8). [" + agent + ", Eight]";
        QTest::newRow("64-bit number") << hklm << agent << "Wide"
                                       << "[W][common] ReadRegistryKey: Unkown data type (11). [" + agent + ", Wide]";
    }
    void failures()
    {
        QFETCH(int, root);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, line);
        CLogCapture log({QStringLiteral("common")});
        const bool view32 = QByteArray(QTest::currentDataTag()) == "no 32-bit copy";
        QCOMPARE(ReadRegistryKey(static_cast<HKEY>(root), key, name, view32), QString());
        QCOMPARE(log.lines(), QStringList{line});
    }

    void missingFile()
    {
        qputenv("KALVORA_REGISTRY_FILE", QFile::encodeName(m_file + QStringLiteral(".absent")));
        CLogCapture log({QStringLiteral("common")});
        QCOMPARE(ReadRegistryKey(HKEY_LOCAL_MACHINE_ROOT, QStringLiteral("Software\\Velmora"), QStringLiteral("X"), false),
                 QString());
        QCOMPARE(log.lines(),
                 QStringList{QStringLiteral("[W][common] ReadRegistryKey: Failed to open registry key (ret=2). [Software\\Velmora]")});
        qputenv("KALVORA_REGISTRY_FILE", QFile::encodeName(m_file));
    }

    void defaultLocationFollowsXdg()
    {
        const QByteArray saved = qgetenv("KALVORA_REGISTRY_FILE");
        qunsetenv("KALVORA_REGISTRY_FILE");
        // Machine-wide configuration (XDG_CONFIG_DIRS) when the user has none.
        const QString machine = ktest::environment().xdgConfigDir() + QStringLiteral("/Velmora/registry.ini");
        QVERIFY(QDir().mkpath(QFileInfo(machine).absolutePath()));
        QVERIFY(QFile::copy(m_file, machine));
        QCOMPARE(CRegistryStore::filePath(), machine);
        QCOMPARE(ReadRegistryKey(HKEY_LOCAL_MACHINE_ROOT, QStringLiteral("Software\\Velmora\\Mossgate\\Tandrel"),
                                 QStringLiteral("ProcessName"), false),
                 QStringLiteral("Tandrel"));
        const QString user = ktest::environment().xdgConfigHome() + QStringLiteral("/Velmora/registry.ini");
        QVERIFY(QDir().mkpath(QFileInfo(user).absolutePath()));
        QVERIFY(QFile::copy(m_file, user));
        QCOMPARE(CRegistryStore::filePath(), user);
        qputenv("KALVORA_REGISTRY_FILE", saved);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestRegistry)
#include "test_registry.moc"
