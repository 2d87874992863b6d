// The DICOM network client: echo and store against storescp, option checks
// before any traffic, failures with their reasons, status rules, the toolkit's
// log switches and the resolution rule; the command-line driver.
#include "dicomfixtures.h"
#include "kpdicomwrapper.h"
#include "logcapture.h"
#include "network/kpdicomscu.h"

#include "cdicomrawpeer.h"
#include "cdicomstatuspeer.h"

#include <dcmtk/dcmdata/dcuid.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The log components handed to each CLogCapture; the failure texts the tests compare are looked up
// among their lines.
const QStringList kComponents{QStringLiteral("DICOMWrapper"), QStringLiteral("DICOMWrapperDetail")};

// Listening without a port number lets the system pick a free one. The probe closes when the
// function returns, so nothing listens there any more: storescp can bind the port, and the "closed
// port" row can count on a refused connection.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// storescp on a free loopback port, with its debug output kept.
class CStoreSCP
{
public:
    // A constructor cannot fail a test, so the outcome is kept in m_started and each test checks
    // started() before it uses the port. Extra options go in front of the port, which storescp
    // expects as its last argument. The debug option -d produces the association text that the
    // tests search.
    explicit CStoreSCP(const QStringList& extra = {})
    {
        m_port = freePort();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("storescp"),
                        QStringList{QStringLiteral("-d"), QStringLiteral("--aetitle"), QStringLiteral("STORESCP"),
                                    QStringLiteral("-od"), m_folder.path()}
                            << extra << QString::number(m_port));
        m_started = m_process.waitForStarted(10000) && waitListening();
    }
    // storescp runs until it is ended. Waiting for it here, before the members are destroyed,
    // makes sure it no longer uses the temporary folder when that is removed.
    ~CStoreSCP()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool started() const { return m_started; }
    quint16 port() const { return m_port; }
    QString folder() const { return m_folder.path(); }
    // readAll() empties the process buffer, so the text is collected in m_output. A second call
    // returns everything since the start, not just what came after the first.
    QString output()
    {
        // Give storescp a moment to write what it logged about the last association.
        QTest::qWait(200);
        m_output += QString::fromLocal8Bit(m_process.readAll());
        return m_output;
    }
    // Lists the files directly in the output folder, in no particular order; tests check the count
    // before they take the first.
    QStringList receivedFiles() const
    {
        QStringList files;
        QDirIterator it(m_folder.path(), QDir::Files);
        while (it.hasNext())
            files << it.next();
        return files;
    }

private:
    // Connects until storescp accepts. With at most 100 ms per attempt and a pause of 50 ms, 100
    // attempts give it about 15 s.
    bool waitListening()
    {
        for (int i = 0; i < 100; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(100)) {
                socket.abort();
                // The probe shows up as a dropped association; keep its lines apart.
                QTest::qWait(100);
                // Without this, the probe's own connection would stay in the output, and the tests
                // that require no "Association Received" line would fail although the client sent
                // nothing.
                m_process.readAll();
                return true;
            }
            QTest::qWait(50);
        }
        return false;
    }

    // The folder is declared before the process and so destroyed after it. Its contents go with
    // it, so received files have to be dumped while the object is alive.
    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_output;
    quint16 m_port = 0;
    bool m_started = false;
};

// The title must be the one the peer goes by: STORESCP for storescp as started above, while the
// scripted peers are called as STATUSPEER or RAWPEER.
SPeerOption peerAt(quint16 port, const char* title = "STORESCP")
{
    SPeerOption peer;
    peer.strPeerAETitle = title;
    peer.strPeerHostName = "127.0.0.1";
    peer.nPeerPort = port;
    return peer;
}

// Both time-outs get the same number of seconds. The default PDU of 16384 lies inside the accepted
// range of 4096 to 131072 that optionRefusals checks.
SNetworkOption network(Uint32 timeout = 5, Uint32 maxPDU = 16384)
{
    SNetworkOption option;
    option.nMaxPDU = maxPDU;
    option.nDIMSETimeout = timeout;
    option.nACSETimeout = timeout;
    return option;
}

// A file that cannot be opened gives an empty array, which differs from the hash of any content,
// even of an empty file.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QString dump(const QString& path)
{
    return QString::fromLocal8Bit(dicomtest::runTool(QStringLiteral("dcmdump"), {path}));
}

// Returns the first captured line that contains the text, cut so that it begins there. This drops
// the log prefix and lets tests compare whole messages exactly. An empty string means the text was
// not logged, which some tests require.
QString failureLine(const CLogCapture& log, const QString& start)
{
    for (const QString& line : log.lines()) {
        const int at = line.indexOf(start);
        if (at >= 0)
            return line.mid(at);
    }
    return QString();
}

// Collects progress calls. The callback is a plain function pointer with a context, so record() is
// static and gets its object back from the context, which must be an SProgress that outlives the
// store call.
struct SProgress
{
    QList<int> percents;
    static void record(int percent, void* context) { static_cast<SProgress*>(context)->percents << percent; }
};

} // namespace

// The slots run in the order of their declaration, and all share one process. State that outlives
// a client, such as the toolkit log, has to be put back by the slot that changes it.
class TestDicomNetwork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void echo_data();
    void echo();
    void optionRefusals_data();
    void optionRefusals();
    void proposalLists();
    void store();
    void storeCompressed();
    void storeWithoutInstanceUID();
    void failures_data();
    void failures();
    void retryWithinDimseTimeout();
    void warningStatus();
    void refusedStatusTold_data();
    void refusedStatusTold();
    void echoStatus_data();
    void echoStatus();
    void wrongAnswers_data();
    void wrongAnswers();
    void nestedAnswers_data();
    void nestedAnswers();
    void boundedWaits_data();
    void boundedWaits();
    void wholeExchangeBounds_data();
    void wholeExchangeBounds();
    void toolkitLog();
    void resolution_data();
    void resolution();
    void driver();

private:
    // Path of the private copy that initTestCase makes; the store tests send this file, so the
    // shared fixture is not the one at risk.
    QString m_ownFile;
};

void TestDicomNetwork::initTestCase()
{
    QVERIFY(!dicomtest::fixtureDir().isEmpty());
    // A file of our own whose bytes the store must leave alone.
    m_ownFile = ktest::environment().root() + QStringLiteral("/store_source.dcm");
    // QFile::copy does not overwrite, so a copy left by an earlier run would make it fail.
    QFile::remove(m_ownFile);
    QVERIFY(QFile::copy(dicomtest::fixture(QStringLiteral("mono12.dcm")), m_ownFile));
}

// QByteArray() is null and QByteArray("") is empty but not null. The test passes the first as a
// null pointer and the second as an empty C string, and both must end in the default title.
void TestDicomNetwork::echo_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QString>("expected");
    QTest::newRow("null title") << QByteArray() << "KpDICOMSCU";
    QTest::newRow("empty title") << QByteArray("") << "KpDICOMSCU";
    QTest::newRow("own title") << QByteArray("WORKSTATION") << "WORKSTATION";
}

// The client's behaviour is read from storescp's debug output: the calling title, the three
// uncompressed transfer syntaxes in their order, the first message id, and an end by release.
void TestDicomNetwork::echo()
{
    QFETCH(QByteArray, title);
    QFETCH(QString, expected);
    CStoreSCP scp;
    QVERIFY(scp.started());
    KpDICOMSCU client(title.isNull() ? nullptr : title.constData(), peerAt(scp.port()), network(), 0, 0, 0, 0);
    QCOMPARE(client.verification(), 0);
    // verification() opens and closes the association itself, so nothing may be left connected
    // when it returns.
    QVERIFY(!client.isConnected());
    const QString out = scp.output();
    QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Calling Application Name: +%1\\n").arg(expected))), qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("Proposed Transfer Syntax(es):\nD:       =LittleEndianImplicit\n"
                                        "D:       =LittleEndianExplicit\nD:       =BigEndianExplicit\n")));
    QVERIFY(out.contains(QStringLiteral("Message Type                  : C-ECHO RQ")));
    QVERIFY(out.contains(QStringLiteral("Message ID                    : 1\n")));
    QVERIFY(out.contains(QStringLiteral("Association Release")));
}

// The PDU limits are tested from both sides: 4095 and 131073 are refused, 4096 and 131072 are
// accepted. The other refused rows each spoil one option and leave the rest valid, so the refusal
// can be put down to that option.
void TestDicomNetwork::optionRefusals_data()
{
    QTest::addColumn<QByteArray>("peerTitle");
    QTest::addColumn<QByteArray>("host");
    // A flag stands in for the port because the real number is known only once storescp runs,
    // which is after the rows are built.
    QTest::addColumn<bool>("zeroPort");
    QTest::addColumn<uint>("maxPDU");
    QTest::addColumn<uint>("dimse");
    QTest::addColumn<uint>("acse");
    QTest::addColumn<int>("result");
    QTest::newRow("pdu 4095") << QByteArray("STORESCP") << QByteArray("127.0.0.1") << false << 4095u << 5u << 5u << -1;
    QTest::newRow("pdu 131073") << QByteArray("STORESCP") << QByteArray("127.0.0.1") << false << 131073u << 5u << 5u << -1;
    QTest::newRow("no peer title") << QByteArray() << QByteArray("127.0.0.1") << false << 16384u << 5u << 5u << -1;
    QTest::newRow("no host") << QByteArray("STORESCP") << QByteArray() << false << 16384u << 5u << 5u << -1;
    QTest::newRow("port 0") << QByteArray("STORESCP") << QByteArray("127.0.0.1") << true << 16384u << 5u << 5u << -1;
    QTest::newRow("dimse 0") << QByteArray("STORESCP") << QByteArray("127.0.0.1") << false << 16384u << 0u << 5u << -1;
    QTest::newRow("acse 0") << QByteArray("STORESCP") << QByteArray("127.0.0.1") << false << 16384u << 5u << 0u << -1;
    QTest::newRow("pdu 4096") << QByteArray("STORESCP") << QByteArray("127.0.0.1") << false << 4096u << 5u << 5u << 0;
    QTest::newRow("pdu 131072") << QByteArray("STORESCP") << QByteArray("127.0.0.1") << false << 131072u << 5u << 5u << 0;
}

void TestDicomNetwork::optionRefusals()
{
    QFETCH(QByteArray, peerTitle);
    QFETCH(QByteArray, host);
    QFETCH(bool, zeroPort);
    QFETCH(uint, maxPDU);
    QFETCH(uint, dimse);
    QFETCH(uint, acse);
    QFETCH(int, result);
    CStoreSCP scp;
    QVERIFY(scp.started());
    CLogCapture log(kComponents);
    SPeerOption peer;
    peer.strPeerAETitle = peerTitle.toStdString();
    peer.strPeerHostName = host.toStdString();
    peer.nPeerPort = zeroPort ? 0 : scp.port();
    SNetworkOption option;
    option.nMaxPDU = maxPDU;
    option.nDIMSETimeout = dimse;
    option.nACSETimeout = acse;
    KpDICOMSCU client(nullptr, peer, option, 0, 0, 0, 0);
    QCOMPARE(client.verification(), result);
    const QString line = failureLine(log, QStringLiteral("Failed to check option for DCM SCU connection."));
    // An accepted row must not have logged the option failure; the message and traffic checks
    // below apply to refused rows alone.
    if (result == 0) {
        QVERIFY(line.isEmpty());
        return;
    }
    // The message lists all options with the values in use. The SCU title reads KpDICOMSCU because
    // the client got a null title and had put in its default before the check.
    const QString expected = QStringLiteral(
        "Failed to check option for DCM SCU connection.[m_strSCUAETitle : KpDICOMSCU][m_sPeerOption.strPeerAETitle : %1]"
        "[m_sPeerOption.strPeerHostName : %2][m_sPeerOption.nPeerPort : %3][m_sNetworkOption.nMaxPDU : %4]"
        "[m_sNetworkOption.nDIMSETimeout : %5][m_sNetworkOption.nACSETimeout : %6]")
        .arg(QString::fromLatin1(peerTitle), QString::fromLatin1(host)).arg(peer.nPeerPort).arg(maxPDU).arg(dimse).arg(acse);
    QCOMPARE(line, expected);
    // The failure is told exactly once at this level in this component, not again by the callers
    // further up.
    QVERIFY(log.lines().filter(QStringLiteral("[D][DICOMWrapper]")).filter(QStringLiteral("Failed to check option")).size() == 1);
    // The refusal has to come before any connection. The probe made while storescp started was
    // already removed from the output, so a line found here would be the client's.
    QVERIFY(!scp.output().contains(QStringLiteral("Association Received")));
}

// Appending a known UID moves it to the end instead of adding it twice: 1.2.3 and 4.5.6 become
// 4.5.6 and 1.2.3. Null and empty UIDs are ignored. No peer is needed, as nothing is negotiated.
void TestDicomNetwork::proposalLists()
{
    KpDICOMSCU client;
    client.appendPresentationContextID("1.2.3");
    client.appendPresentationContextID("4.5.6");
    client.appendPresentationContextID("1.2.3");
    client.appendPresentationContextID("");
    client.appendPresentationContextID(nullptr);
    QCOMPARE(client.abstractSyntaxes().size(), size_t(2));
    QCOMPARE(client.abstractSyntaxes().front(), OFString("4.5.6"));
    QCOMPARE(client.abstractSyntaxes().back(), OFString("1.2.3"));
    // Ids count up from 1 within a client, which is why the first message of the echo and store
    // tests has id 1.
    QCOMPARE(client.nextMessageID(), Uint16(1));
    QCOMPARE(client.nextMessageID(), Uint16(2));
}

// The UIDs and the modality passed to store() replace those in the data set that is sent. The
// received file must carry the new values, while the hash shows that the source on disk keeps its
// bytes.
void TestDicomNetwork::store()
{
    CStoreSCP scp;
    QVERIFY(scp.started());
    const QByteArray before = fileHash(m_ownFile);
    SProgress progress;
    KpDICOMSCU client(nullptr, peerAt(scp.port()), network(), 0, 0, 0, 0);
    const QByteArray path = QFile::encodeName(m_ownFile);
    QCOMPARE(client.store(path.constData(), "1.2.826.0.1.3680043.9.7433.9.1", "CR", "1.2.826.0.1.3680043.9.7433.9.2",
                          "1.2.826.0.1.3680043.9.7433.9.3", &SProgress::record, &progress),
             0);
    QCOMPARE(fileHash(m_ownFile), before);

    // The negotiation is kept to what this file needs. A second proposed context or a further
    // transfer syntax would break one of these two checks.
    const QString out = scp.output();
    // One proposal: the file's SOP class in the file's own syntax.
    QCOMPARE(out.count(QStringLiteral("(Proposed)")), 1);
    QVERIFY(out.contains(QStringLiteral("Abstract Syntax: =SecondaryCaptureImageStorage\nD:     Proposed SCP/SCU Role: Default\n"
                                        "D:     Proposed Transfer Syntax(es):\nD:       =LittleEndianExplicit\n")));
    QVERIFY(out.contains(QStringLiteral("Message ID                    : 1\n")));

    const QStringList received = scp.receivedFiles();
    QCOMPARE(received.size(), 1);
    // The four values of the call arrive as SOP instance UID, modality, study UID and series UID,
    // in the order of the arguments.
    const QString text = dump(received.first());
    QVERIFY(text.contains(QStringLiteral("(0008,0018) UI [1.2.826.0.1.3680043.9.7433.9.1]")));
    QVERIFY(text.contains(QStringLiteral("(0008,0060) CS [CR]")));
    QVERIFY(text.contains(QStringLiteral("(0020,000d) UI [1.2.826.0.1.3680043.9.7433.9.2]")));
    QVERIFY(text.contains(QStringLiteral("(0020,000e) UI [1.2.826.0.1.3680043.9.7433.9.3]")));

    QVERIFY(!progress.percents.isEmpty());
    // Percentages may repeat but never fall, and the last one is 100. The first check matters
    // because last() must not be called on an empty list.
    QCOMPARE(progress.percents.last(), 100);
    for (int i = 1; i < progress.percents.size(); ++i)
        QVERIFY(progress.percents.at(i) >= progress.percents.at(i - 1));
}

// A compressed file is offered in its own syntax and is not converted. A peer that takes just
// uncompressed syntaxes therefore gets nothing and the store fails; one that takes all gets the
// file still compressed.
void TestDicomNetwork::storeCompressed()
{
    const QString jpeg = dicomtest::fixture(QStringLiteral("mono12_jpeg_lossless.dcm"));
    const QByteArray path = QFile::encodeName(jpeg);
    {
        // The inner block ends the first storescp, its client and its log capture before the
        // second peer is started.
        CStoreSCP scp;
        QVERIFY(scp.started());
        CLogCapture log(kComponents);
        KpDICOMSCU client(nullptr, peerAt(scp.port()), network(), 0, 0, 0, 0);
        QCOMPARE(client.store(path.constData(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
        // ID 0 stands for no accepted presentation context, so the client stops before it sends
        // the image.
        QCOMPARE(failureLine(log, QStringLiteral("Failed to find")),
                 QStringLiteral("Failed to find Uncompressed Presentation Context ID. - [ID : 0]"));
        QVERIFY(scp.receivedFiles().isEmpty());
        QVERIFY(scp.output().contains(QStringLiteral("=JPEGLossless:Non-hierarchical-1stOrderPrediction")));
    }
    // Option +xa makes storescp accept all transfer syntaxes it supports, the lossless JPEG of the
    // fixture among them.
    CStoreSCP all({QStringLiteral("+xa")});
    QVERIFY(all.started());
    KpDICOMSCU client(nullptr, peerAt(all.port()), network(), 0, 0, 0, 0);
    QCOMPARE(client.store(path.constData(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    const QStringList received = all.receivedFiles();
    QCOMPARE(received.size(), 1);
    QVERIFY(dump(received.first()).contains(QStringLiteral("(0002,0010) UI =JPEGLossless:Non-hierarchical-1stOrderPrediction")));
}

// The instance UID is taken out of a copy of the fixture. Passing a new UID to store() does not
// make up for it: the file's own UIDs are checked, and the store is refused before an association
// is opened.
void TestDicomNetwork::storeWithoutInstanceUID()
{
    const QString file = ktest::environment().root() + QStringLiteral("/no_instance_uid.dcm");
    QFile::remove(file);
    QVERIFY(QFile::copy(dicomtest::fixture(QStringLiteral("mono12.dcm")), file));
    bool ok = false;
    // Option -nb keeps dcmodify from leaving a backup file, and -ea erases the tag wherever it
    // occurs, inside items too.
    dicomtest::runTool(QStringLiteral("dcmodify"), {QStringLiteral("-nb"), QStringLiteral("-ea"), QStringLiteral("(0008,0018)"), file}, &ok);
    QVERIFY(ok);
    CStoreSCP scp;
    QVERIFY(scp.started());
    CLogCapture log(kComponents);
    KpDICOMSCU client(nullptr, peerAt(scp.port()), network(), 0, 0, 0, 0);
    const QByteArray path = QFile::encodeName(file);
    QCOMPARE(client.store(path.constData(), "1.2.3.4", nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    QVERIFY(failureLine(log, QStringLiteral("The dicom tag information is not enough. - "))
                .startsWith(QStringLiteral("The dicom tag information is not enough. - [sDICOMFileInfo.strSOPClassUID : 1.2.840.10008.5.1.4.1.1.7][sDICOMFileInfo.strSOPInstanceUID : ]")));
    QVERIFY(!scp.output().contains(QStringLiteral("Association Received")));
    // A null file name is answered with -1 and a message of its own instead of being used.
    QCOMPARE(client.store(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    QVERIFY(!failureLine(log, QStringLiteral("The file name is null.")).isEmpty());
}

// The step column is the start of the log line that names the call that failed. Three of the peers
// fail during negotiation; the fourth accepts the association and answers the store too late.
void TestDicomNetwork::failures_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("step");
    QTest::newRow("refused association") << "refuse" << "echo" << "[KpDICOMSCU::initialize] DcmSCU::negotiateAssociation() failed. - ";
    QTest::newRow("closed port") << "closed" << "echo" << "[KpDICOMSCU::initialize] DcmSCU::negotiateAssociation() failed. - ";
    QTest::newRow("silent listener") << "silent" << "echo" << "[KpDICOMSCU::initialize] DcmSCU::negotiateAssociation() failed. - ";
    QTest::newRow("late store answer") << "sleep" << "store" << "[KpDICOMSCU::requestDIMSEMessage] DcmSCU::receiveDIMSECommand() failed. - ";
}

void TestDicomNetwork::failures()
{
    QFETCH(QString, peer);
    QFETCH(QString, operation);
    QFETCH(QString, step);
    std::unique_ptr<CStoreSCP> scp;
    QTcpServer silent;
    quint16 port = 0;
    // The pointer lives in the outer scope so that storescp keeps running until the client is
    // done. A sleep of 6 s is well beyond the 1 s time-out used below.
    if (peer == QLatin1String("refuse") || peer == QLatin1String("sleep")) {
        scp.reset(new CStoreSCP(peer == QLatin1String("refuse") ? QStringList{QStringLiteral("--refuse")}
                                                                : QStringList{QStringLiteral("--sleep-during"), QStringLiteral("6")}));
        QVERIFY(scp->started());
        port = scp->port();
    } else if (peer == QLatin1String("closed")) {
        // Nothing listens on this port, because freePort() closed its probe.
        port = freePort();
    } else {
        // Accepts the connection and never answers.
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        port = silent.serverPort();
    }
    CLogCapture log(kComponents);
    KpDICOMSCU client(nullptr, peerAt(port), network(1), 0, 0, 0, 0);
    const QByteArray path = QFile::encodeName(m_ownFile);
    const int result = operation == QLatin1String("echo")
                           ? client.verification()
                           : client.store(path.constData(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    QCOMPARE(result, -1);
    const QString line = failureLine(log, step);
    QVERIFY2(!line.isEmpty(), qPrintable(log.lines().join(QLatin1Char('\n'))));
    // The toolkit's reason travels with the step.
    QVERIFY(line.contains(QRegularExpression(QStringLiteral("\\[code : \\d+\\], \\[status : [12]\\], \\[text : .+\\]$"))));
    QVERIFY(!client.isConnected());
}

void TestDicomNetwork::retryWithinDimseTimeout()
{
    // With a DIMSE time-out of 1 s the client receives twice with a one-second pause
    // between: an answer 1.5 s late is still taken, one 6 s late (above) is not.
    CDicomStatusPeer peer;
    // Arguments are the status to answer, the storage class to accept and the delay in
    // milliseconds. The delay of 1500 lies beyond a single one-second wait but within the second
    // attempt.
    QVERIFY(peer.start(0, UID_SecondaryCaptureImageStorage, 1500));
    CLogCapture log(kComponents);
    KpDICOMSCU client(nullptr, peerAt(peer.port(), "STATUSPEER"), network(1), 0, 0, 0, 0);
    const QByteArray path = QFile::encodeName(m_ownFile);
    QVERIFY2(client.store(path.constData(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == 0,
             qPrintable(log.lines().filter(QStringLiteral("[D]")).join(QLatin1Char('\n'))));
    peer.wait();
}

// A warning counts as a failure for the caller: 0xB000 gives -1 although a peer that answers so
// may have stored the image. The association must be closed on this path as well.
void TestDicomNetwork::warningStatus()
{
    CDicomStatusPeer peer;
    QVERIFY(peer.start(0xB000, UID_SecondaryCaptureImageStorage));
    CLogCapture log(kComponents);
    KpDICOMSCU client(nullptr, peerAt(peer.port(), "STATUSPEER"), network(), 0, 0, 0, 0);
    const QByteArray path = QFile::encodeName(m_ownFile);
    QCOMPARE(client.store(path.constData(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    QVERIFY(!failureLine(log, QStringLiteral("DIMSE status is not success.")).isEmpty());
    QVERIFY(!client.isConnected());
    peer.wait();
}

// A store the peer does not take tells its status and what it means, in the
// log, in the client's result and in the driver's output.
void TestDicomNetwork::refusedStatusTold_data()
{
    // The rows cover codes with a text of their own, a range and a fallback. 0xA700 and 0xA7FF
    // share one meaning, while 0xB123 has no text of its own and is told as a plain warning.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("meaning");
    QTest::newRow("warning") << 0xB000 << "warning: coercion of data elements";
    QTest::newRow("out of resources") << 0xA700 << "refused: out of resources";
    QTest::newRow("out of resources, last of the range") << 0xA7FF << "refused: out of resources";
    QTest::newRow("cannot understand") << 0xC000 << "error: cannot understand";
    QTest::newRow("not the SOP class") << 0xA900 << "error: data set does not match SOP class";
    QTest::newRow("SOP class not supported") << 0x0122 << "refused: SOP class not supported";
    QTest::newRow("another warning") << 0xB123 << "warning";
}

void TestDicomNetwork::refusedStatusTold()
{
    QFETCH(int, status);
    QFETCH(QString, meaning);
    // The "0x" is joined after toUpper(), which would turn it into "0X". Status 0xA700 is told as
    // "0xA700", and 0x0122 keeps its leading zero.
    const QString value = QStringLiteral("0x") + QStringLiteral("%1").arg(status, 4, 16, QLatin1Char('0')).toUpper();
    const QByteArray path = QFile::encodeName(m_ownFile);
    {
        CDicomStatusPeer peer;
        QVERIFY(peer.start(quint16(status), UID_SecondaryCaptureImageStorage));
        CLogCapture log(kComponents);
        KpDICOMSCU client(nullptr, peerAt(peer.port(), "STATUSPEER"), network(), 0, 0, 0, 0);
        QCOMPARE(client.store(path.constData(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
        // The number, the sentence in lastFailure() and the log line must agree, and they have to
        // be readable after the association is closed.
        QCOMPARE(int(client.lastStatus()), status);
        QCOMPARE(QString::fromStdString(client.lastFailure()), QStringLiteral("status %1: %2").arg(value, meaning));
        QCOMPARE(failureLine(log, QStringLiteral("DIMSE status is not success.")),
                 QStringLiteral("DIMSE status is not success. - [status : %1][meaning : %2]").arg(value, meaning));
        QVERIFY(!client.isConnected());
        peer.wait();
    }
    // The driver is a process of its own and gets a fresh peer with the same status.
    CDicomStatusPeer peer;
    QVERIFY(peer.start(quint16(status), UID_SecondaryCaptureImageStorage));
    const QString tool = ktest::CTestEnvironment::buildDir() + QStringLiteral("/tool/kpdicomscu");
    QProcess driver;
    driver.setProcessEnvironment(ktest::environment().processEnvironment());
    driver.start(tool, {QStringLiteral("store"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                        QString::number(peer.port()), QStringLiteral("--called"), QStringLiteral("STATUSPEER"), m_ownFile});
    QVERIFY(driver.waitForFinished(30000));
    QCOMPARE(driver.exitCode(), 1);
    const QString out = QString::fromLatin1(driver.readAllStandardOutput());
    // The driver may print progress first, so the end of its output is compared. A failed store is
    // also told by exit code 1, for scripts that do not read the text.
    QVERIFY2(out.endsWith(QStringLiteral("result: -1\nfailure: status %1: %2\n").arg(value, meaning)), qPrintable(out));
    peer.wait();
}

// The echo succeeds only on the peer's success status; a failure or warning is -1.
void TestDicomNetwork::echoStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("result");
    QTest::newRow("success") << 0x0000 << 0;
    QTest::newRow("processing failure") << 0x0110 << -1;
    // A status other than zero is enough for -1, even one that is neither an error nor a refusal.
    QTest::newRow("warning") << 0x0001 << -1;
}

void TestDicomNetwork::echoStatus()
{
    QFETCH(int, status);
    QFETCH(int, result);
    CDicomStatusPeer peer;
    // The peer takes the echo in its default syntax beside the storage class.
    QVERIFY(peer.start(quint16(status), UID_SecondaryCaptureImageStorage));
    CLogCapture log(kComponents);
    KpDICOMSCU client(nullptr, peerAt(peer.port(), "STATUSPEER"), network(), 0, 0, 0, 0);
    QCOMPARE(client.verification(), result);
    // The message must be there exactly when the echo failed; a successful echo that logged it
    // would be caught too.
    QCOMPARE(failureLine(log, QStringLiteral("DIMSE status is not success.")).isEmpty(), result == 0);
    QVERIFY(!client.isConnected());
    peer.wait();
}

// Only the request's own response type, to its own message id, counts.
void TestDicomNetwork::wrongAnswers_data()
{
    // An empty reason marks an answer that must be accepted. These two rows show that the peer's
    // correct answers pass, so the refusals in the others are due to the wrong type or id.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("reason");
    using EAnswer = CDicomRawPeer::EAnswer;
    QTest::newRow("store, right") << "store" << int(EAnswer::Right) << QString();
    QTest::newRow("echo, right") << "echo" << int(EAnswer::Right) << QString();
    // The number in the reason is the response's command field in decimal: 32816 is 0x8030, the
    // echo response, and 33088 is 0x8140, the create response.
    QTest::newRow("store answered by an echo response")
        << "store" << int(EAnswer::EchoResponse) << "DIMSE command type is invalid. - [rspMSG.CommandField : 32816]";
    QTest::newRow("store answered by a create response")
        << "store" << int(EAnswer::CreateResponse) << "DIMSE command type is invalid. - [rspMSG.CommandField : 33088]";
    QTest::newRow("echo answered by a create response")
        << "echo" << int(EAnswer::CreateResponse) << "DIMSE command type is invalid. - [rspMSG.CommandField : 33088]";
    // The client's first request has id 1 and the peer answers for id 8, so a response of the
    // right type is still refused.
    QTest::newRow("store answered for another message")
        << "store" << int(EAnswer::OtherMessageId) << "DIMSE response is for another message. - [reqMessageID : 1][rspMessageID : 8]";
    QTest::newRow("echo answered for another message")
        << "echo" << int(EAnswer::OtherMessageId) << "DIMSE response is for another message. - [reqMessageID : 1][rspMessageID : 8]";
}

void TestDicomNetwork::wrongAnswers()
{
    QFETCH(QString, operation);
    QFETCH(int, answer);
    QFETCH(QString, reason);
    CDicomRawPeer peer;
    QVERIFY(peer.start(CDicomRawPeer::EAnswer(answer)));
    CLogCapture log(kComponents);
    KpDICOMSCU client(nullptr, peerAt(peer.port(), "RAWPEER"), network(), 0, 0, 0, 0);
    const QByteArray path = QFile::encodeName(m_ownFile);
    const int result = operation == QLatin1String("echo")
                           ? client.verification()
                           : client.store(path.constData(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The debug lines are gathered before the checks so that a failing row prints what the client
    // logged.
    const QString failures = log.lines().filter(QStringLiteral("[D]")).join(QLatin1Char('\n'));
    QCOMPARE(result, reason.isEmpty() ? 0 : -1);
    if (!reason.isEmpty())
        QVERIFY2(!failureLine(log, reason).isEmpty(), qPrintable(failures));
    QVERIFY(!client.isConnected());
    peer.wait();
}

// A data set from the peer is scanned for nesting before the toolkit parses
// it, recursing once per level (10,000 levels overflow its stack): at most 256
// sequences inside each other pass, one more is refused and told. It is held
// in memory for the scan, up to 64 MiB.
void TestDicomNetwork::nestedAnswers_data()
{
    // The amount counts sequence levels for the nested answer and MiB for the large one. 256 and
    // 257 sit on both sides of the limit; 65 MiB are 68157440 bytes, just above the 67108864
    // allowed.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("reason");
    using EAnswer = CDicomRawPeer::EAnswer;
    const QString deep = QStringLiteral("The peer sent a message that is not read: sequences are nested deeper than 256 levels.");
    QTest::newRow("256 levels") << int(EAnswer::NestedDataSet) << 256 << QString();
    QTest::newRow("257 levels") << int(EAnswer::NestedDataSet) << 257 << deep;
    QTest::newRow("10000 levels") << int(EAnswer::NestedDataSet) << 10000 << deep;
    QTest::newRow("65 MiB") << int(EAnswer::LargeDataSet) << 65
                            << "The peer sent a message of more than 67108864 bytes.";
}

// verification() and store() run a whole exchange on their own; this test drives the steps itself.
// It fills the proposals, opens the association, looks up the accepted context, sends the request
// and closes.
void TestDicomNetwork::nestedAnswers()
{
    QFETCH(int, answer);
    QFETCH(int, amount);
    QFETCH(QString, reason);
    CDicomRawPeer peer;
    QVERIFY(peer.start(CDicomRawPeer::EAnswer(answer), 1000, amount));
    CLogCapture log(kComponents);
    KpDICOMSCU client(nullptr, peerAt(peer.port(), "RAWPEER"), network(), 0, 0, 0, 0);
    // The printer's N-GET, whose response carries the data set.
    const char* const printClass = "1.2.840.10008.5.1.1.9";
    // Both lists have to be filled before initialize(), which negotiates the association from
    // them.
    client.appendPresentationContextID(printClass);
    client.appendTransferSyntax(UID_LittleEndianImplicitTransferSyntax);
    QCOMPARE(client.initialize(), 0);
    const T_ASC_PresentationContextID id = client.findUncompressedPresentationContextID(printClass);
    // An id of 0 would mean that the peer accepted no context for the class, and the request could
    // not be sent.
    QVERIFY(id != 0);
    OFString status;
    OFString statusInfo;
    OFString name;
    const int result = client.getPrinterInformation(id, status, statusInfo, name);
    client.finalize(result);
    QCOMPARE(result, reason.isEmpty() ? 0 : -1);
    // A refused data set must leave the output untouched, so the status stays empty instead of
    // holding a part of what was read.
    QCOMPARE(status, OFString(reason.isEmpty() ? "NORMAL" : ""));
    QCOMPARE(QString::fromStdString(client.lastFailure()), reason);
    if (!reason.isEmpty())
        QVERIFY(!failureLine(log, reason).isEmpty());
    QVERIFY(!client.isConnected());
    peer.wait();
}

// A peer that trickles its answer or stops half way holds the client no longer
// than the DIMSE time-out (1 s here) allows: it goes away within the peer's
// first pauses of 2 s, not after the whole answer.
void TestDicomNetwork::boundedWaits_data()
{
    // The rows differ in how the peer withholds the rest: a trickled answer keeps data coming, so
    // a time-out that restarts with each byte would not end it, while a half-sent one goes quiet
    // in the middle.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("answer");
    using EAnswer = CDicomRawPeer::EAnswer;
    QTest::newRow("store, trickled answer") << "store" << int(EAnswer::Trickle);
    QTest::newRow("echo, trickled answer") << "echo" << int(EAnswer::Trickle);
    QTest::newRow("store, half-sent answer") << "store" << int(EAnswer::HalfSent);
}

void TestDicomNetwork::boundedWaits()
{
    QFETCH(QString, operation);
    QFETCH(int, answer);
    CDicomRawPeer peer;
    QVERIFY(peer.start(CDicomRawPeer::EAnswer(answer), 2000));
    CLogCapture log(kComponents);
    KpDICOMSCU client(nullptr, peerAt(peer.port(), "RAWPEER"), network(1), 0, 0, 0, 0);
    const QByteArray path = QFile::encodeName(m_ownFile);
    const int result = operation == QLatin1String("echo")
                           ? client.verification()
                           : client.store(path.constData(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    QCOMPARE(result, -1);
    // The log line places the failure at receiving the response, so the association and the
    // request had gone through before.
    QVERIFY(!failureLine(log, QStringLiteral("[KpDICOMSCU::requestDIMSEMessage] DcmSCU::receiveDIMSECommand() failed.")).isEmpty());
    peer.wait();
    // A client that read on to the end would make the peer sit through many more pauses than two.
    QVERIFY2(peer.pausesWaited() <= 2, qPrintable(QString::number(peer.pausesWaited())));
    QVERIFY(!client.isConnected());
}

// With both time-outs at 3 s and a peer pausing 2 s before each byte, no
// single read waits long enough to time out: the time-out bounds the whole
// negotiation, response or release. The client goes away within the peer's
// second pause (the peer counts the pauses it sat through) and the caller
// learns of the failure; a release that trickles leaves the stored image stored.
void TestDicomNetwork::wholeExchangeBounds_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("step");
    using EAnswer = CDicomRawPeer::EAnswer;
    // The step names the phase that ran out of time: the response or the negotiation. The release
    // row has a message of its own.
    const QString response = QStringLiteral("[KpDICOMSCU::requestDIMSEMessage] DcmSCU::receiveDIMSECommand() failed.");
    const QString negotiation = QStringLiteral("[KpDICOMSCU::initialize] DcmSCU::negotiateAssociation() failed.");
    QTest::newRow("echo, trickled response") << "echo" << int(EAnswer::Trickle) << -1 << response;
    QTest::newRow("store, trickled response") << "store" << int(EAnswer::Trickle) << -1 << response;
    QTest::newRow("echo, trickled acceptance") << "echo" << int(EAnswer::TrickleAcceptance) << -1 << negotiation;
    QTest::newRow("store, trickled acceptance") << "store" << int(EAnswer::TrickleAcceptance) << -1 << negotiation;
    // The peer's success response was already received when the release begins, so the result
    // stays 0. The slow end is logged but does not turn a stored image into a failed one.
    QTest::newRow("store, trickled release")
        << "store" << int(EAnswer::TrickleRelease) << 0 << "The association did not end within the ACSE time-out.";
}

void TestDicomNetwork::wholeExchangeBounds()
{
    QFETCH(QString, operation);
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(QString, step);
    CDicomRawPeer peer;
    QVERIFY(peer.start(CDicomRawPeer::EAnswer(answer), 2000));
    CLogCapture log(kComponents);
    // With 3 s allowed and pauses of 2 s, the first byte arrives after 2 s and the second would be
    // due at 4 s. The limit falls into that second pause, hence at most 2 pauses are counted
    // below.
    KpDICOMSCU client(nullptr, peerAt(peer.port(), "RAWPEER"), network(3), 0, 0, 0, 0);
    const QByteArray path = QFile::encodeName(m_ownFile);
    const int code = operation == QLatin1String("echo")
                         ? client.verification()
                         : client.store(path.constData(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    QCOMPARE(code, result);
    // Checked for the release row as well, where the call succeeds: the log is then the one place
    // that tells of the slow end.
    QVERIFY2(!failureLine(log, step).isEmpty(), qPrintable(log.lines().filter(QStringLiteral("[D]")).join(QLatin1Char('\n'))));
    QVERIFY(!client.isConnected());
    peer.wait();
    QVERIFY2(peer.pausesWaited() <= 2, qPrintable(QString::number(peer.pausesWaited())));
}

// The log switches are static and act on the toolkit's logging for the whole process, so they take
// effect for clients created afterwards without being passed to them. Each step sets a state, runs
// an echo and looks at the file.
void TestDicomNetwork::toolkitLog()
{
    CStoreSCP scp;
    QVERIFY(scp.started());
    const QString file = ktest::environment().root() + QStringLiteral("/toolkit.log");
    const QByteArray name = QFile::encodeName(file);
    // The file is opened anew for each call and so shows its current content. A file that cannot
    // be opened reads as empty, which is why the level 7 step also checks that it exists.
    const auto contents = [&file] {
        QFile log(file);
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
    };
    const auto echo = [&scp] {
        KpDICOMSCU client(nullptr, peerAt(scp.port()), network(), 0, 0, 0, 0);
        return client.verification();
    };

    KpDICOMWrapper::setToolkitLog(name.constData(), 1);
    QCOMPARE(echo(), 0);
    const QStringList lines = contents().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} +(TRACE|DEBUG|INFO|WARN|ERROR|FATAL): "));
    // Data set dumps continue over several lines; every line that starts an event carries the pattern.
    int events = 0;
    for (const QString& line : lines) {
        if (pattern.match(line).hasMatch())
            ++events;
    }
    // An echo carries no data set to dump, so all lines that are not empty must begin with time,
    // level and colon.
    QCOMPARE(events, lines.size());

    // Level 7: off, with the appender kept (the file is truncated and stays empty).
    KpDICOMWrapper::setToolkitLog(name.constData(), 7);
    QCOMPARE(echo(), 0);
    QVERIFY(QFile::exists(file));
    QCOMPARE(contents(), QString());

    // Logging is first switched on at the lowest level and then disabled. The file staying empty
    // shows that disableToolkitLog() overrides the level set just before it.
    KpDICOMWrapper::setToolkitLog(name.constData(), 0);
    KpDICOMWrapper::disableToolkitLog();
    QCOMPARE(echo(), 0);
    QCOMPARE(contents(), QString());
    // The setting would outlive this test, so the file name is taken away again before the
    // remaining slots run.
    KpDICOMWrapper::setToolkitLog(nullptr, 2);
}

// Values are two minima followed by two maxima. A maximum below twice its minimum replaces both:
// with 800, 600, 1000 and 5000, the 1000 is under 1600, so the maxima become 1600 and 1200 and the
// 5000 is lost. Exactly twice is enough, as in the last row.
void TestDicomNetwork::resolution_data()
{
    QTest::addColumn<QList<uint>>("values");
    QTest::addColumn<QList<uint>>("defaults");
    QTest::addColumn<QList<uint>>("expected");
    QTest::newRow("all zero") << QList<uint>{0, 0, 0, 0} << QList<uint>{0, 0, 0, 0} << QList<uint>{1024, 1024, 8192, 8192};
    QTest::newRow("maxima too small") << QList<uint>{800, 600, 1000, 5000} << QList<uint>{0, 0, 0, 0}
                                      << QList<uint>{800, 600, 1600, 1200};
    // One missing value is enough to bring in all four defaults, so the given 600 is replaced by
    // 512. Without defaults, the row of zeros ends in the built-in 1024 and 8192.
    QTest::newRow("defaults replace all") << QList<uint>{0, 600, 0, 0} << QList<uint>{512, 512, 4096, 4096}
                                          << QList<uint>{512, 512, 4096, 4096};
    QTest::newRow("large enough") << QList<uint>{600, 500, 1200, 1000} << QList<uint>{0, 0, 0, 0}
                                  << QList<uint>{600, 500, 1200, 1000};
}

void TestDicomNetwork::resolution()
{
    QFETCH(QList<uint>, values);
    QFETCH(QList<uint>, defaults);
    QFETCH(QList<uint>, expected);
    // The function changes the four numbers in place, so they are copied from the row first.
    Uint32 v[4] = {values[0], values[1], values[2], values[3]};
    KpDICOMWrapper::getMinMaxResolution(&v[0], &v[1], &v[2], &v[3], defaults[0], defaults[1], defaults[2], defaults[3]);
    QCOMPARE((QList<uint>{v[0], v[1], v[2], v[3]}), expected);

    // The client normalises its limits the same way, without defaults.
    if (defaults == QList<uint>{0, 0, 0, 0}) {
        KpDICOMSCU client(nullptr, SPeerOption(), SNetworkOption(), values[0], values[1], values[2], values[3]);
        Uint32 c[4] = {0, 0, 0, 0};
        client.resolution(&c[0], &c[1], &c[2], &c[3]);
        QCOMPARE((QList<uint>{c[0], c[1], c[2], c[3]}), expected);
    }
}

// Runs the command-line tool as a user would, against a real storescp. The echo must print the
// result line and nothing else; the store prints its progress before the result.
void TestDicomNetwork::driver()
{
    CStoreSCP scp;
    QVERIFY(scp.started());
    const QString tool = ktest::CTestEnvironment::buildDir() + QStringLiteral("/tool/kpdicomscu");
    const QStringList peer{QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                           QString::number(scp.port()), QStringLiteral("--called"), QStringLiteral("STORESCP")};
    bool ok = false;
    QCOMPARE(QString::fromLatin1(dicomtest::runTool(tool, QStringList{QStringLiteral("echo")} << peer, &ok)).trimmed(),
             QStringLiteral("result: 0"));
    QVERIFY(ok);
    const QString out = QString::fromLatin1(dicomtest::runTool(
        tool, QStringList{QStringLiteral("store")} << peer << QStringLiteral("--modality") << QStringLiteral("DX") << m_ownFile, &ok));
    QVERIFY(ok);
    QVERIFY(out.endsWith(QStringLiteral("progress: 100\nresult: 0\n")));
    // The echo before it leaves no file, so the one file found is from the store, and its modality
    // must be the DX given on the command line.
    QCOMPARE(scp.receivedFiles().size(), 1);
    QVERIFY(dump(scp.receivedFiles().first()).contains(QStringLiteral("(0008,0060) CS [DX]")));
}

KALVORA_TEST_GUILESS_MAIN(TestDicomNetwork)
#include "test_dicomnetwork.moc"
