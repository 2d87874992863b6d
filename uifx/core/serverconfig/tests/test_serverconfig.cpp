// The server configuration file, its watcher and the input patterns.
#include "cserverconfigwatcher.h"
#include "ctestenvironment.h"
#include "kpserverconfig.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

class TestServerConfig : public QObject
{
    Q_OBJECT

    static QString path() { return kalvora::getServerConfigFilePath(); }

    static void writeFile(const QByteArray& text)
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    static QByteArray readFile()
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init() { QFile::remove(path()); }

    void fileLiesInMachineWideFolder()
    {
        QCOMPARE(path(), ktest::environment().xdgDataDir() + QStringLiteral("/velmora/common/config/KpServerConfig.ini"));
        QVERIFY(QDir(ktest::environment().xdgDataDir() + QStringLiteral("/velmora/common/config")).exists());
        QVERIFY(!QFile::exists(path()));
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<int>("timeout");
        const QByteArray base = "ip_address=10.0.0.5\nsearch_port_number=43111\nserver_port_number=43112\n";
        QTest::newRow("capital section, protocol missing") << QByteArray("[Quellar]\n" + base) << 0 << "10.0.0.5" << 43112 << 1 << 1000;
        QTest::newRow("HTTP") << QByteArray("[quellar]\n" + base + "protocol=HTTP\nsearch_timeout=2500\n") << 0 << "10.0.0.5" << 43112 << 0 << 2500;
        QTest::newRow("https, bad timeout") << QByteArray("[quellar]\n" + base + "protocol=https\nsearch_timeout=abc\n") << 0 << "10.0.0.5" << 43112 << 1 << 1000;
        QTest::newRow("port beyond range") << QByteArray("[quellar]\nip_address=h\nsearch_port_number=1\nserver_port_number=70000\n") << 0 << "h" << 70000 << 1 << 1000;
        QTest::newRow("server port missing") << QByteArray("[quellar]\nip_address=10.0.0.5\nsearch_port_number=1\n") << -1 << "old" << 7 << 0 << 999;
        QTest::newRow("empty address") << QByteArray("[quellar]\nip_address=\nsearch_port_number=1\nserver_port_number=2\n") << -1 << "old" << 7 << 0 << 999;
        QTest::newRow("port not a number") << QByteArray("[quellar]\nip_address=a\nsearch_port_number=x\nserver_port_number=2\n") << -1 << "old" << 7 << 0 << 999;
    }

    void reading()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, result);
        writeFile(text);
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("old");
        conf.nPort = 7;
        conf.nServerSearchTimeout = 999;
        QCOMPARE(kalvora::readWebServerConfig(conf), result);
        QTEST(conf.strIPAddress, "address");
        QTEST(conf.nPort, "port");
        QTEST(conf.nProtocol, "protocol");
        QTEST(conf.nServerSearchTimeout, "timeout");
    }

    void missingFileReadsNothing()
    {
        SServerConf conf;
        QCOMPARE(kalvora::readWebServerConfig(conf), -1);
        int port = 5;
        QCOMPARE(kalvora::readWebAgentPort(port), -1);
        QCOMPARE(port, 5);
    }

    void writingKeepsOtherSections()
    {
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("192.168.0.10");
        conf.nSearchPort = 43111;
        conf.nPort = 43112;
        conf.nProtocol = 2;
        QCOMPARE(kalvora::writeWebServerConfig(conf), 0);
        {
            QSettings s(path(), QSettings::IniFormat);
            QCOMPARE(s.childGroups(), QStringList({"quellar"}));
            QCOMPARE(s.value("quellar/protocol").toString(), QStringLiteral("http"));
            QCOMPARE(s.value("quellar/search_timeout").toInt(), 1000);
        }

        writeFile("[tandrel]\ntcp_port_number=44999\n[fileman]\nroot=/srv/x\n[Quellar]\nip_address=old\nextra=kept\n");
        conf.nProtocol = 1;
        QCOMPARE(kalvora::writeWebServerConfig(conf), 0);
        QSettings s(path(), QSettings::IniFormat);
        QCOMPARE(s.value("fileman/root").toString(), QStringLiteral("/srv/x"));
        QCOMPARE(s.value("Quellar/extra").toString(), QStringLiteral("kept"));
        QCOMPARE(s.value("Quellar/ip_address").toString(), QStringLiteral("192.168.0.10"));
        QCOMPARE(s.value("Quellar/protocol").toString(), QStringLiteral("https"));
        int port = 0;
        QCOMPARE(kalvora::readWebAgentPort(port), 0);
        QCOMPARE(port, 44999);
        SServerConf back;
        QCOMPARE(kalvora::readWebServerConfig(back), 0);
        QCOMPARE(back.nPort, 43112);
        QCOMPARE(back.nProtocol, 1);
    }

    void writingKeepsEveryOtherByte_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray written = "ip_address=192.168.0.10\nextra=kept\nsearch_port_number=43111\n"
                                   "server_port_number=43112\nsearch_timeout=1000\nprotocol=https\n";
        // Everything after the NUL byte used to be dropped, the section with it.
        QTest::newRow("NUL byte") << QByteArray("[fileman]\nroot=/srv/x\n; a\0b\n[Quellar]\nip_address=old\nextra=kept\n", 64)
                                  << QByteArray("[fileman]\nroot=/srv/x\n; a\0b\n[Quellar]\n", 38) + written;
        QTest::newRow("Latin-1 text") << QByteArray("; Caf\xe9\n[fileman]\nroot=/srv/caf\xe9\n[Quellar]\nip_address=old\nextra=kept\n")
                                      << QByteArray("; Caf\xe9\n[fileman]\nroot=/srv/caf\xe9\n[Quellar]\n") + written;
        QTest::newRow("CR LF and no final line end")
            << QByteArray("[fileman]\r\nroot=\xe9\r\n[Quellar]\r\nip_address=old\r\nextra=kept")
            << QByteArray("[fileman]\r\nroot=\xe9\r\n[Quellar]\r\nip_address=192.168.0.10\r\nextra=kept\n"
                          "search_port_number=43111\r\nserver_port_number=43112\r\nsearch_timeout=1000\r\nprotocol=https\r\n");
    }

    void writingKeepsEveryOtherByte()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        writeFile(before);
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("192.168.0.10");
        conf.nSearchPort = 43111;
        conf.nPort = 43112;
        conf.nProtocol = 1;
        QCOMPARE(kalvora::writeWebServerConfig(conf), 0);
        QCOMPARE(readFile(), after);
        SServerConf back;
        QCOMPARE(kalvora::readWebServerConfig(back), 0);
        QCOMPARE(back, conf);
    }

    void webAgentPort()
    {
        QCOMPARE(kalvora::writeWebAgentPort(44110), 0);
        int port = 0;
        QCOMPARE(kalvora::readWebAgentPort(port), 0);
        QCOMPARE(port, 44110);
        QVERIFY(readFile().contains("[tandrel]\ntcp_port_number=44110"));
    }

    void patterns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        const QList<std::tuple<const char*, const char*, bool>> rows = {
            {"ipv4", "192.168.0.1", true}, {"ipv4", "255.255.255.255", true}, {"ipv4", "01.02.03.004", true},
            {"ipv4", "256.1.1.1", false}, {"ipv4", "1.2.3", false}, {"ipv4", "1.2.3.4.5", false}, {"ipv4", "1.2.3.1000", false},
            {"port3", "0", true}, {"port3", "443", true}, {"port3", "65535", true}, {"port3", "65536", false}, {"port3", "70000", false},
            {"port2", "49151", true}, {"port2", "49152", false},
            {"port1", "1023", true}, {"port1", "1024", false},
            {"port0", "12345", true}, {"port0", "1234", false},
                        {"url", "www.clinic-one.com", true}, {"url", "https://clinic.co.kr/booking/new", true},
            {"url", "WWW.CLINIC.COM", false},
        };
        for (const auto& [kind, text, accepted] : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind, text))) << QString(kind) << QString(text) << accepted;
    }

    void patterns()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QRegExp re = kind == QLatin1String("ipv4") ? kalvora::makeIPv4RegExp()
                   : kind == QLatin1String("url") ? kalvora::makeUrlRegExp()
                                                  : kalvora::makePortRegExp(kind.mid(4).toUInt());
        QCOMPARE(re.exactMatch(text), accepted);
    }

    void unknownPortKindHasEmptyPattern() { QVERIFY(kalvora::makePortRegExp(9).pattern().isEmpty()); }

    void watcherSignalsAddressChangesOnly()
    {
        writeFile("[quellar]\nip_address=192.168.0.10\nsearch_port_number=1\nserver_port_number=43112\nprotocol=http\n");
        CServerConfigWatcher watcher;
        QSignalSpy spy(&watcher, &CServerConfigWatcher::SignalServerConfigChanged);
        watcher.StartWatch();

        writeFile("[quellar]\nip_address=192.168.0.10\nsearch_port_number=1\nserver_port_number=43112\nprotocol=http\nsearch_timeout=4000\n");
        QTRY_COMPARE_WITH_TIMEOUT(watcher.storedConfig().nServerSearchTimeout, 4000, 5000);
        QCOMPARE(spy.count(), 0);

        writeFile("[quellar]\nip_address=192.168.0.11\nsearch_port_number=1\nserver_port_number=43112\nprotocol=http\n");
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
        const auto oldConf = spy.at(0).at(0).value<SServerConf>();
        const auto newConf = spy.at(0).at(1).value<SServerConf>();
        QCOMPARE(oldConf.strIPAddress, QStringLiteral("192.168.0.10"));
        QCOMPARE(oldConf.nServerSearchTimeout, 4000);
        QCOMPARE(newConf.strIPAddress, QStringLiteral("192.168.0.11"));

        // Deleted: no signal; written anew with another port: a signal.
        QFile::remove(path());
        QTest::qWait(300);
        QCOMPARE(spy.count(), 1);
        writeFile("[quellar]\nip_address=192.168.0.11\nsearch_port_number=1\nserver_port_number=50000\nprotocol=http\n");
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 5000);
        QCOMPARE(spy.at(1).at(1).value<SServerConf>().nPort, 50000);

        // Saved while stopped and re-armed: no signal.
        watcher.StopWatch();
        writeFile("[quellar]\nip_address=10.1.1.1\nsearch_port_number=1\nserver_port_number=50000\nprotocol=http\n");
        watcher.StartWatch();
        QTest::qWait(300);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(watcher.storedConfig().strIPAddress, QStringLiteral("10.1.1.1"));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestServerConfig)
#include "test_serverconfig.moc"
