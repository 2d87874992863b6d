// Grayscale print: image boxes as DCMTK's dcmprscp stores them (scaling, bit
// depth, window, grey conversion, compressed inputs), the film session and film
// box contents and the request sequence, refusals before any traffic, printer
// and action statuses from a scripted peer, parallel prints; the wrapper's
// one-call entries (defaults, copies, progress) and the driver.
#include "dicomfixtures.h"
#include "kpdicomj2k.h"
#include "kpdicomwrapper.h"
#include "logcapture.h"
#include "network/kpdicomscu.h"

#include "cdicomprintpeer.h"
#include "cdicomstatuspeer.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <QDirIterator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Handed to each CLogCapture below, so the captured lines are the ones logged under these two
// component names.
const QStringList kComponents{QStringLiteral("DICOMWrapper"), QStringLiteral("DICOMWrapperDetail")};
// These two UIDs are joined to "N-CREATE " and "N-DELETE " to build the request texts expected
// from the scripted peer.
const char* const kFilmSessionClass = "1.2.840.10008.5.1.1.1";
const char* const kFilmBoxClass = "1.2.840.10008.5.1.1.2";

// Listening without a port number lets the system pick an unused one. The probe closes on return,
// so the number is free but not reserved: use it straight away, as the tests do.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// A secondary capture image: "mono8", "mono16" (ramp from 1000 to 3000) or "rgb" (one colour 200/100/50).
bool writeImage(const QString& path, Uint16 columns, Uint16 rows, const QString& kind,
                E_TransferSyntax xfer = EXS_LittleEndianExplicit)
{
    // Every write gets a new SOP instance UID, so two files never count as the same instance even
    // when their pixels match.
    DcmFileFormat file;
    DcmDataset* set = file.getDataset();
    char uid[100];
    set->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    set->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
    set->putAndInsertString(DCM_Modality, "OT");
    set->putAndInsertUint16(DCM_Rows, rows);
    set->putAndInsertUint16(DCM_Columns, columns);
    set->putAndInsertUint16(DCM_PixelRepresentation, 0);
    const unsigned long pixels = static_cast<unsigned long>(columns) * rows;
    if (kind == QLatin1String("mono16")) {
        set->putAndInsertUint16(DCM_SamplesPerPixel, 1);
        set->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
        set->putAndInsertUint16(DCM_BitsAllocated, 16);
        set->putAndInsertUint16(DCM_BitsStored, 16);
        set->putAndInsertUint16(DCM_HighBit, 15);
        std::vector<Uint16> data(pixels);
        // The ramp runs along the columns and repeats in each row. With 1024 columns, column 0
        // gives 1000, column 512 gives 1000 + 512 * 2000 / 1023 = 2000 and column 1023 gives 3000.
        // The division needs at least two columns.
        for (unsigned long i = 0; i < pixels; ++i)
            data[i] = static_cast<Uint16>(1000 + (i % columns) * 2000 / (columns - 1));
        set->putAndInsertUint16Array(DCM_PixelData, data.data(), pixels);
    } else {
        // A kind other than "mono16" and "rgb" ends up here as 8-bit grey.
        const bool rgb = kind == QLatin1String("rgb");
        set->putAndInsertUint16(DCM_SamplesPerPixel, rgb ? 3 : 1);
        set->putAndInsertString(DCM_PhotometricInterpretation, rgb ? "RGB" : "MONOCHROME2");
        // The attribute belongs to images with several samples per pixel. 0 means the samples lie
        // interleaved, which is how the loop below writes them: 3 * i, 3 * i + 1, 3 * i + 2.
        if (rgb)
            set->putAndInsertUint16(DCM_PlanarConfiguration, 0);
        set->putAndInsertUint16(DCM_BitsAllocated, 8);
        set->putAndInsertUint16(DCM_BitsStored, 8);
        set->putAndInsertUint16(DCM_HighBit, 7);
        std::vector<Uint8> data(pixels * (rgb ? 3 : 1));
        for (unsigned long i = 0; i < pixels; ++i) {
            if (rgb) {
                data[3 * i] = 200;
                data[3 * i + 1] = 100;
                data[3 * i + 2] = 50;
            } else {
                // A diagonal ramp that wraps after 255: column 300 in row 10 gives 310 & 0xFF =
                // 54. An image at least 256 pixels wide holds every value from 0 to 255, which the
                // range check in imageBoxes() counts on.
                data[i] = static_cast<Uint8>((i % columns + i / columns) & 0xFF);
            }
        }
        set->putAndInsertUint8Array(DCM_PixelData, data.data(), static_cast<unsigned long>(data.size()));
    }
    // The pixels are in native form here. Deflated still works as a syntax because it packs the
    // data set as one byte stream; the JPEG, JPEG-LS, RLE and JPEG 2000 files are made from a
    // finished native file by tools in initTestCase().
    return file.saveFile(QFile::encodeName(path).constData(), xfer).good();
}

// An MPEG-2 file: one encapsulated fragment that nothing here decodes.
bool writeMpeg2(const QString& path)
{
    DcmFileFormat file;
    DcmDataset* set = file.getDataset();
    char uid[100];
    set->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    set->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
    set->putAndInsertUint16(DCM_Rows, 16);
    set->putAndInsertUint16(DCM_Columns, 16);
    set->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    set->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    set->putAndInsertUint16(DCM_BitsAllocated, 8);
    set->putAndInsertUint16(DCM_BitsStored, 8);
    set->putAndInsertUint16(DCM_HighBit, 7);
    set->putAndInsertUint16(DCM_PixelRepresentation, 0);
    // Ownership moves up step by step: the sequence takes its items, the pixel data takes the
    // sequence and the data set takes the pixel data. Nothing here is deleted by hand, and
    // deleting it would free it twice.
    auto* pixelData = new DcmPixelData(DCM_PixelData);
    auto* sequence = new DcmPixelSequence(DcmTag(DCM_PixelData, EVR_OB));
    // The first item of an encapsulated pixel sequence is the offset table. It may be empty but
    // must be there, or the real fragment would be read as the table.
    sequence->insert(new DcmPixelItem(DcmTag(DCM_Item, EVR_OB)));
    auto* fragment = new DcmPixelItem(DcmTag(DCM_Item, EVR_OB));
    // DICOM wants fragments of even length, so keep an even number of bytes when changing them.
    const Uint8 bytes[8] = {0, 0, 1, 0xB3, 0, 0, 1, 0xB7};
    fragment->putUint8Array(bytes, sizeof(bytes));
    sequence->insert(fragment);
    pixelData->putOriginalRepresentation(EXS_MPEG2MainProfileAtMainLevel, nullptr, sequence);
    set->insert(pixelData);
    return file.saveFile(QFile::encodeName(path).constData(), EXS_MPEG2MainProfileAtMainLevel).good();
}

// dcmprscp with a configuration of one printer on a free loopback port and a database of its own.
class CPrintSCP
{
public:
    // Leaves m_started false when the configuration cannot be written, the process does not start
    // or the port never answers. Tests therefore check started() before they connect.
    CPrintSCP()
    {
        // The port has to be known before the configuration text is built, because dcmprscp learns
        // it from there.
        m_port = freePort();
        QDir(m_folder.path()).mkpath(QStringLiteral("db"));
        QDir(m_folder.path()).mkpath(QStringLiteral("spool"));
        const QString config = m_folder.path() + QStringLiteral("/dcmpstat.cfg");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        // %1, the temporary folder, appears three times and one arg() call fills them all; %2 is
        // the port. A doubled backslash becomes a single one in the file and separates the choices
        // of a list. Values the tests send, such as 24CMX24CM, 14INX17IN, CLEAR FILM or NONE, have
        // to stay in these lists, and Supports12Bit belongs to the 16-bit row of
        // imageBoxes_data(), which expects 12 stored bits.
        const QString text = QStringLiteral(
            "[[GENERAL]]\n[PRINT]\nDirectory = %1/spool\nDetailedLog = true\nBinaryLog = false\n"
            "DeletePrintJobs = true\nAlwaysDeleteTerminateJobs = true\n[DATABASE]\nDirectory = %1/db\n"
            "[LUT]\nDirectory = %1\n[[COMMUNICATION]]\n[PRINTER]\nAetitle = PRINTSCP\nDescription = Test printer\n"
            "Hostname = localhost\nPort = %2\nType = LOCALPRINTER\nBorderDensity = BLACK\\WHITE\nDisableNewVRs = false\n"
            "DisplayFormat = 1,1\nEmptyImageDensity = BLACK\\WHITE\nFilmDestination = MAGAZINE\\PROCESSOR\n"
            "FilmSizeID = 8INX10IN\\8_5INX11IN\\10INX12IN\\10INX14IN\\11INX14IN\\11INX17IN\\14INX14IN\\14INX17IN\\"
            "24CMX24CM\\24CMX30CM\\A4\\A3\nImplicitOnly = false\nMagnificationType = REPLICATE\\BILINEAR\\CUBIC\\NONE\n"
            "MaxPDU = 65536\nMediumType = PAPER\\CLEAR FILM\\BLUE FILM\\MAMMO CLEAR FILM\\MAMMO BLUE FILM\n"
            "OmitSOPClassUIDFromCreateResponse = false\nPresentationLUTMatchRequired = false\n"
            "PresentationLUTinFilmSession = false\nSmoothingType = NONE\nSupports12Bit = true\n"
            "SupportsDecimateCrop = false\nSupportsImageSize = false\nSupportsPresentationLUT = false\n"
            "SupportsTrim = true\nMaxColumns = 1\nMaxRows = 1\n")
                                 .arg(m_folder.path())
                                 .arg(m_port);
        file.write(text.toLocal8Bit());
        // Closing flushes the buffered text, so dcmprscp finds the whole configuration when it
        // starts.
        file.close();
        // Into a file: a full pipe would stop dcmprscp while the test waits for a print.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(m_folder.path() + QStringLiteral("/dcmprscp.log"));
        m_process.setWorkingDirectory(m_folder.path());
        // The debug and dump switches put the DIMSE messages into the log. messageTypes() and the
        // attribute checks of the tests read them there and would find nothing without these
        // switches.
        m_process.start(QStringLiteral("dcmprscp"), {QStringLiteral("-c"), config, QStringLiteral("-p"),
                                                     QStringLiteral("PRINTER"), QStringLiteral("-d"), QStringLiteral("+d")});
        m_started = m_process.waitForStarted(10000) && waitListening();
    }
    // dcmprscp serves until it is stopped. Waiting for its end makes sure it no longer holds files
    // in the temporary folder when that folder is removed after this body.
    ~CPrintSCP()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool started() const { return m_started; }
    quint16 port() const { return m_port; }
    // Rereads the whole log on each call and returns the part after the start-up probe, or an
    // empty text if the log cannot be opened. The pause gives dcmprscp time to write the last
    // lines of an association the client has already left.
    QString output()
    {
        QTest::qWait(300);
        QFile log(m_folder.path() + QStringLiteral("/dcmprscp.log"));
        if (!log.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLocal8Bit(log.readAll()).mid(m_outputStart);
    }
    // Returns full paths of the files named prefix_*.dcm directly in the database folder. The
    // tests use "HG" for the hardcopy images and "SP" for the stored prints. Sorting makes first()
    // independent of the directory order.
    QStringList stored(const QString& prefix) const
    {
        QStringList files;
        QDirIterator it(m_folder.path() + QStringLiteral("/db"), {prefix + QStringLiteral("_*.dcm")}, QDir::Files);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    }
    // The DIMSE message types of the log, in order.
    QStringList messageTypes()
    {
        QStringList types;
        // Matches requests of the N- services and nothing else: "Message Type : N-GET RQ" yields
        // "N-GET RQ", while responses and C-ECHO are passed over. The expected lists thus hold
        // just what the client asked for.
        const QRegularExpression line(QStringLiteral("Message Type +: (N-[A-Z]+ RQ)"));
        auto it = line.globalMatch(output());
        while (it.hasNext())
            types << it.next().captured(1);
        return types;
    }

private:
    // Started does not yet mean listening, so this tries to connect until the port answers. A
    // hundred rounds of up to 100 ms for the attempt and 50 ms of pause give about 15 seconds
    // before it gives up.
    bool waitListening()
    {
        for (int i = 0; i < 100; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(100)) {
                // Drops the connection without an association request. The wait after it lets
                // dcmprscp notice and log this before the length of the log is taken.
                socket.abort();
                QTest::qWait(100);
                // The probe shows up as a dropped association; keep its lines apart.
                m_outputStart = output().size();
                return true;
            }
            QTest::qWait(50);
        }
        return false;
    }

    // Declared before m_process and so destroyed after it: the process object is gone before its
    // working directory is deleted.
    QTemporaryDir m_folder;
    QProcess m_process;
    // Counted in characters of the decoded log, not in bytes, since output() cuts the decoded text
    // with it.
    int m_outputStart = 0;
    quint16 m_port = 0;
    bool m_started = false;
};

// The default title equals the Aetitle in the CPrintSCP configuration. Tests with a scripted peer
// pass "PRINTPEER" or "STATUSPEER" instead.
SPeerOption peerAt(quint16 port, const char* title = "PRINTSCP")
{
    SPeerOption peer;
    peer.strPeerAETitle = title;
    peer.strPeerHostName = "127.0.0.1";
    peer.nPeerPort = port;
    return peer;
}

// One value serves as both DIMSE and ACSE timeout. parallelPrints() raises it because its prints
// queue up, and printCopies() lowers it so that a copy which must fail does so quickly.
SNetworkOption network(Uint32 timeout = 10)
{
    SNetworkOption option;
    option.nMaxPDU = 16384;
    option.nDIMSETimeout = timeout;
    option.nACSETimeout = timeout;
    return option;
}

// Sets the three fields that print() insists on, as refusals() shows by taking them away one at a
// time. The rest keeps the defaults of the structure.
NSDICOMSCU::SPrintOption standardOptions()
{
    NSDICOMSCU::SPrintOption option;
    option.eFilmOrientation = NSDICOMSCU::ePortrait;
    option.eFilmSizeID = NSDICOMSCU::e24CmX24Cm;
    option.eMagnificationType = NSDICOMSCU::eReplicate;
    return option;
}

// The tests search the text form of dcmdump rather than reading the file through the code under
// test.
QString dump(const QString& path)
{
    return QString::fromLocal8Bit(dicomtest::runTool(QStringLiteral("dcmdump"), {path}));
}

// Returns the first unsigned short with this tag in a dump, or -1 if there is none: "(0028,0011)
// US 1536" gives 1536. The tag is written as dcmdump prints it, without the brackets.
int usValue(const QString& text, const char* tag)
{
    const QRegularExpression pattern(QStringLiteral("\\(%1\\) US (\\d+)").arg(QLatin1String(tag)));
    const auto match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Smallest and largest stored pixel value of the hardcopy image.
bool pixelRange(const QString& path, int* minimum, int* maximum)
{
    // Returns false without touching the two results when the file cannot be read or holds no
    // pixels.
    DcmFileFormat file;
    if (file.loadFile(QFile::encodeName(path).constData()).bad())
        return false;
    DcmDataset* set = file.getDataset();
    Uint16 bits = 0;
    set->findAndGetUint16(DCM_BitsAllocated, bits);
    unsigned long count = 0;
    std::vector<int> values;
    // A 12-bit hardcopy is kept in 16 allocated bits and read as words. Other depths, including a
    // missing attribute, are read as bytes.
    if (bits == 16) {
        const Uint16* data = nullptr;
        if (set->findAndGetUint16Array(DCM_PixelData, data, &count).bad())
            return false;
        // data points into the data set, which keeps ownership. Copying to int gives both pixel
        // widths the same minimum and maximum search below.
        values.assign(data, data + count);
    } else {
        const Uint8* data = nullptr;
        if (set->findAndGetUint8Array(DCM_PixelData, data, &count).bad())
            return false;
        values.assign(data, data + count);
    }
    // On an empty list min_element() returns end(), which must not be dereferenced.
    if (values.empty())
        return false;
    *minimum = *std::min_element(values.begin(), values.end());
    *maximum = *std::max_element(values.begin(), values.end());
    return true;
}

// Collects what a progress callback reports. Plain transfer percentages and finished copies arrive
// through the same int; a copy mark has the top bit set.
struct SProgress
{
    QList<int> percents;
    // Static because the callback is a plain function pointer. The object comes back through
    // context, so it has to outlive the call that reports to it.
    static void record(int percent, void* context) { static_cast<SProgress*>(context)->percents << percent; }
    QList<int> marked() const
    {
        QList<int> copies;
        for (int value : percents) {
            // The top bit is the sign bit of an int, so a mark is stored as a negative number and
            // the test is made on the unsigned value. 0x80000021 passes and yields 0x21 = 33,
            // while a plain 33 is skipped.
            if (static_cast<Uint32>(value) & 0x80000000u)
                copies << int(static_cast<Uint32>(value) & 0x7FFFFFFFu);
        }
        return copies;
    }
};

} // namespace

// Qt Test runs initTestCase() first and then the slots in the order of declaration, each fed by
// the rows of its _data slot if it has one. The input images are made once in m_folder and shared
// by the tests.
class TestDicomPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void imageBoxes_data();
    void imageBoxes();
    void undecodable();
    void sessionAndFilmBox();
    void refusals_data();
    void refusals();
    void printerAndActionStatus_data();
    void printerAndActionStatus();
    void filmBoxWithPresentationLUT();
    void parallelPrints();
    void entryDefaults();
    void printCopies();
    void tagName();
    void driver();

private:
    QString path(const QString& name) const { return m_folder.path() + QLatin1Char('/') + name; }
    QTemporaryDir m_folder;
};

void TestDicomPrint::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // The toolkit's console log would dump every image box.
    KpDICOMWrapper::disableToolkitLog();
    // This file is the input of most tests and also the source of the compressed files further
    // down, so its size decides the expected sizes of those rows too.
    QVERIFY(writeImage(path(QStringLiteral("mono8_512x400.dcm")), 512, 400, QStringLiteral("mono8")));
    QVERIFY(writeImage(path(QStringLiteral("mono8_10000x3000.dcm")), 10000, 3000, QStringLiteral("mono8")));
    QVERIFY(writeImage(path(QStringLiteral("mono8_2048.dcm")), 2048, 2048, QStringLiteral("mono8")));
    QVERIFY(writeImage(path(QStringLiteral("mono16.dcm")), 1024, 1024, QStringLiteral("mono16")));
    QVERIFY(writeImage(path(QStringLiteral("rgb.dcm")), 1024, 1024, QStringLiteral("rgb")));
    QVERIFY(writeImage(path(QStringLiteral("deflated.dcm")), 512, 400, QStringLiteral("mono8"), EXS_DeflatedLittleEndianExplicit));
    QVERIFY(writeMpeg2(path(QStringLiteral("mpeg2.dcm"))));
    const QString source = path(QStringLiteral("mono8_512x400.dcm"));
    // Each tool is called as arguments, source, target. A new row also needs its file name in
    // imageBoxes_data() to be printed there.
    const struct
    {
        const char* tool = nullptr;
        QStringList arguments;
        const char* name = nullptr;
    } compressions[] = {
        {"dcmcjpeg", {QStringLiteral("+e1")}, "jpeg.dcm"},
        {"dcmcjpls", {}, "jpegls.dcm"},
        {"dcmcrle", {}, "rle.dcm"},
        {"gdcmconv", {QStringLiteral("--j2k")}, "j2k.dcm"},
    };
    // The message names the tool that failed. A failure here ends initTestCase(), and Qt Test then
    // skips the test functions, so a machine lacking one of these tools runs none of them.
    for (const auto& compression : compressions) {
        bool ok = false;
        dicomtest::runTool(QLatin1String(compression.tool),
                           QStringList(compression.arguments) << source << path(QLatin1String(compression.name)), &ok);
        QVERIFY2(ok, compression.tool);
    }
}

// The expected sizes follow from one whole factor for both directions, which keeps the
// proportions: 512 x 400 times 3 is 1536 x 1200, and 10000 x 3000 divided by 2 is 5000 x 1500.
void TestDicomPrint::imageBoxes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("bitsStored");
    QTest::newRow("512x400 enlarged by 3") << "mono8_512x400.dcm" << 1536 << 1200 << 8;
    QTest::newRow("10000x3000 shrunk by 2") << "mono8_10000x3000.dcm" << 5000 << 1500 << 8;
    QTest::newRow("2048x2048 unscaled") << "mono8_2048.dcm" << 2048 << 2048 << 8;
    QTest::newRow("16-bit, min/max window") << "mono16.dcm" << 1024 << 1024 << 12;
    QTest::newRow("RGB to grey") << "rgb.dcm" << 1024 << 1024 << 8;
    // The compressed and deflated files come from the same 512 x 400 pattern or hold it
    // themselves, so they must end in the same box as the first row.
    QTest::newRow("JPEG lossless") << "jpeg.dcm" << 1536 << 1200 << 8;
    QTest::newRow("JPEG-LS") << "jpegls.dcm" << 1536 << 1200 << 8;
    QTest::newRow("RLE") << "rle.dcm" << 1536 << 1200 << 8;
    QTest::newRow("JPEG 2000") << "j2k.dcm" << 1536 << 1200 << 8;
    QTest::newRow("deflated") << "deflated.dcm" << 1536 << 1200 << 8;
}

void TestDicomPrint::imageBoxes()
{
    QFETCH(QString, file);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, bitsStored);
    // A new server for each row means an empty database, so the single HG file found afterwards
    // belongs to this print.
    CPrintSCP scp;
    QVERIFY(scp.started());
    KpDICOMSCU client(nullptr, peerAt(scp.port()), network(), 0, 0, 0, 0);
    const QByteArray name = QFile::encodeName(path(file));
    QCOMPARE(client.print(name.constData(), standardOptions(), 1, nullptr, nullptr), 0);
    const QStringList hardcopies = scp.stored(QStringLiteral("HG"));
    QCOMPARE(hardcopies.size(), 1);
    const QString text = dump(hardcopies.first());
    QCOMPARE(usValue(text, "0028,0011"), columns);
    QCOMPARE(usValue(text, "0028,0010"), rows);
    // Whatever the input, the image box has to arrive as one MONOCHROME2 sample per pixel; just
    // the depth differs, 12 bits for the 16-bit image and 8 for the others.
    QCOMPARE(usValue(text, "0028,0101"), bitsStored);
    QCOMPARE(usValue(text, "0028,0002"), 1);
    QVERIFY(text.contains(QStringLiteral("(0028,0004) CS [MONOCHROME2]")));
    int minimum = 0;
    int maximum = 0;
    QVERIFY(pixelRange(hardcopies.first(), &minimum, &maximum));
    if (file == QLatin1String("mono16.dcm")) {
        // Ramp 1000..3000 in the window centre 2001, width 2001: the lowest value is
        // black, and the extra half on the centre keeps the highest just below white.
        QCOMPARE(minimum, 0);
        // With the DICOM linear window, 3000 gives ((3000 - 2000.5) / 2000 + 0.5) * 4095, about
        // 4094, and 1000 falls just below zero and is clipped to 0. The lower bound leaves room
        // for rounding.
        QVERIFY2(maximum >= 4090 && maximum < 4095, qPrintable(QString::number(maximum)));
    } else if (file == QLatin1String("rgb.dcm")) {
        // 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124.2
        QCOMPARE(minimum, 124);
        // The source has one colour throughout, so minimum and maximum must agree; a difference
        // would mean the conversion depends on the position.
        QCOMPARE(maximum, 124);
    } else {
        // The ramp keeps its range (a shrunk one samples every second value).
        QCOMPARE(minimum, 0);
        // 254 and not 255: if every second column and row is taken, column + row is always even,
        // and so is its value modulo 256.
        QVERIFY(maximum >= 254);
    }
}

void TestDicomPrint::undecodable()
{
    CPrintSCP scp;
    QVERIFY(scp.started());
    KpDICOMSCU client(nullptr, peerAt(scp.port()), network(), 0, 0, 0, 0);
    const QByteArray name = QFile::encodeName(path(QStringLiteral("mpeg2.dcm")));
    // The decoding failure shows up in the result, but after the film session and film box already
    // exist at the printer. Both must therefore be deleted again, and neither N-SET nor N-ACTION
    // may appear in between.
    QCOMPARE(client.print(name.constData(), standardOptions(), 1, nullptr, nullptr), -1);
    QVERIFY(scp.stored(QStringLiteral("HG")).isEmpty());
    // No image box was set; film box and film session still went.
    QCOMPARE(scp.messageTypes(), (QStringList{QStringLiteral("N-GET RQ"), QStringLiteral("N-CREATE RQ"),
                                              QStringLiteral("N-CREATE RQ"), QStringLiteral("N-DELETE RQ"),
                                              QStringLiteral("N-DELETE RQ")}));
    const QString out = scp.output();
    // N-DELETE names its class as requested, N-CREATE as affected. With no N-ACTION in the
    // sequence, these two lines come from the deletes.
    QVERIFY(out.contains(QStringLiteral("Requested SOP Class UID       : BasicFilmBoxSOPClass")));
    QVERIFY(out.contains(QStringLiteral("Requested SOP Class UID       : BasicFilmSessionSOPClass")));
    // The failed print must also leave the association closed.
    QVERIFY(!client.isConnected());
}

void TestDicomPrint::sessionAndFilmBox()
{
    CPrintSCP scp;
    QVERIFY(scp.started());
    // The capture has to exist before print(), since the printer block checked at the end is
    // logged while printing.
    CLogCapture log(kComponents);
    NSDICOMSCU::SPrintOption option;
    option.ePrintPriority = NSDICOMSCU::eHigh;
    option.eMediumType = NSDICOMSCU::eClearFilm;
    // Destination and orientation are given as lower case text instead of table values. The checks
    // below expect them in upper case, the form DICOM requires for code strings.
    option.strFilmDestination = "processor";
    option.strFilmOrientation = "landscape";
    option.eFilmSizeID = NSDICOMSCU::e14InX17In;
    option.strFilmSizeID = "A4"; // the table value wins
    option.eMagnificationType = NSDICOMSCU::eNone;
    option.eBorderDensity = NSDICOMSCU::eWhite;
    option.eEmptyImageDensity = NSDICOMSCU::eBlack;
    option.eTrim = NSDICOMSCU::eNo;
    KpDICOMSCU client("WORKSTATION", peerAt(scp.port()), network(), 0, 0, 0, 0);
    const QByteArray name = QFile::encodeName(path(QStringLiteral("mono8_512x400.dcm")));
    QCOMPARE(client.print(name.constData(), option, 1, nullptr, nullptr), 0);

    QCOMPARE(scp.messageTypes(), (QStringList{QStringLiteral("N-GET RQ"), QStringLiteral("N-CREATE RQ"),
                                              QStringLiteral("N-CREATE RQ"), QStringLiteral("N-SET RQ"),
                                              QStringLiteral("N-ACTION RQ"), QStringLiteral("N-DELETE RQ"),
                                              QStringLiteral("N-DELETE RQ")}));
    const QString out = scp.output();
    // Finds the N-CREATE request of the film session and cuts out that one message, up to its end
    // mark. Without the cut, an attribute sent with the film box or returned in a response could
    // satisfy a check meant for the session.
    const int session = out.indexOf(QStringLiteral("Affected SOP Class UID        : BasicFilmSessionSOPClass"));
    QVERIFY(session >= 0);
    const QString sessionPart = out.mid(session, out.indexOf(QStringLiteral("END DIMSE MESSAGE"), session) - session);
    QVERIFY(sessionPart.contains(QStringLiteral("(2000,0010) IS [1] ")));
    QVERIFY(sessionPart.contains(QStringLiteral("(2000,0020) CS [HIGH] ")));
    QVERIFY(sessionPart.contains(QStringLiteral("(2000,0030) CS [CLEAR FILM] ")));
    QVERIFY(sessionPart.contains(QStringLiteral("(2000,0040) CS [PROCESSOR] ")));
    const int box = out.indexOf(QStringLiteral("Affected SOP Class UID        : BasicFilmBoxSOPClass"));
    QVERIFY(box >= 0);
    const QString boxPart = out.mid(box, out.indexOf(QStringLiteral("END DIMSE MESSAGE"), box) - box);
    // The layout is one image per film. The doubled backslash stands for the single one that
    // separates the two parts of the value.
    QVERIFY(boxPart.contains(QStringLiteral("(2010,0010) ST [STANDARD\\1,1] ")));
    QVERIFY(boxPart.contains(QStringLiteral("(2010,0040) CS [LANDSCAPE] ")));
    QVERIFY(boxPart.contains(QStringLiteral("(2010,0050) CS [14INX17IN] ")));
    QVERIFY(boxPart.contains(QStringLiteral("(2010,0060) CS [NONE] ")));
    QVERIFY(boxPart.contains(QStringLiteral("(2010,0100) CS [WHITE] ")));
    QVERIFY(boxPart.contains(QStringLiteral("(2010,0110) CS [BLACK] ")));
    QVERIFY(boxPart.contains(QStringLiteral("(2010,0140) CS [NO] ")));
    // Illumination and Reflected Ambient Light go with a Presentation LUT, which this printer is
    // configured not to support. filmBoxWithPresentationLUT() covers both cases.
    QVERIFY(!boxPart.contains(QStringLiteral("(2010,015e)")));
    QVERIFY(!boxPart.contains(QStringLiteral("(2010,0160)")));
    // Shows that the client ended the association in order instead of dropping or aborting it.
    QVERIFY(out.contains(QStringLiteral("Association Release")));

    // dcmprscp's own record of the film box.
    const QStringList prints = scp.stored(QStringLiteral("SP"));
    QCOMPARE(prints.size(), 1);
    const QString stored = dump(prints.first());
    QVERIFY(stored.contains(QStringLiteral("(2010,0040) CS [LANDSCAPE]")));
    // The originator of the stored print is the calling title given to the client above, so this
    // proves the title reached the server.
    QVERIFY(stored.contains(QStringLiteral("(2100,0070) AE [WORKSTATION]")));

    // The printer block, four lines in one entry.
    const QString lines = log.lines().join(QLatin1Char('\n'));
    // dcmprscp reports no printer name, hence the empty one. The line breaks in the pattern
    // require the four lines to follow one another directly.
    QVERIFY2(lines.contains(QStringLiteral("- Printer Information ------------------------------------\n"
                                           "- Printer > Name: \n- Printer > Status: NORMAL\n"
                                           "- Printer > Status Information: NORMAL")),
             qPrintable(lines.mid(lines.indexOf(QStringLiteral("Printer Information")) - 40, 400)));
}

void TestDicomPrint::refusals_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<int>("copies");
    QTest::newRow("no file name") << false << "" << 1;
    QTest::newRow("no film orientation") << true << "orientation" << 1;
    QTest::newRow("no film size") << true << "size" << 1;
    QTest::newRow("no magnification") << true << "magnification" << 1;
    QTest::newRow("0 copies") << true << "" << 0;
}

void TestDicomPrint::refusals()
{
    QFETCH(bool, withFile);
    QFETCH(QString, missing);
    QFETCH(int, copies);
    NSDICOMSCU::SPrintOption option = standardOptions();
    // -1 marks a table value as not set. standardOptions() gives no text for these fields either,
    // so print() has nothing to fall back on. An empty name in missing leaves the options
    // complete.
    if (missing == QLatin1String("orientation"))
        option.eFilmOrientation = -1;
    else if (missing == QLatin1String("size"))
        option.eFilmSizeID = -1;
    else if (missing == QLatin1String("magnification"))
        option.eMagnificationType = -1;
    // Nothing listens there: any attempt to connect would log its failure.
    KpDICOMSCU client(nullptr, peerAt(freePort()), network(), 0, 0, 0, 0);
    // Opened after the client is built, so the two expected lines come from print() alone. An
    // extra line, such as one about a failed connection, breaks the count.
    CLogCapture log(kComponents);
    const QByteArray name = QFile::encodeName(path(QStringLiteral("mono8_512x400.dcm")));
    QCOMPARE(client.print(withFile ? name.constData() : nullptr, option, static_cast<Uint16>(copies), nullptr, nullptr), -1);
    const QStringList lines = log.lines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.first().endsWith(QStringLiteral("Started to print.")));
    QVERIFY(lines.last().endsWith(QStringLiteral("Finished to print.")));

    // A value outside the table with no text passes the check and sends an empty text.
    NSDICOMSCU::SPrintOption other = standardOptions();
    // Unlike -1, a 7 counts as given although the table has no entry for it.
    other.eFilmOrientation = 7;
    QCOMPARE(NSDICOMSCU::getFilmOrientation(other), std::string());
}

void TestDicomPrint::printerAndActionStatus_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("requests");
    // A complete print as the scripted peer records it. The deletes run in reverse order of
    // creation, film box before film session.
    const QStringList all{QStringLiteral("N-GET"), QStringLiteral("N-CREATE ") + kFilmSessionClass,
                          QStringLiteral("N-CREATE ") + kFilmBoxClass, QStringLiteral("N-SET"), QStringLiteral("N-ACTION"),
                          QStringLiteral("N-DELETE ") + kFilmBoxClass, QStringLiteral("N-DELETE ") + kFilmSessionClass};
    // A printer in FAILURE stops the job right after the status query: nothing is created, so
    // nothing has to be deleted. A WARNING does not stop it and still returns 0.
    QTest::newRow("printer failure") << "FAILURE" << 0 << -1 << QStringList{QStringLiteral("N-GET")};
    QTest::newRow("printer warning") << "WARNING" << 0 << 0 << all;
    // A warning from the N-ACTION makes print() return -1, unlike a warning from the printer. The
    // film box and session are deleted all the same.
    QTest::newRow("action warning") << "NORMAL" << 0xB603 << -1 << all;
}

void TestDicomPrint::printerAndActionStatus()
{
    QFETCH(QString, printer);
    QFETCH(int, action);
    QFETCH(int, result);
    QFETCH(QStringList, requests);
    CDicomPrintPeer peer;
    QVERIFY(peer.start(printer, static_cast<quint16>(action)));
    CLogCapture log(kComponents);
    KpDICOMSCU client(nullptr, peerAt(peer.port(), "PRINTPEER"), network(), 0, 0, 0, 0);
    const QByteArray name = QFile::encodeName(path(QStringLiteral("mono8_512x400.dcm")));
    QVERIFY2(client.print(name.constData(), standardOptions(), 1, nullptr, nullptr) == result,
             qPrintable(log.lines().filter(QStringLiteral("[D]")).join(QLatin1Char('\n'))));
    // The peer has to finish before its record is compared, or the last deletes could still be
    // missing from it.
    peer.wait();
    QVERIFY2(peer.requests() == requests, qPrintable(log.lines().filter(QStringLiteral("[D]")).join(QLatin1Char('\n'))));
    QVERIFY(log.lines().join(QLatin1Char('\n')).contains(
        QStringLiteral("- Printer > Name: SCRIPTED\n- Printer > Status: %1\n- Printer > Status Information: NORMAL").arg(printer)));
    QVERIFY(!client.isConnected());
}

void TestDicomPrint::filmBoxWithPresentationLUT()
{
    // Only a film box made with a Presentation LUT context carries Illumination and Reflected Ambient Light.
    for (const bool withLUT : {false, true}) {
        CDicomPrintPeer peer;
        QVERIFY(peer.start(QStringLiteral("NORMAL")));
        KpDICOMSCU client(nullptr, peerAt(peer.port(), "PRINTPEER"), network(), 0, 0, 0, 0);
        // Does by hand what print() does inside, to reach createFilmBox() directly. The context
        // and its transfer syntax have to be added before initialize() negotiates them; the id can
        // be looked up after that, with 0 meaning that the context is not available.
        client.appendPresentationContextID(UID_BasicGrayscalePrintManagementMetaSOPClass);
        client.appendTransferSyntax(UID_LittleEndianExplicitTransferSyntax);
        QCOMPARE(client.initialize(), 0);
        const T_ASC_PresentationContextID id =
            client.findUncompressedPresentationContextID(UID_BasicGrayscalePrintManagementMetaSOPClass);
        QVERIFY(id != 0);
        OFString session, box, imageBox;
        // The calls build on each other: the first returns the session UID the film box must refer
        // to, the second returns the UIDs of the film box and its image box.
        QCOMPARE(client.createFilmSession(id, standardOptions(), 0, session), 0);
        // The second argument is the Presentation LUT context, 0 for none. The id of the print
        // context serves as well here, since the test looks just at the film box attributes and
        // sends nothing on a LUT.
        QCOMPARE(client.createFilmBox(id, withLUT ? id : 0, standardOptions(), session, box, 0, imageBox), 0);
        // The printer assigns the image box UID and returns it in the film box response. An exact
        // match shows that it was read from there.
        QCOMPARE(imageBox, OFString("1.2.826.0.1.3680043.9.7433.77.3"));
        // Ends the association first, so that wait() has an end to wait for and the tags are
        // complete when read.
        client.finalize(0);
        peer.wait();
        const QStringList tags = peer.filmBoxTags();
        // The reference to the film session is part of the film box with and without a LUT.
        QVERIFY(tags.contains(QStringLiteral("(2010,0500)")));
        QCOMPARE(tags.contains(QStringLiteral("(2010,015e)")), withLUT);
        QCOMPARE(tags.contains(QStringLiteral("(2010,0160)")), withLUT);
    }
}

void TestDicomPrint::parallelPrints()
{
    // Four prints of compressed files on four threads at once share the decoder
    // registrations; dcmprscp takes the associations one after the other.
    const QStringList files{QStringLiteral("jpeg.dcm"), QStringLiteral("jpeg.dcm"), QStringLiteral("jpegls.dcm"),
                            QStringLiteral("rle.dcm")};
    CPrintSCP scp;
    QVERIFY(scp.started());
    // Sized before the threads start and never resized, so each thread can write its own element
    // without a lock. The initial 1 makes a missing result count as a failure.
    std::vector<int> results(files.size(), 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < files.size(); ++i) {
        const QByteArray name = QFile::encodeName(path(files.at(i)));
        const quint16 port = scp.port();
        // name, port and i are captured by value because they change or end with each round of the
        // loop. results is shared and must outlive the threads, which the joins below ensure.
        threads.emplace_back([name, port, i, &results] {
            // The longer timeout covers the wait in the queue: the last client gets its answer
            // after the three other prints are done.
            KpDICOMSCU client(nullptr, peerAt(port), network(30), 0, 0, 0, 0);
            results[i] = client.print(name.constData(), standardOptions(), 1, nullptr, nullptr);
        });
    }
    // All threads are joined before the first check. A failing QVERIFY2 returns from the function,
    // and destroying a thread that is still joinable would end the whole program.
    for (std::thread& thread : threads)
        thread.join();
    const QString out = scp.output();
    for (int i = 0; i < files.size(); ++i)
        QVERIFY2(results[i] == 0, qPrintable(out.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^[IWE]:"))).join(QLatin1Char('\n'))));
    // One hardcopy for each print, also for the file printed twice.
    QCOMPARE(scp.stored(QStringLiteral("HG")).size(), 4);
}

void TestDicomPrint::entryDefaults()
{
    // The defaults are shared by all calls in the process, so the test begins and ends by clearing
    // them; otherwise its values would leak into the tests that run later.
    KpDICOMWrapper::setDefaultOptions(std::string(), 0, 0, 0, 0, 0, 0, 0);
    // The order is the caller's title, then the given default, then the built-in "KpDICOMSCU".
    // Null and an empty text both count as not given.
    QCOMPARE(KpDICOMWrapper::getSCUAETitle(nullptr, std::string()), std::string("KpDICOMSCU"));
    QCOMPARE(KpDICOMWrapper::getSCUAETitle("", std::string()), std::string("KpDICOMSCU"));
    QCOMPARE(KpDICOMWrapper::getSCUAETitle("", "ABC"), std::string("ABC"));
    QCOMPARE(KpDICOMWrapper::getSCUAETitle("OWN", "ABC"), std::string("OWN"));
    // A 0 means not set. With neither the caller nor the defaults giving a value, the built-in
    // 16384 and twice 10 apply.
    SNetworkOption none = KpDICOMWrapper::getNetworkOptions(SNetworkOption(), 0, 0, 0);
    QCOMPARE((QList<uint>{none.nMaxPDU, none.nDIMSETimeout, none.nACSETimeout}), (QList<uint>{16384, 10, 10}));
    SNetworkOption filled = KpDICOMWrapper::getNetworkOptions(SNetworkOption(), 32768, 30, 20);
    QCOMPARE((QList<uint>{filled.nMaxPDU, filled.nDIMSETimeout, filled.nACSETimeout}), (QList<uint>{32768, 30, 20}));

    // The entries take the defaults for what the caller leaves empty.
    CPrintSCP scp;
    QVERIFY(scp.started());
    KpDICOMWrapper::setDefaultOptions("ABC", 32768, 30, 20, 0, 0, 0, 0);
    QCOMPARE(KpDICOMWrapper::echoDICOM("", peerAt(scp.port()), SNetworkOption()), 0);
    const QString out = scp.output();
    QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Calling Application Name: +ABC\\n"))), qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("Max Receive PDU Length: 32768")) || out.contains(QStringLiteral("32768")));

    // A given PDU length is kept, and then refused by the client's option check.
    CLogCapture log(kComponents);
    SNetworkOption small;
    // The other fields stay 0 and take the defaults, so the refusal logs 1000 next to the default
    // timeouts 30 and 20: filling works field by field.
    small.nMaxPDU = 1000;
    QCOMPARE(KpDICOMWrapper::echoDICOM(nullptr, peerAt(scp.port()), small), -1);
    QVERIFY(log.lines().join(QLatin1Char('\n')).contains(
        QStringLiteral("[m_strSCUAETitle : ABC][m_sPeerOption.strPeerAETitle : PRINTSCP][m_sPeerOption.strPeerHostName : 127.0.0.1]"
                       "[m_sPeerOption.nPeerPort : %1][m_sNetworkOption.nMaxPDU : 1000][m_sNetworkOption.nDIMSETimeout : 30]"
                       "[m_sNetworkOption.nACSETimeout : 20]").arg(scp.port())));
    KpDICOMWrapper::setDefaultOptions(std::string(), 0, 0, 0, 0, 0, 0, 0);

    // Storage through the entry.
    QCOMPARE(KpDICOMWrapper::storeDICOM(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, peerAt(1), SNetworkOption(),
                                        nullptr, nullptr),
             -50000);
    CDicomStatusPeer store;
    QVERIFY(store.start(0, UID_SecondaryCaptureImageStorage));
    const QByteArray name = QFile::encodeName(path(QStringLiteral("mono8_512x400.dcm")));
    SProgress progress;
    QCOMPARE(KpDICOMWrapper::storeDICOM(name.constData(), nullptr, "OT", nullptr, nullptr, nullptr,
                                        peerAt(store.port(), "STATUSPEER"), SNetworkOption(), &SProgress::record, &progress),
             0);
    store.wait();
    // The transfer must end with a report of exactly 100, so a caller can take that as complete.
    QCOMPARE(progress.percents.last(), 100);
}

void TestDicomPrint::printCopies()
{
    const QByteArray name = QFile::encodeName(path(QStringLiteral("mono8_512x400.dcm")));
    {
        CPrintSCP scp;
        QVERIFY(scp.started());
        SProgress progress;
        QCOMPARE(KpDICOMWrapper::printDICOM(name.constData(), standardOptions(), 3, nullptr, peerAt(scp.port()),
                                            SNetworkOption(), 0, 0, 0, 0, &SProgress::record, &progress),
                 0);
        // A mark is finished copies * 100 / copies in whole numbers: 100 / 3 = 33, 200 / 3 = 66,
        // 300 / 3 = 100.
        QCOMPARE(progress.marked(), (QList<int>{33, 66, 100}));
        // Plain transfer percentages as well, each copy up to 100.
        QCOMPARE(progress.percents.count(100), 3);
        // Copies are made as separate jobs, each with its own association and its own image box,
        // not by one film session asking for three.
        QCOMPARE(scp.output().count(QStringLiteral("I: Association Received")), 3);
        QCOMPARE(scp.stored(QStringLiteral("HG")).size(), 3);
        // Each film session with one copy: request and response of three sessions.
        QCOMPARE(scp.output().count(QStringLiteral("(2000,0010) IS [1] ")), 6);
    }
    {
        // The scripted peer takes one association: the second copy fails and ends the job.
        CDicomPrintPeer peer;
        QVERIFY(peer.start(QStringLiteral("NORMAL")));
        SProgress progress;
        // The short timeout keeps the test quick: the second copy finds nobody to answer it.
        QCOMPARE(KpDICOMWrapper::printDICOM(name.constData(), standardOptions(), 3, nullptr, peerAt(peer.port(), "PRINTPEER"),
                                            network(2), 0, 0, 0, 0, &SProgress::record, &progress),
                 -1);
        peer.wait();
        // The first copy keeps its mark, and no mark follows for the failed one or for the third,
        // which is not tried.
        QCOMPARE(progress.marked(), QList<int>{33});
    }
    SProgress none;
    // Zero copies is a finished job here: result 0, no progress and no failure from the port where
    // nothing listens. KpDICOMSCU::print() itself refuses 0 copies with -1, as refusals() shows.
    QCOMPARE(KpDICOMWrapper::printDICOM(name.constData(), standardOptions(), 0, nullptr, peerAt(freePort()),
                                        SNetworkOption(), 0, 0, 0, 0, &SProgress::record, &none),
             0);
    QVERIFY(none.percents.isEmpty());
    CLogCapture log(kComponents);
    // The missing file name is caught before the print, yet the start and end lines are logged as
    // usual.
    QCOMPARE(KpDICOMWrapper::printDICOM(nullptr, standardOptions(), 1, nullptr, peerAt(freePort()), SNetworkOption(), 0,
                                        0, 0, 0, nullptr, nullptr),
             -50000);
    QVERIFY(log.contains(QStringLiteral("Started to print DICOM.")));
    QVERIFY(log.contains(QStringLiteral("Finished to print DICOM.")));
}

void TestDicomPrint::tagName()
{
    QCOMPARE(KpDICOMWrapper::getTagName({0x0010, 0x0010, -1}), std::string("PatientName"));
    QCOMPARE(KpDICOMWrapper::getTagName({0x0028, 0x0010, 24}), std::string("Rows"));
    // Odd groups are private and a dictionary need not know them. The test asks just for some
    // text, not for a certain one.
    QVERIFY(!KpDICOMWrapper::getTagName({0x0009, 0x0010, -1}).empty());
    // Creating and destroying the object is the whole check: the class must link and be
    // constructible on its own.
    KpDICOMJ2K j2k;
    Q_UNUSED(j2k);
}

void TestDicomPrint::driver()
{
    CPrintSCP scp;
    QVERIFY(scp.started());
    // The command line tool is run from the build tree, so it has to be built before this test.
    const QString tool = ktest::CTestEnvironment::buildDir() + QStringLiteral("/tool/kpdicomscu");
    bool ok = false;
    const QString out = QString::fromLatin1(dicomtest::runTool(
        tool,
        {QStringLiteral("print"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
         QString::number(scp.port()), QStringLiteral("--called"), QStringLiteral("PRINTSCP"),
         QStringLiteral("--film-orientation"), QStringLiteral("landscape"), QStringLiteral("--film-size-id"),
         QStringLiteral("8"), QStringLiteral("--magnification-type"), QStringLiteral("REPLICATE"),
         QStringLiteral("--medium-type"), QStringLiteral("0"), QStringLiteral("--trim"), QStringLiteral("1"),
         QStringLiteral("--copies"), QStringLiteral("2"), QStringLiteral("--min-width"), QStringLiteral("600"),
         QStringLiteral("--min-height"), QStringLiteral("300"), QStringLiteral("--max-width"), QStringLiteral("4000"),
         QStringLiteral("--max-height"), QStringLiteral("4000"), path(QStringLiteral("mono8_512x400.dcm"))},
        &ok));
    QVERIFY2(ok, qPrintable(out));
    // With two copies the marks are 100 / 2 = 50 and then 100. The result line has to be the last
    // output.
    QVERIFY(out.contains(QStringLiteral("copies: 50\n")));
    QVERIFY(out.endsWith(QStringLiteral("copies: 100\nresult: 0\n")));
    const QStringList hardcopies = scp.stored(QStringLiteral("HG"));
    QCOMPARE(hardcopies.size(), 2);
    // Minimum 600 x 300: enlarged by 2.
    QCOMPARE(usValue(dump(hardcopies.first()), "0028,0011"), 1024);
    const QString log = scp.output();
    // The tool takes table numbers as well as texts: "landscape" arrives in upper case, film size
    // 8 as 24CMX24CM, medium 0 as PAPER and trim 1 as NO. Renumbering those tables changes what
    // existing command lines print.
    QVERIFY(log.contains(QStringLiteral("(2010,0040) CS [LANDSCAPE] ")));
    QVERIFY(log.contains(QStringLiteral("(2010,0050) CS [24CMX24CM] ")));
    QVERIFY(log.contains(QStringLiteral("(2000,0030) CS [PAPER] ")));
    QVERIFY(log.contains(QStringLiteral("(2010,0140) CS [NO] ")));
}

// The class with Q_OBJECT is declared in a source file, so the generated moc code has to be
// included below, after the declaration it refers to.
KALVORA_TEST_GUILESS_MAIN(TestDicomPrint)
#include "test_dicomprint.moc"
