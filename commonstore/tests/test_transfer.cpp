// Blocking transfer helpers against the recording loopback server: what goes
// on the wire, result codes, log lines, files left on disk, and the waits.
#include "ctestenvironment.h"
#include "dicomfixtures.h"
#include "crecordinghttpserver.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "creadresult.h"
#include "transfer/cfiletransferhelper.h"
#include "practice/cpracticeshelper.h"

#include "chttpclient.h"
#include "x9ds/simageinfo.h"
#include "zezedor/spracticeinfo.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using kalvora::CCommonstore;
using kalvora::CFileTransferHelper;
using kalvora::CRecordsetData;
using kprestclient::CHttpClient;

namespace {

// Collects the logger's console lines as "<level letter> <text>".
class CLogLines
{
public:
    // Sets the logger up so that its output can be parsed: the ini sends every level to the
    // console under the component Main, which is the form handler() recognises. The file lives in
    // m_dir, so the collector leaves nothing behind once it is destroyed.
    CLogLines()
    {
        const QString ini = m_dir.filePath(QStringLiteral("Logsink.ini"));
        QFile file(ini);
        if (file.open(QIODevice::WriteOnly))
            file.write("[Logsink]\ntarget=console\nlevel=trace\ncomponent=Main\n");
        // Closing flushes the buffered text to disk. LoadConfig opens the file by its path and
        // would otherwise read an empty or partial one.
        file.close();
        Logsink::GetInstance().LoadConfig(QFile::encodeName(ini).constData());
        // The pointer is set before the handler is installed, because the handler is a static
        // function and reaches this object through current(). A message arriving in between would
        // be dropped.
        current() = this;
        m_previous = qInstallMessageHandler(&CLogLines::handler);
    }
    // The previous handler goes back before the pointer is cleared, so no message meets the
    // collecting handler after its object is gone.
    ~CLogLines()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    void clear() { m_lines.clear(); }
    const QStringList& lines() const { return m_lines; }
    // Matches a whole line, level letter included, so callers pass for example "D CGetPractices :
    // Not responding". For a fragment use count().
    bool has(const QString& line) const { return m_lines.contains(line); }
    // Counts lines that contain the fragment, not occurrences: a line holding it twice adds one.
    int count(const QString& part) const
    {
        int n = 0;
        for (const QString& line : m_lines)
            n += line.contains(part) ? 1 : 0;
        return n;
    }

private:
    // Returns a reference to a function-local static so that the constructor and destructor can
    // assign through it. There is one slot, so a second collector alive at the same time would
    // take over from the first.
    static CLogLines*& current()
    {
        static CLogLines* instance = nullptr;
        return instance;
    }
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // For example "[D][Main  ] CGetPractices : Not responding" gives the captures "D" and
        // "CGetPractices : Not responding". The padding after Main is skipped, and the dot option
        // keeps a message with line breaks in one piece.
        static const QRegularExpression form(QStringLiteral("^\\[([TDIWC])\\]\\[Main\\s*\\] (.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = form.match(text);
        // A line in the logger's form is stored and swallowed. Other messages, such as Qt's own
        // warnings, go on to the handler that was installed before, so they still show in the test
        // output.
        if (current() && match.hasMatch()) {
            current()->m_lines.append(match.captured(1) + QLatin1Char(' ') + match.captured(2));
            return;
        }
        if (current() && current()->m_previous)
            current()->m_previous(type, context, text);
    }

    QTemporaryDir m_dir;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

QByteArray json(const char* text) { return QByteArray(text); }

} // namespace

// The server, client, scratch folder and log collector are shared by all slots. QtTest runs
// initTestCase() once and init() before every data row, which resets the server, the lines and the
// waits. Files in m_dir stay until the end, so tests use names or subfolders of their own wherever
// a leftover could change a result.
class TestTransfer : public QObject
{
    Q_OBJECT
private:
    ktest::CRecordingHttpServer m_server;
    CHttpClient m_client;
    QTemporaryDir m_dir;
    // Owned by this class and alive from initTestCase() to cleanupTestCase(). init() uses it
    // without a check, which holds because QtTest runs no test function when initTestCase() has
    // failed.
    CLogLines* m_log = nullptr;

    // Writes a file below m_dir, creating the folders named in it ("up/file.lay" makes "up") and
    // replacing an earlier file of that name. Returns the full path, or an empty string when the
    // file cannot be opened.
    QString writeFile(const QString& name, const QByteArray& data)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(data);
        // The local QFile is destroyed on return, which flushes and closes it, so the caller can
        // hand the path straight to a helper.
        return path;
    }
    // Passes the three waits through the process environment. They outlive the test that sets
    // them, so init() puts the long values back, and waits() changes them between calls within one
    // slot.
    static void setWaits(const char* request, const char* list, const char* transfer)
    {
        qputenv("KALVORA_WAIT_REQUEST", request);
        qputenv("KALVORA_WAIT_LIST", list);
        qputenv("KALVORA_WAIT_TRANSFER", transfer);
    }

private slots:
    void initTestCase()
    {
        // Qt looks for its MIME definitions in a "mime" folder below the XDG data directories. The
        // link offers the system's definitions inside the test's own data directory. QFile::link
        // fails when the name already exists, so that directory must start without one.
        QVERIFY(QFile::link(QStringLiteral("/usr/share/mime"), ktest::environment().xdgDataDir() + QStringLiteral("/mime")));
        QVERIFY(m_server.start());
        // The address is taken after the server has started, so the client is pointed at a
        // listening server.
        m_client.setBaseUrl(m_server.baseUrl());
        m_log = new CLogLines;
    }
    void cleanupTestCase() { delete m_log; }

    // A cached download is used only when it reads as its kind; one left
    // empty or cut short (a full disk, an earlier version's write) is not.
    void cachedFileIsChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("usable");
        // The picture is encoded in memory, so the row holds a complete PNG that really decodes,
        // and a cut version can be taken from the same bytes.
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
        const QByteArray layout = "<?xml version=\"1.0\"?><Layout Name=\"a\"><View ID=\"1\"/></Layout>";
        QTest::newRow("layout") << "VWR_a.lay" << layout << true;
        QTest::newRow("layout empty") << "VWR_b.lay" << QByteArray() << false;
        // The layout is 61 bytes, so half of it is 30: the XML declaration takes 21 and the rest
        // ends at "<Layout N", inside the start tag. The file is not empty but cannot be parsed.
        QTest::newRow("layout cut") << "VWR_c.lay" << layout.left(layout.size() / 2) << false;
        QTest::newRow("template not XML") << "Chart.tpl" << QByteArray("Service unavailable") << false;
        QTest::newRow("thumbnail") << "a.png" << png << true;
        // Eight bytes are exactly the PNG signature. A test of the leading bytes alone would
        // accept this file; the row demands that the picture itself can be read.
        QTest::newRow("thumbnail cut to its signature") << "b.png" << png.left(8) << false;
        // For an extension that is neither a layout, a template nor a picture the content is not
        // judged: "data" is no film, yet it passes. The next row shows that emptiness still fails.
        QTest::newRow("other kind") << "movie.mp4" << QByteArray("data") << true;
        QTest::newRow("other kind empty") << "empty.mp4" << QByteArray() << false;
    }
    void cachedFileIsChecked()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, usable);
        const QString path = m_dir.filePath(QStringLiteral("cache/") + name);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        // The byte count is compared so that a short write fails here and does not pass for a
        // result of the check. The close that follows brings the bytes to disk before
        // isCacheUsable() opens the path itself.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QCOMPARE(CFileTransferHelper::isCacheUsable(path), usable);
        // A path without a file counts as unusable too, so a caller need not test for existence
        // first.
        QVERIFY(!CFileTransferHelper::isCacheUsable(m_dir.filePath(QStringLiteral("cache/absent.lay"))));
    }
    // Runs before each data row. Clearing lets tests count requests and log lines from zero, and
    // the long waits undo what waits() left in the environment, so an ordinary call is not cut off
    // early.
    void init()
    {
        m_server.clear();
        m_server.setResponder(nullptr);
        m_log->clear();
        setWaits("5000", "5000", "5000");
    }

    // Refused before anything is sent: unaccepted types, files that do not open,
    // targets outside their folder.
    void refusals_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("logged"); // expected open-failure line, empty: none
        // The names follow the order of the lambdas in refusals(), because only the position
        // travels in the "index" column. A new case has to go in at the same place in both lists.
        // The first 12 rows are type refusals, and refusals() relies on that boundary.
        const char* rows[] = {"systemList-SET", "systemList-IMG", "multi-one-bad", "sysDownload-patientType",
                              "sysUpload-LVO", "sysOverwrite-25", "patientDownload-11", "patientDelete--1",
                              "patientOverwrite-11", "chartUpload-9", "thumbnail-2", "patientUpload-11",
                              "sysDownload-parent", "sysDownload-absolute", "sysDownload-nested-parent",
                              "patientDownload-parent", "multi-parent", "sysUpload-missing", "pdf-missing",
                              "image-missing", "overwrite-missing", "patientUpload-missing", "chart-missing",
                              "overwrite-thumbnail-missing"};
        for (int i = 0; i < int(sizeof(rows) / sizeof(rows[0])); ++i)
            QTest::newRow(rows[i]) << i << QString();
    }
    // Runs the one call that belongs to the row and expects -6009, the code for input turned down
    // on this side. The server must then have seen nothing.
    void refusals()
    {
        QFETCH(int, index);
        // A folder per row, so the later check that it does not exist cannot be upset by another
        // row.
        const QString folder = m_dir.filePath(QStringLiteral("refused/%1").arg(index));
        const QString missing = m_dir.filePath(QStringLiteral("no-such-file.bin"));
        const QString local = writeFile(QStringLiteral("local.bin"), "data");
        QVector<QString> names;
        CHttpClient* c = &m_client;
        // One bad entry refuses a whole multi-file call: types 1 and 12 are accepted in
        // downloads(), so 11 alone is the cause here. Targets are judged by where they lead: in
        // "Custom/../../x" the first ".." only cancels "Custom" and the second leaves the folder.
        // A backslash counts as a separator as well. In the last call the main file opens and the
        // missing thumbnail alone is enough.
        const QVector<std::function<int()>> calls = {
            [&] { return CFileTransferHelper::getSystemFileList(c, 11, &names); },
            [&] { return CFileTransferHelper::getSystemFileList(c, 0, &names); },
            [&] { return CFileTransferHelper::downloadMultiFilesFromServer(c, {1, 12, 11}, {"a", "b", "c"}, folder, "x.zip"); },
            [&] { return CFileTransferHelper::downloadSystemFileFromServer(c, 10, "x", folder); },
            [&] { return CFileTransferHelper::uploadSystemFileToServer(c, 12, local, nullptr); },
            [&] { return CFileTransferHelper::overwriteSystemFileOnServer(c, 25, "x", local); },
            [&] { return CFileTransferHelper::downloadPatientFileFromServer(c, 11, "x", folder); },
            [&] { return CFileTransferHelper::deletePatientFileFromServer(c, -1, "x"); },
            [&] { return CFileTransferHelper::overwritePatientFile(c, 11, "x", local); },
            [&] { return CFileTransferHelper::uploadChartFileToServer(c, 9, "C1", local, QString(), nullptr); },
            [&] { return CFileTransferHelper::uploadThumbnailFile(c, 2, local, "x", nullptr); },
            [&] { return CFileTransferHelper::uploadPatientFile(c, 11, QString(), local, "x", nullptr); },
            [&] { return CFileTransferHelper::downloadSystemFileFromServer(c, 12, "../x", folder); },
            [&] { return CFileTransferHelper::downloadSystemFileFromServer(c, 12, m_dir.filePath("abs"), folder); },
            [&] { return CFileTransferHelper::downloadSystemFileFromServer(c, 12, "Custom/../../x", folder); },
            [&] { return CFileTransferHelper::downloadPatientFileFromServer(c, 3, "..\\x", folder); },
            [&] { return CFileTransferHelper::downloadMultiFilesFromServer(c, {1}, {"a"}, folder, "../x.zip"); },
            [&] { return CFileTransferHelper::uploadSystemFileToServer(c, 11, missing, nullptr); },
            [&] { return CFileTransferHelper::uploadPDFFileToServer(c, "C1", missing); },
            [&] { return CFileTransferHelper::uploadImageFileToServer(c, "C1", 0, QString(), missing, nullptr, QString(), QString()); },
            [&] { return CFileTransferHelper::overwriteSystemFileOnServer(c, 12, "x", missing); },
            [&] { return CFileTransferHelper::uploadPatientFile(c, 3, QString(), missing, "x", nullptr); },
            [&] { return CFileTransferHelper::uploadChartFileToServer(c, 7, "C1", missing, QString(), nullptr); },
            [&] { return CFileTransferHelper::overwritePatientFile(c, 1, "x", local, "t", missing); },
        };
        // Guards the pairing by position: adding or removing a lambda without touching the name
        // list is noticed here.
        QCOMPARE(calls.size(), 24);
        QCOMPARE(calls.at(index)(), -6009);
        // Runs the event loop briefly, so that a request sent by mistake reaches the loopback
        // server before the count is read.
        QTest::qWait(20);
        QCOMPARE(m_server.requestCount(), 0);
        // Type refusals log nothing; file refusals log one open-failure line.
        if (index < 12) {
            // The type is checked before any work on disk, so a refused type must not even leave
            // the target folder behind.
            QVERIFY2(m_log->lines().isEmpty(), qPrintable(m_log->lines().join('\n')));
            QVERIFY(!QDir(folder).exists());
        } else {
            // Exactly one line, so a refusal is neither silent nor reported twice on its way out.
            QCOMPARE(m_log->lines().size(), 1);
            QVERIFY2(m_log->lines().first().contains(QStringLiteral(" : Faild to open file (")),
                     qPrintable(m_log->lines().first()));
            QVERIFY(!QFile::exists(m_dir.filePath("x")) && !QFile::exists(m_dir.filePath("refused/x.zip")));
        }
    }

    // Each operation's request on the wire, its result and its success line.
    void wire_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("success");
        // The log field stays null where no fixed line is listed. For several of those rows the
        // success line contains the path of the uploaded file, which is made in wire() and
        // compared there.
        struct SRow { const char* name = nullptr; const char* method = nullptr; const char* target = nullptr; const char* log = nullptr; };
        // Names are percent-encoded in the target but logged as given. "a b.dcm" becomes a%20b.dcm
        // and "C/1" becomes C%2F1; a plain slash would split the chart number into two path
        // segments. The order of the rows must match the calls in wire().
        const SRow rows[] = {
            {"deleteImage", "DELETE", "/api/v1/x9ds/imagesbyfileandchartno/file/a%20b.dcm/chartno/C%2F1",
             "CDeleteImagesByFileAndChartNo : A patient image has been deleted. (ChartNo : C/1) (File Name : a b.dcm)."},
            {"imageList", "POST", "/api/v1/x9ds/imagesbychartno",
             "CPostImagesByChartNo : A patient image file list has been retrieved."},
            {"systemList", "GET", "/api/v1/fs/sysfilesbytype/type/LMO",
             "CGetSysFilesByType : A system file list has been retrieved. (File Type : LMO)."},
            {"overwriteSystem", "POST", "/api/v1/fs/sysfilesforupdate",
             "CPostSysFilesForUpdate : A file has been overwritten on server. (File Type : LMI) (File Name : srv.lay)."},
            {"acqMode", "PUT", "/api/v1/x9ds/imagesbyfileforacqmode",
             "CPutImagesByFileForAcqmode : A image AcqMode has been deleted. (AcqMode : ) (File Name : i.dcm)."},
            {"uploadSystem", "POST", "/api/v1/fs/sysfiles", nullptr},
            {"pdf", "POST", "/epiapi/analysischarts", nullptr},
            {"practices", "GET", "/api/v1/zezedor/practices", "CGetPractices : Practices has been retrieved."},
            {"deletePatient", "DELETE", "/api/v1/fs/filesbytypeandpath/type/CHT/path/h%201.xml",
             "CDeleteFilesByTypeAndPath : A patient file has been deleted. (File Type : CHT) (File Name : h 1.xml)."},
            {"overwritePatient", "POST", "/api/v1/fs/filesforupdate",
             "CPostFilesForUpdate : A file has been overwritten on server. (File Type : CTH) (File Name : s.jpg)."},
            {"chart", "PUT", "/api/v1/zezedor/patientcharts",
             "CPutPatientCharts : A patient chart has been updated. (Chart no : C1) (File : h.xml)."},
            {"chartUpload", "POST", "/api/v1/fs/filesbychartnor2", nullptr},
            {"photo", "POST", "/api/v1/fs/filesbychartno", nullptr},
            {"tag", "POST", "/api/v1/fs/filesbychartno", nullptr},
            {"thumbnail", "POST", "/api/v1/fs/filesbychartno", nullptr},
            {"tagPlainForm", "POST", "/api/v1/fs/filesbychartno", nullptr},
        };
        // A null log turns into an empty string, which wire() takes as "no common line to check".
        for (int i = 0; i < int(sizeof(rows) / sizeof(rows[0])); ++i)
            QTest::newRow(rows[i].name) << i << QByteArray(rows[i].method) << QByteArray(rows[i].target)
                                        << (rows[i].log ? QString::fromUtf8(rows[i].log) : QString());
    }
    // Runs one operation against one scripted reply, then checks in three layers: method and
    // target, the success line where the row has one, and the body or returned values in the
    // switch.
    void wire()
    {
        QFETCH(int, index);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QString, success);
        CHttpClient* c = &m_client;
        const QString local = writeFile(QStringLiteral("up/file.lay"), "<layout/>");
        // The bytes begin like a JPEG file and the name ends in .jpg, in keeping with the
        // image/jpeg content type expected further down. The escape \xe0 ends before "j", since
        // that is not a hex digit.
        const QString thumb = writeFile(QStringLiteral("up/thumb.jpg"), "\xff\xd8\xff\xe0jpeg");
        // Both lists start with an entry, so the checks below tell replacing from appending: two
        // images must come back, not three, and "stale" must be gone.
        QVector<kpquellarclient::x9ds::SImageInfo> images {kpquellarclient::x9ds::SImageInfo()};
        QVector<QString> names {QStringLiteral("stale")};
        QString stored;
        kpquellarclient::zezedor::SPracticeInfo practice;
        // One reply carries the fields of all the operations, so it fits whichever row runs. An
        // operation picks its own field and must tolerate the others.
        m_server.enqueueBytes(200, json(R"({"errorCode":0,"updatedFileName":"stored.x","fileList":["b","a"],
                                          "vecImageInfo":[{"nImageID":4},{"nImageID":5}],
                                          "practice":{"name":"Clinic"}})"), "application/json");
        const QVector<std::function<int()>> calls = {
            [&] { return CFileTransferHelper::deleteImageFromServer(c, "C/1", "a b.dcm"); },
            [&] { return CFileTransferHelper::getPatientImageList(c, "C1", &images); },
            [&] { return CFileTransferHelper::getSystemFileList(c, 14, &names); },
            [&] { return CFileTransferHelper::overwriteSystemFileOnServer(c, 15, "srv.lay", local); },
            [&] { return CFileTransferHelper::setImageAcqModeOnServer(c, "i.dcm", QString()); },
            [&] { return CFileTransferHelper::uploadSystemFileToServer(c, 11, local, &stored); },
            [&] { return CFileTransferHelper::uploadPDFFileToServer(c, "C1", local); },
            [&] { return kalvora::CPracticesHelper::getPractices(c, &practice); },
            [&] { return CFileTransferHelper::deletePatientFileFromServer(c, 8, "h 1.xml"); },
            [&] { return CFileTransferHelper::overwritePatientFile(c, 9, "s.jpg", local, "t.jpg", thumb); },
            [&] { return CFileTransferHelper::updatePatientChart(c, "C1", "h.xml", QString()); },
            [&] { return CFileTransferHelper::uploadChartFileToServer(c, 8, "C1", local, thumb, &stored); },
            [&] { return CFileTransferHelper::uploadPatientPhoto(c, local, &stored); },
            [&] { return CFileTransferHelper::uploadTagFile(c, local, "CEPH.dcm", &stored); },
            [&] { return CFileTransferHelper::uploadThumbnailFile(c, 1, local, "CEPH.dcm", &stored); },
            [&] { return CFileTransferHelper::uploadPatientFile(c, local, "CEPH.dcm", &stored); },
        };
        QCOMPARE(calls.at(index)(), 0);
        // One operation means one request. A repeat or an extra follow-up would show here,
        // although the result code would still be 0.
        QCOMPARE(m_server.requestCount(), 1);
        const ktest::SRecordedRequest& r = m_server.last();
        QCOMPARE(r.method, method);
        QCOMPARE(r.target, target);
        if (!success.isEmpty())
            QVERIFY2(m_log->has(QStringLiteral("D ") + success), qPrintable(m_log->lines().join('\n')));

        const QJsonObject body = r.json();
        auto part = [&r](const char* name) { return r.part(name) ? r.part(name)->body : QByteArray("<none>"); };
        // The numbers are positions in the row list of wire_data(). The two delete operations, 0
        // and 8, fall to the default: they are covered by method, target and log line.
        switch (index) {
        case 1:
            // The comparison is between parsed objects, so the order of keys does not matter, but
            // a missing or additional key does. It also fixes the request to the first 1000
            // entries.
            QCOMPARE(body, QJsonDocument::fromJson(R"({"strChartNo":"C1","pageNum":0,"numItems":1000})").object());
            QCOMPARE(images.size(), 2);
            QCOMPARE(images.at(1).nImageID, 5);
            break;
        case 2:
            // The names come back in the server's order and are not sorted.
            QCOMPARE(names, (QVector<QString> {"b", "a"}));
            break;
        case 3:
            // The list is compared in order, so the sequence of the parts is fixed along with
            // their names. The file goes out under the server's name, not under the local one.
            QCOMPARE(r.partNames(), (QList<QByteArray> {"type", "attachedFileName", "attachedFile"}));
            QCOMPARE(part("type"), QByteArray("LMI"));
            QCOMPARE(part("attachedFileName"), QByteArray("srv.lay"));
            QCOMPARE(part("attachedFile"), QByteArray("<layout/>"));
            break;
        case 4:
            // A null mode is sent as an empty string; the key is neither dropped nor set to JSON
            // null.
            QCOMPARE(body, QJsonDocument::fromJson(R"({"strImgFileName":"i.dcm","strAcqMode":""})").object());
            break;
        case 5:
            QCOMPARE(part("type"), QByteArray("SET"));
            QCOMPARE(part("attachedFileName"), QByteArray("file.lay"));
            QCOMPARE(stored, QStringLiteral("stored.x"));
            QVERIFY(m_log->has(QStringLiteral("D CPostSysFiles : A system file has been uploaded on server. (File Type : SET) (File Name : %1).").arg(local)));
            break;
        case 6:
            QCOMPARE(r.partNames(), (QList<QByteArray> {"chartNumber", "attachedFile", "attachedFileName"}));
            QCOMPARE(part("attachedFileName"), QByteArray("file.lay"));
            QVERIFY(m_log->has(QStringLiteral("D CPostPDFFileByChartNo : A PDF document file has been uploaded to server. (File Name : %1).").arg(local)));
            // This operation logs a second line on success besides the usual one.
            QVERIFY(m_log->has(QStringLiteral("D CPostPDFFileByChartNo : Uploaded PDF to PMS Server")));
            break;
        case 7:
            QCOMPARE(practice.name, QStringLiteral("Clinic"));
            break;
        case 9:
            QCOMPARE(r.partNames(), (QList<QByteArray> {"fileType", "attachedFile", "attachedFileName", "thumbnailFile", "thumbnailFileName"}));
            QCOMPARE(part("thumbnailFile"), QByteArray("\xff\xd8\xff\xe0jpeg"));
            QCOMPARE(r.part("thumbnailFile")->contentType, QByteArray("image/jpeg"));
            break;
        case 10: {
            QCOMPARE(body.value("chartNo").toString(), QStringLiteral("C1"));
            QCOMPARE(body.value("chartFileName").toString(), QStringLiteral("h.xml"));
            const QString stamp = body.value("updatedDateTime").toString();
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")).match(stamp).hasMatch(), qPrintable(stamp));
            // The stamp has whole seconds and no zone, so it is parsed as local time. The distance
            // is taken as an absolute value because secsTo() is negative for a stamp ahead of the
            // clock. A stamp written in UTC would fail wherever the local offset is a minute or
            // more.
            QVERIFY(qAbs(QDateTime::fromString(stamp, Qt::ISODate).secsTo(QDateTime::currentDateTime())) < 60);
            break;
        }
        case 11:
            QCOMPARE(r.partNames(), (QList<QByteArray> {"chartNo", "attachedFile", "attachedFileName", "fileType", "thmFile", "isImported"}));
            // Here the part holds the full local path with "|History" appended, whereas the
            // system, PDF and tag uploads send the bare "file.lay".
            QCOMPARE(part("attachedFileName"), (local + QStringLiteral("|History")).toUtf8());
            QCOMPARE(part("fileType"), QByteArray("CHT"));
            QCOMPARE(part("isImported"), QByteArray("false"));
            QCOMPARE(stored, QStringLiteral("stored.x"));
            QVERIFY(m_log->has(QStringLiteral("D CPostFilesByChartNoR2 : A patient file has been uploaded to server. (File Type : CHT) (File Name : %1).").arg(local)));
            break;
        case 12:
            QCOMPARE(r.partNames(), (QList<QByteArray> {"chartNo", "attachedFile", "attachedFileName", "fileType", "fileExt", "isImported"}));
            // The part must be there and be empty. The extension travels separately, as "lay"
            // without the dot.
            QCOMPARE(part("attachedFileName"), QByteArray());
            QCOMPARE(part("fileType"), QByteArray("PHI"));
            QCOMPARE(part("fileExt"), QByteArray("lay"));
            break;
        case 13:
        // uploadTagFile() and the short form of uploadPatientFile() must produce the same request,
        // so both rows share these checks. The given image name goes into "tagFile".
        case 15:
            QCOMPARE(r.partNames(), (QList<QByteArray> {"chartNo", "attachedFile", "attachedFileName", "fileType", "tagFile", "fileExt", "isImported"}));
            QCOMPARE(part("tagFile"), QByteArray("CEPH.dcm"));
            QCOMPARE(part("fileType"), QByteArray("TAG"));
            QCOMPARE(part("attachedFileName"), QByteArray("file.lay"));
            QCOMPARE(stored, QStringLiteral("stored.x"));
            break;
        case 14:
            // The same argument that a tag upload sends as "tagFile" goes out as "thmFile" for a
            // thumbnail.
            QCOMPARE(part("thmFile"), QByteArray("CEPH.dcm"));
            QCOMPARE(part("fileType"), QByteArray("THM"));
            QVERIFY(m_log->has(QStringLiteral("D CPostFilesByChartNo : A patient file has been uploaded to server. (File Type : THM) (File Name : %1).").arg(local)));
            break;
        default:
            break;
        }
    }

    // A reply with a non-zero "errorCode" fails every operation, with the failure line.
    void serverRefusalFails_data()
    {
        // One positive and one negative code, so a test for "greater than zero" in the reply
        // handling would not pass.
        QTest::addColumn<int>("errorCode");
        QTest::newRow("3") << 3;
        QTest::newRow("-1") << -1;
    }
    void serverRefusalFails()
    {
        QFETCH(int, errorCode);
        ktest::SScriptedReply refusal;
        refusal.body = QStringLiteral("{\"errorCode\":%1}").arg(errorCode).toUtf8();
        // Five calls follow, so the refusal is made the default reply instead of being queued once
        // per call.
        m_server.setDefaultReply(refusal);
        CHttpClient* c = &m_client;
        const QString local = writeFile(QStringLiteral("up/r.bin"), "r");
        // The out-parameters are filled beforehand to show that a refused call leaves the caller's
        // values alone.
        QVector<QString> names {QStringLiteral("keep")};
        kpquellarclient::zezedor::SPracticeInfo practice;
        practice.name = QStringLiteral("keep");
        // The result is -1 whatever code the server sent; the server's own number reaches the log
        // only.
        QCOMPARE(CFileTransferHelper::getSystemFileList(c, 1, &names), -1);
        QCOMPARE(names, QVector<QString> {"keep"});
        QCOMPARE(kalvora::CPracticesHelper::getPractices(c, &practice), -1);
        QCOMPARE(practice.name, QStringLiteral("keep"));
        QCOMPARE(CFileTransferHelper::deleteImageFromServer(c, "C1", "i.dcm"), -1);
        QCOMPARE(CFileTransferHelper::uploadSystemFileToServer(c, 11, local, nullptr), -1);
        QCOMPARE(CFileTransferHelper::deletePatientFileFromServer(c, 7, "t.xml"), -1);
        // Network error 0 is Qt's "no error": the exchange itself went well, and the failure comes
        // from the body alone.
        QVERIFY2(m_log->has(QStringLiteral("I CGetSysFilesByType : QNetworkReply::NetworkError (0), Quellar Response Error Code (%1)").arg(errorCode)),
                 qPrintable(m_log->lines().join('\n')));
        QVERIFY(m_log->has(QStringLiteral("I CDeleteImagesByFileAndChartNo : QNetworkReply::NetworkError (0), Quellar Response Error Code (%1), File Name (i.dcm)").arg(errorCode)));
        // The success lines of these five operations contain "has been", so a count of zero means
        // that none of them claimed success.
        QCOMPARE(m_log->count(QStringLiteral("has been")), 0);
        // Puts the ordinary default reply back for the tests that follow.
        m_server.setDefaultReply(ktest::SScriptedReply());
    }

    // Downloads land under their name only when they succeed; a failure leaves
    // neither an error body nor a truncated copy.
    void downloads()
    {
        CHttpClient* c = &m_client;
        const QString folder = m_dir.filePath(QStringLiteral("dl/deep/er"));
        // None of the download folder may exist yet, so the first download has to create the
        // nested path itself.
        QVERIFY(!QDir(folder).exists());
        const QByteArray layout("<layout v=\"2\"/>");
        m_server.enqueueBytes(200, layout);
        QCOMPARE(CFileTransferHelper::downloadSystemFileFromServer(c, 12, "VWR one.lay", folder), 0);
        QCOMPARE(m_server.last().target,
                 QByteArray("/api/v1/fs/sysfilesnoconversionbytypeandpath/type/LVO/path/VWR%20one.lay/conversion/false"));
        QFile file(QDir(folder).filePath("VWR one.lay"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), layout);
        file.close();
        QVERIFY(m_log->has(QStringLiteral("D CGetSysFilesNoConversionByTypeAndPath : A system file has been downloaded. (File Type : LVO) (File Name : VWR one.lay).")));

        // An HTTP error keeps the good copy and writes no error body anywhere.
        m_server.enqueueBytes(404, "{\"errorCode\":44}", "application/json");
        // The 404 is logged as 203, Qt's number for content not found. The server code is logged
        // as 0 although the body says 44, so the body of an HTTP error is not read for its code.
        QCOMPARE(CFileTransferHelper::downloadSystemFileFromServer(c, 12, "VWR one.lay", folder), -1);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), layout);
        file.close();
        QVERIFY(m_log->has(QStringLiteral("I CGetSysFilesNoConversionByTypeAndPath : QNetworkReply::NetworkError (203), Quellar Response Error Code (0), File Name (VWR one.lay)")));
        m_server.enqueueBytes(500, "oops");
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(c, 3, "new.kavrtag", folder), -1);
        QVERIFY(!QFile::exists(QDir(folder).filePath("new.kavrtag")));
        // The listing also catches a leftover under some other visible name, which a check for
        // "new.kavrtag" alone would miss.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList {"VWR one.lay"});

        // Patient file and multi-file archive.
        m_server.enqueueBytes(200, "TAGDATA");
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(c, 3, "CEPH_rs20230517_2.kavrtag", folder), 0);
        QCOMPARE(m_server.last().target, QByteArray("/api/v1/fs/filesbytypeandpath/type/OTG/path/CEPH_rs20230517_2.kavrtag"));
        QVERIFY(m_log->has(QStringLiteral("D CGetFilesByTypeAndPath : A patient file has been downloaded. (File Type : OTG) (File Name : CEPH_rs20230517_2.kavrtag).")));
        m_server.enqueueBytes(200, "PK\x03\x04zip");
        // Types and names are parallel lists: 1, 12 and 24 go out as THM, LVO and UTH, in step
        // with the three file names.
        QCOMPARE(CFileTransferHelper::downloadMultiFilesFromServer(c, {1, 12, 24}, {"a.jpg", "b.lay", "c.jpg"}, folder, "pack.zip"), 0);
        QCOMPARE(m_server.last().json(),
                 QJsonDocument::fromJson(R"({"method":"","fileType":["THM","LVO","UTH"],"fileName":["a.jpg","b.lay","c.jpg"],"skipOnError":false})").object());
        QVERIFY(m_log->has(QStringLiteral("D CPostMultiFilesInOne : A zip file has been downloaded. (File Name : pack.zip).")));
        // An empty selection is not refused on this side: the request is sent with an empty type
        // list, and no reply is queued for it, so the server's default answers.
        QCOMPARE(CFileTransferHelper::downloadMultiFilesFromServer(c, {}, {}, folder, "empty.zip"), 0);
        QCOMPARE(m_server.last().json().value("fileType").toArray().size(), 0);

        // A target that cannot be written: its name is taken by a folder.
        const QString locked = m_dir.filePath(QStringLiteral("locked"));
        // A folder with the file's name makes opening for writing fail for any user, whereas
        // withdrawn permissions would not stop root.
        QDir().mkpath(QDir(locked).filePath("x.kavrtag"));
        const int before = m_server.requestCount();
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(c, 3, "x.kavrtag", locked), -6009);
        // The target is opened before the request is made, so a failure there costs no traffic and
        // gives the same -6009 as the other local refusals. The count is compared with an earlier
        // one because this slot has already sent several requests.
        QCOMPARE(m_server.requestCount(), before);
        QVERIFY(m_log->has(QStringLiteral("I CFileTransferHelper::downloadPatientFileFromServer : Faild to open file (%1)").arg(QDir(locked).filePath("x.kavrtag"))));
    }

    // The copy of each kind this computer holds stays when its download
    // fails; only a patient file's 404 is the server's word that it has none.
    void failedDownloadKeepsTheCopy_data()
    {
        QTest::addColumn<int>("fileType");
        QTest::addColumn<bool>("system");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("absent");
        const QByteArray notFound("{\"errorCode\":404}");
        const QByteArray refused("{\"errorCode\":5}");
        QTest::newRow("tag, absent") << 3 << false << "C_rs20240201_1.kavrtag" << 404 << notFound << true;
        QTest::newRow("tag, server error") << 3 << false << "C_rs20240201_1.kavrtag" << 500 << QByteArray("oops") << false;
        // Status 200 with a non-zero code in the body is a failure as well, and it says nothing
        // about the file being absent.
        QTest::newRow("calibration tag, refused") << 2 << false << "C.tag" << 200 << refused << false;
        QTest::newRow("thumbnail, unavailable") << 1 << false << "Ct_rs20240201_1.jpg" << 503 << QByteArray() << false;
        QTest::newRow("chart, absent") << 7 << false << "CHART_K0002_000001.xml" << 404 << notFound << true;
        QTest::newRow("chart, refused") << 8 << false << "CHART_K0002_000002.xml" << 200 << refused << false;
        QTest::newRow("settings, server error") << 11 << true << "KalvoraSharingSetting.xml" << 500 << QByteArray("oops") << false;
        // The expected value is false despite the 404, because a system download is given no read
        // state to report into.
        QTest::newRow("layout, absent") << 12 << true << "Custom.lay" << 404 << notFound << false;
    }
    void failedDownloadKeepsTheCopy()
    {
        QFETCH(int, fileType);
        QFETCH(bool, system);
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // The row's name becomes the folder: two rows use the same file name and must not see each
        // other's copy.
        const QString folder = m_dir.filePath(QStringLiteral("kept/") + QString::fromLatin1(QTest::currentDataTag()));
        const QByteArray held("this computer's copy");
        QVERIFY(!writeFile(QStringLiteral("kept/") + QString::fromLatin1(QTest::currentDataTag()) + QLatin1Char('/') + name,
                           held).isEmpty());
        m_server.enqueueBytes(status, body, "application/json");
        // A fresh state does not read as "none". The rows expecting false depend on that, above
        // all the system rows, which leave it untouched.
        kprestclient::CReadState read;
        const int result = system ? CFileTransferHelper::downloadSystemFileFromServer(&m_client, fileType, name, folder)
                                  : CFileTransferHelper::downloadPatientFileFromServer(&m_client, fileType, name, folder,
                                                                                       &read);
        // The exact code is left open here; what matters is that the failure is reported and the
        // copy survives.
        QVERIFY(result != 0);
        QTEST(read.isNone(), "absent");
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), held);
        // Hidden files are listed too, so a temporary download under a dot name would be noticed.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList {name});
    }

    // The request's own time-out ends the call; the caller's own wait only when
    // no finish arrives at all.
    void waits()
    {
        CHttpClient* c = &m_client;
        QVector<QString> names;

        // The request wait of 200 is far below the list wait of 5000, so the request gives up
        // first. It ends as cancelled, Qt's network error 5, and the caller gets an ordinary
        // finish. That is why "Not responding" must not appear.
        setWaits("200", "5000", "5000");
        m_server.enqueueSilence();
        QCOMPARE(CFileTransferHelper::getSystemFileList(c, 1, &names), -1);
        QVERIFY(m_log->has(QStringLiteral("I CGetSysFilesByType on timeout")));
        QVERIFY(m_log->has(QStringLiteral("I CGetSysFilesByType : QNetworkReply::NetworkError (5), Quellar Response Error Code (0)")));
        QCOMPARE(m_log->count(QStringLiteral("Not responding")), 0);

        m_log->clear();
        // The reverse case: the list wait of 200 runs out while the request is still pending, so
        // the caller leaves without a finish. The null result pointer is not reached, as no answer
        // comes.
        setWaits("5000", "200", "5000");
        m_server.enqueueSilence();
        QCOMPARE(kalvora::CPracticesHelper::getPractices(c, nullptr), -1);
        QCOMPARE(m_log->lines(), QStringList {"D CGetPractices : Not responding"});
        // Runs the event loop a little longer, so that a late finish of the abandoned request
        // would have time to add a second line.
        QTest::qWait(50);
        QCOMPARE(m_log->lines(), QStringList {"D CGetPractices : Not responding"});

        // Uploads and downloads run under the transfer wait, not the shorter request wait.
        m_log->clear();
        // The replies come after 400, which lies between the two short waits of 100 and the
        // transfer wait of 3000. Success therefore shows that the transfer wait governs both the
        // upload and the download.
        setWaits("100", "100", "3000");
        const QString local = writeFile(QStringLiteral("up/slow.bin"), "s");
        m_server.enqueueJson(200, QJsonObject {{"errorCode", 0}, {"updatedFileName", "slow.bin"}}, 400);
        QString stored;
        QCOMPARE(CFileTransferHelper::uploadSystemFileToServer(c, 11, local, &stored), 0);
        QCOMPARE(stored, QStringLiteral("slow.bin"));
        m_server.enqueueBytes(200, "late", "application/octet-stream", 400);
        QCOMPARE(CFileTransferHelper::downloadSystemFileFromServer(c, 13, "late.bin", m_dir.filePath("dl")), 0);

        // A transfer that outlasts its wait ends with the request's time-out, not the caller's.
        setWaits("100", "100", "300");
        m_server.enqueueSilence();
        QCOMPARE(CFileTransferHelper::uploadSystemFileToServer(c, 11, local, &stored), -1);
        QVERIFY(m_log->has(QStringLiteral("I CPostSysFiles on timeout")));
        QCOMPARE(m_log->count(QStringLiteral("Not responding")), 0);
        QVERIFY(!QFile::exists(m_dir.filePath("dl/never.bin")));
        m_server.enqueueSilence();
        QCOMPARE(CFileTransferHelper::downloadSystemFileFromServer(c, 13, "never.bin", m_dir.filePath("dl")), -1);
        QVERIFY(!QFile::exists(m_dir.filePath("dl/never.bin")));
    }

    // Without a client nothing can be sent. The arguments are otherwise valid and the upload file
    // exists, so the result is -1, not the -6009 of refused input, and no open-failure line is
    // due.
    void sendRefusedIsQuiet()
    {
        QVector<QString> names;
        QCOMPARE(CFileTransferHelper::getSystemFileList(nullptr, 1, &names), -1);
        const QString local = writeFile(QStringLiteral("up/q.bin"), "q");
        QCOMPARE(CFileTransferHelper::uploadSystemFileToServer(nullptr, 11, local, nullptr), -1);
        QCOMPARE(CFileTransferHelper::downloadSystemFileFromServer(nullptr, 12, "q.lay", m_dir.filePath("dlq")), -1);
        QVERIFY(!QFile::exists(m_dir.filePath("dlq/q.lay")));
        QVERIFY2(m_log->lines().isEmpty(), qPrintable(m_log->lines().join('\n')));
    }

    // Image upload: parts from the kind table, then the acquisition mode for
    // cephalograms and DICOM files.
    void imageUpload_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("override");
        QTest::addColumn<bool>("dicom");
        QTest::addColumn<QByteArray>("modality");
        QTest::addColumn<QByteArray>("acqMode"); // empty: no part
        QTest::addColumn<bool>("followUp");
        // The last column follows the rule for the extra request: this row has it as a
        // cephalogram, the DICOM rows because of the file. The "override" row sends a mode but is
        // neither, so it has none; "panorama-dicom" has no mode and still has one.
        QTest::newRow("ceph-lateral") << 11 << "" << false << QByteArray("eCephalo") << QByteArray("Lateral") << true;
        QTest::newRow("photo3d-plain") << 4 << "" << false << QByteArray("eThreeDPhoto") << QByteArray() << false;
        QTest::newRow("photo3d-dicom") << 4 << "" << true << QByteArray("eThreeDPhoto") << QByteArray() << true;
        QTest::newRow("extra6") << 30 << "" << false << QByteArray("eOther") << QByteArray() << false;
        QTest::newRow("captured") << 40 << "" << false << QByteArray("eCapture") << QByteArray() << false;
        // Kind 0 stands for "Facial Lateral" in photoKinds_data(); the given text takes its place
        // in the request, while the modality still comes from the kind.
        QTest::newRow("override") << 0 << "Side" << false << QByteArray("eDSLR") << QByteArray("Side") << false;
        QTest::newRow("panorama-dicom") << 14 << "" << true << QByteArray("ePanorama") << QByteArray() << true;
    }
    void imageUpload()
    {
        QFETCH(int, kind);
        // The word is special to the compiler only after a member function's declarator, so it can
        // serve as a variable name here.
        QFETCH(QString, override);
        QFETCH(bool, dicom);
        QFETCH(QByteArray, modality);
        QFETCH(QByteArray, acqMode);
        QFETCH(bool, followUp);
        // A PNG signature with filler is enough for the plain rows, because the upload sends the
        // bytes as they are. The DICOM rows use a real fixture under a .dcm name.
        QByteArray content("\x89PNG\r\n\x1a\nimg");
        if (dicom) {
            QFile real(dicomtest::fixture(QStringLiteral("mono12.dcm")));
            QVERIFY(real.open(QIODevice::ReadOnly));
            content = real.readAll();
        }
        const QString image = writeFile(QStringLiteral("img/pic.%1").arg(dicom ? "dcm" : "png"), content);
        const QString thumb = writeFile(QStringLiteral("img/pic.jpg"), "\xff\xd8\xff\xe0jpeg");
        // The patient's images before the upload (its create lists them first), then the upload's answer.
        m_server.enqueueJson(200, QJsonObject {{"errorCode", 0}});
        // Replies are handed out in order, so this one has to come second. The mode request that
        // follows in some rows has none queued and gets the server's default.
        m_server.enqueueJson(200, QJsonObject {{"errorCode", 0}, {"updatedFileName", "C1_pic"}});
        QString stored;
        // The tag file does not exist. Unlike a missing image this does not stop the upload: it is
        // logged, the "tagFile" part is left out and the result is still 0.
        QCOMPARE(CFileTransferHelper::uploadImageFileToServer(&m_client, "C1", kind, override, image, &stored,
                                                              m_dir.filePath("img/none.tag"), thumb), 0);
        QCOMPARE(stored, QStringLiteral("C1_pic"));
        // Gives an unwanted third request time to arrive, so that the count of 2 means something.
        QTest::qWait(20);
        QCOMPARE(m_server.requestCount(), followUp ? 3 : 2);
        QCOMPARE(m_server.requests().first().target, QByteArray("/api/v1/x9ds/imagesbychartno"));
        const ktest::SRecordedRequest& upload = m_server.requests().at(1);
        QList<QByteArray> expected {"chartNo", "attachedFile", "attachedFileName", "fileType", "eGroupingMode",
                                    "eSourceType", "acqTime", "thmFile", "modality"};
        // The mode part sits between "modality" and "fileExt" and is left out entirely when there
        // is no mode; it is not sent empty.
        if (!acqMode.isEmpty())
            expected << "acqMode";
        expected << "fileExt" << "isImported";
        QCOMPARE(upload.partNames(), expected);
        QCOMPARE(upload.part("modality")->body, modality);
        if (!acqMode.isEmpty())
            QCOMPARE(upload.part("acqMode")->body, acqMode);
        // The upload's identity on the server, chosen before it is sent.
        QVERIFY(QDateTime::fromString(QString::fromLatin1(upload.part("acqTime")->body), Qt::ISODateWithMs).isValid());
        QCOMPARE(upload.part("eGroupingMode")->body, QByteArray("eX9Mode"));
        QCOMPARE(upload.part("eSourceType")->body, QByteArray("eKalvoraSourceType"));
        QCOMPARE(upload.part("isImported")->body, QByteArray("true"));
        QCOMPARE(upload.part("fileExt")->body, dicom ? QByteArray("dcm") : QByteArray("png"));
        QCOMPARE(upload.part("attachedFileName")->body, QFileInfo(image).fileName().toUtf8());
        QCOMPARE(upload.part("attachedFile")->body, content);
        QVERIFY(m_log->has(QStringLiteral("I CFileTransferHelper::uploadImageFileToServer : Faild to open file (%1)").arg(m_dir.filePath("img/none.tag"))));
        QVERIFY(m_log->has(QStringLiteral("D CPostFilesByChartNoR2 : A patient file has been uploaded to server. (File Type : IMG) (File Name : %1).").arg(image)));
        if (followUp) {
            const ktest::SRecordedRequest& put = m_server.requests().at(2);
            QCOMPARE(put.method, QByteArray("PUT"));
            // The mode is set on the name the server gave the image, "C1_pic", not on the local
            // "pic.dcm" or "pic.png". The upload must therefore have been answered first.
            QCOMPARE(put.json().value("strImgFileName").toString(), QStringLiteral("C1_pic"));
            // For DICOM files without a mode the request still goes out, with an empty string.
            QCOMPARE(put.json().value("strAcqMode").toString(), QString::fromLatin1(acqMode));
        }
    }

    // A new acquisition mode shows in the hub's patient image list: once the
    // server took it the list is asked again, after a refusal it is not.
    void acqModeRefreshesImageList_data()
    {
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<QStringList>("paths");
        const QString put = QStringLiteral("/api/v1/x9ds/imagesbyfileforacqmode");
        QTest::newRow("taken") << 0 << QStringList {put, QStringLiteral("/api/v1/x9ds/imagesbychartno")};
        QTest::newRow("refused") << 3 << QStringList {put};
    }
    void acqModeRefreshesImageList()
    {
        QFETCH(int, errorCode);
        QFETCH(QStringList, paths);
        // The hub holds a plain pointer to this local object. The guard is declared after it and
        // so runs first, which takes the pointer out before the object is destroyed, even when a
        // failed QCOMPARE leaves the function early.
        CRecordsetData recordsets(&m_client);
        QCOMPARE(recordsets.setChartNo(QStringLiteral("C1")), 0);
        CCommonstore::getInstance().setRecordsetData(&recordsets);
        const auto unset = qScopeGuard([] { CCommonstore::getInstance().setRecordsetData(nullptr); });
        // Selecting the chart may already have caused requests; they are dropped so that the list
        // below holds what the mode change triggers.
        m_server.clear();
        m_server.enqueueJson(200, QJsonObject {{"errorCode", errorCode}});
        QCOMPARE(CFileTransferHelper::setImageAcqModeOnServer(&m_client, "i.dcm", "Lateral"), errorCode ? -1 : 0);
        QStringList asked;
        for (const ktest::SRecordedRequest& request : m_server.requests())
            asked << QString::fromLatin1(request.path);
        // Compares the whole sequence, so the list request must come after the change, and after a
        // refusal nothing may follow.
        QCOMPARE(asked, paths);
    }

    void photoKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("modality");
        QTest::addColumn<QString>("acqMode");
        // The rows sit at the edges of the table: 24 is the last listed kind with a mode of its
        // own, 25 and 39 fall back to modality 11, 40 stands out with 10, and 41 and -1 lie
        // outside and fall back again. A fallback has an empty mode and is not reported as an
        // error.
        QTest::newRow("0") << 0 << 6 << "Facial Lateral";
        QTest::newRow("3") << 3 << 6 << "Facial Smile";
        QTest::newRow("4") << 4 << 7 << "";
        QTest::newRow("10") << 10 << 6 << "Bite";
        QTest::newRow("13") << 13 << 1 << "SMV";
        QTest::newRow("14") << 14 << 0 << "";
        QTest::newRow("15") << 15 << 0 << "TMJ";
        QTest::newRow("16") << 16 << 1 << "Carpus";
        QTest::newRow("18") << 18 << 9 << "Lower";
        QTest::newRow("24") << 24 << 6 << "Model Lower";
        QTest::newRow("25") << 25 << 11 << "";
        QTest::newRow("39") << 39 << 11 << "";
        QTest::newRow("40") << 40 << 10 << "";
        QTest::newRow("41") << 41 << 11 << "";
        QTest::newRow("-1") << -1 << 11 << "";
    }
    void photoKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, modality);
        QFETCH(QString, acqMode);
        // Neither -5 nor "stale" is expected by any row, so the function has to write both
        // results, also for unknown kinds and where the mode is empty.
        int m = -5;
        QString a = QStringLiteral("stale");
        CFileTransferHelper::getPhotoTypeName(kind, &m, &a);
        QCOMPARE(m, modality);
        QCOMPARE(a, acqMode);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc must be included after
// it; without that the meta-object code, which QtTest uses to find the slots, would be missing at
// link time.
KALVORA_TEST_GUILESS_MAIN(TestTransfer)
#include "test_transfer.moc"
