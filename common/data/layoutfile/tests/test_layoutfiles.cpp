// ".lay" files and the visible layout list on disk, the layout entries, and
// bringing layouts down from the server.
#include "cimagingserverstandin.h"
#include "clayoutfilemanager.h"
#include "clayoutinforeader.h"
#include "clayoutinfowriter.h"
#include "clclayoutitem.h"
#include "cvisiblelayoutlist.h"
#include "mutations.h"
#include "peakresident.h"
#include "programfolders.h"
#include "rsfixture.h"
#include "serverfixture.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "transfer/cservercopyguard.h"

#include <QBuffer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using kalvora::CLayoutFileManager;
using kalvora::CLayoutInfo;
using kalvora::SLayoutViewItem;

namespace {

// A file that cannot be opened gives a telling text instead of empty bytes, so the comparison
// fails with a visible reason.
QByteArray golden(const char* name)
{
    QFile file(QStringLiteral(LAYOUT_GOLDEN_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing golden file");
}

// The numbers go in as left, top, width, height, which is easy to mix up with corner coordinates:
// the right half of the area is 0.5, 0, 0.5, 1.
SLayoutViewItem tile(const QString& id, float left, float top, float width, float height, const QString& modality)
{
    SLayoutViewItem item;
    item.setId(id);
    item.setLeft(left);
    item.setTop(top);
    item.setWidth(width);
    item.setHeight(height);
    item.setModality(modality);
    return item;
}

// Parses the bytes into the given layout without clearing it first, which secondReadAppends()
// relies on. The error text is fetched on success too, because the reader is gone once this
// function returns.
bool readInto(CLayoutInfo* layout, const QByteArray& data, QString* error = nullptr)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    kalvora::CLayoutInfoReader reader(layout);
    const bool ok = reader.read(&buffer);
    if (error)
        *error = reader.errorString();
    return ok;
}

// Creates the parent folder, then writes without text mode so that the bytes land unchanged. A
// short write counts as failure. The QFile closes on return, so the content is on disk before the
// caller goes on.
bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A missing file and an empty one both give empty bytes; where the difference matters the tests
// ask QFile::exists() or compare with known content.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString viewerPath(const QString& name) { return kalvora::getViewerLayoutFolder() + QLatin1Char('/') + name; }
QString customPath(const QString& name) { return kalvora::getCustomLayoutFolder() + QLatin1Char('/') + name; }

// Method and path joined the way the recorded calls are listed, so it can filter them and count
// the archive requests.
const QString kPackage = QStringLiteral("POST /api/v1/fs/multifilesinone");

// An errorCode of 0 stands for success inside the body. The failure cases below send another code
// there, still under HTTP status 200.
QJsonObject listReply(const QStringList& names)
{
    return QJsonObject {{"errorCode", 0}, {"fileList", QJsonArray::fromStringList(names)}};
}

// Fixes the HTTP status at 200, so a test of an HTTP failure has to use rstest::reply() directly.
ktest::SScriptedReply json(const QJsonObject& object)
{
    return rstest::reply(200, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

class TestLayoutFiles : public QObject
{
    Q_OBJECT
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
    // Declared after the server it points to, and therefore destroyed before it.
    std::unique_ptr<rstest::CRoutes> m_routes;

private slots:
    void initTestCase()
    {
        // The server has to be running before its address is handed to the client on the next
        // line.
        QVERIFY(m_server.start());
        m_client.setBaseUrl(m_server.baseUrl());
        m_routes = std::make_unique<rstest::CRoutes>(&m_server);
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
    }
    // The store is reached through a global accessor, so it must not keep a pointer to a member of
    // this object once the tests are over.
    void cleanupTestCase() { kalvora::CCommonstore::getInstance().setHttpClient(nullptr); }
    void init()
    {
        m_routes->reset();
        // Tests below count on the missing folder, for instance to see a write fail before the
        // folder is made.
        QDir(kalvora::getViewerLayoutFolder()).removeRecursively();
    }

    // Compares the writer's output with a stored document, reads that output back, and finally
    // checks that a failing device is noticed.
    void writerIsByteExact()
    {
        CLayoutInfo layout;
        layout.setName(QStringLiteral("Two halves"));
        layout.setVersion(QStringLiteral("2.1.0"));
        layout.setLocale(QStringLiteral("de_DE"));
        layout.appendItem(tile("1", 0, 0, 0.5f, 1, QStringLiteral("Cephalo_Lateral")));
        layout.appendItem(tile("2", 0.5f, 0, 0.5f, 1, QString()));
        // The fractions have no exact decimal form and 1e-5 needs an exponent, which puts the
        // number text to the test; "None" covers the empty modality element.
        layout.appendItem(tile("3", 1.0f / 12, 5.0f / 12, 1e-5f, 0.25f, QStringLiteral("None")));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly | QIODevice::Text);
        QVERIFY(kalvora::CLayoutInfoWriter(&layout).write(&buffer));
        QCOMPARE(QString::fromUtf8(buffer.data()), QString::fromUtf8(golden("halves.lay")));

        // Read back: "None" and no modality are both empty; 1/12 is the nearest float.
        CLayoutInfo back;
        QVERIFY(readInto(&back, buffer.data()));
        QCOMPARE(back.getName(), QStringLiteral("Two halves"));
        QCOMPARE(back.getLocale(), QStringLiteral("de_DE"));
        QCOMPARE(back.getItemCount(), 3);
        QCOMPARE(back.getItemAt(0).getModality(), QStringLiteral("Cephalo_Lateral"));
        QVERIFY(back.getItemAt(1).getModality().isEmpty() && back.getItemAt(2).getModality().isEmpty());
        // QCOMPARE allows floats a relative difference of about 1e-5. 0.0833333 lies some 3e-8
        // from 1/12, a relative difference of about 4e-7, so it passes.
        QCOMPARE(back.getItemAt(2).getLeft(), 0.0833333f);
        QCOMPARE(back.getItemAt(1).getLeft(), 0.5f);

        // A device that refuses writing is reported.
        QBuffer readOnly;
        // The buffer is open, so write() gets past its null checks; the refused writes reach its
        // result through the stream writer's error state.
        readOnly.open(QIODevice::ReadOnly);
        QVERIFY(!kalvora::CLayoutInfoWriter(&layout).write(&readOnly));
    }

    // The tile count is given for failing documents too, since the tiles finished before the error
    // stay in the layout.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("tiles");
        const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        QTest::newRow("wrong root") << decl + "<Layouts Name=\"x\"><View ID=\"1\"/></Layouts>" << false << 0;
        QTest::newRow("empty file") << QByteArray() << false << 0;
        // The first view is closed and appended. The second breaks off inside its tag, so no start
        // element is delivered for it: one tile, and a failed read.
        QTest::newRow("truncated") << decl + "<Layout Name=\"x\"><View ID=\"1\"/><View ID=\"2\"" << false << 1;
        // The child element raises an error while the modality text is read, and readView() then
        // drops the tile it was building, so none is left.
        QTest::newRow("modality with a child")
            << decl + "<Layout><View ID=\"1\"><Modality>Photo<b/></Modality></View></Layout>" << false << 0;
        // The view with ID 9 sits inside an unknown element and is skipped along with it. In the
        // other view Left="abc" is no number and reads as 0, and the unknown attribute and child
        // are ignored.
        QTest::newRow("unknown skipped")
            << decl + "<Layout Name=\"x\" Extra=\"y\"><Note><View ID=\"9\"/></Note>"
                      "<View ID=\"1\" Left=\"abc\" Colour=\"red\"><Frame/><Modality>Panorama</Modality></View></Layout>"
            << true << 1;
        // No attribute is required: the name stays empty and the geometry is 0, yet the tile
        // counts.
        QTest::newRow("no attributes") << decl + "<Layout><View/></Layout>" << true << 1;
        // A declaration alone is not a document, so the stream ends prematurely.
        QTest::newRow("no element at all") << decl << false << 0;
        // The document is well formed, with 100000 nested elements against a bound of 256. It must
        // be refused for its depth although the deep part lies in an element that would be
        // skipped.
        QTest::newRow("nested past the bound")
            << decl + "<Layout Name=\"x\"><Note>" + QByteArray("<n>").repeated(100000) + QByteArray("</n>").repeated(100000)
                   + "</Note><View ID=\"1\"/></Layout>"
            << false << 0;
    }
    void reading()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, ok);
        QFETCH(int, tiles);
        CLayoutInfo layout;
        QString error;
        QCOMPARE(readInto(&layout, document, &error), ok);
        QCOMPARE(layout.getItemCount(), tiles);
        if (QByteArray(QTest::currentDataTag()) == "wrong root") {
            QCOMPARE(error, QStringLiteral("Invalid Kalvora Layout file format"));
            // The document does carry a name, on the wrong root. An empty name here shows that the
            // root is checked before anything is stored.
            QVERIFY(layout.getName().isEmpty());
        }
        if (QByteArray(QTest::currentDataTag()) == "nested past the bound") {
            QCOMPARE(error, QStringLiteral("The document is nested deeper than 256 levels."));
            // The name attribute comes before the deep part, so an empty name shows that the
            // refusal happens before readLayout() starts filling the model.
            QVERIFY(layout.getName().isEmpty());
        }
        // The rows that reach this are "unknown skipped" and "no attributes". They cover an
        // unreadable number and a missing one, both of which read as 0.
        if (tiles == 1 && ok) {
            const SLayoutViewItem item = layout.getItemAt(0);
            QCOMPARE(item.getLeft(), 0.0f);
            QCOMPARE(item.getWidth(), 0.0f);
        }
    }

    // Pins down that a reader adds to the layout it is given. The document has three tiles, so two
    // reads give six, and index 3 is the first tile of the second pass, with ID "1" again.
    void secondReadAppends()
    {
        const QByteArray document = golden("halves.lay");
        CLayoutInfo layout;
        QVERIFY(readInto(&layout, document));
        QVERIFY(readInto(&layout, document));
        QCOMPARE(layout.getItemCount(), 6);
        QCOMPARE(layout.getItemAt(3).getId(), QStringLiteral("1"));
    }

    void modalityLabels_data()
    {
        QTest::addColumn<QString>("modality");
        QTest::addColumn<QString>("label");
        // The rows after the model photos are not in the label table and must come back unchanged.
        // "photo_pa" among them shows that case matters.
        const char* rows[][2] = {
            {"Cephalo_Lateral", "Lateral\nCephalo"}, {"Cephalo_PA", "PA\nCephalo"}, {"Cephalo_SMV", "SMV\nCephalo"},
            {"Cephalo_Carpus", "Carpus\nCephalo"}, {"Photo_3D", "3D\nPhoto"}, {"Photo_Lateral", "Lateral\nPhoto"},
            {"Photo_PA", "PA\nPhoto"}, {"Photo_A45", "A45\nPhoto"}, {"Photo_Smile", "Smile\nPhoto"},
            {"Intraoral_Right", "IO\nRight"}, {"Intraoral_Front", "IO\nFront"}, {"Intraoral_Left", "IO\nLeft"},
            {"Intraoral_Upper", "IO\nUpper"}, {"Intraoral_Lower", "IO\nLower"}, {"Intraoral_Bite", "IO\nBite"},
            {"ModelPhoto", "ModelPhoto"}, {"ModelPhoto_Right", "ModelPhoto\nRight"},
            {"ModelPhoto_Front", "ModelPhoto\nFront"}, {"ModelPhoto_Left", "ModelPhoto\nLeft"},
            {"ModelPhoto_Upper", "ModelPhoto\nUpper"}, {"ModelPhoto_Lower", "ModelPhoto\nLower"},
            {"photo_pa", "photo_pa"}, {"Panorama", "Panorama"}, {"Clinic Logo", "Clinic Logo"}, {"None", "None"},
            {"", ""}};
        // row[0][0] is the first character of the name. It is zero for the empty name, which then
        // gets a readable row tag.
        for (const auto& row : rows)
            QTest::newRow(row[0][0] ? row[0] : "empty") << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
    void modalityLabels()
    {
        QFETCH(QString, modality);
        QFETCH(QString, label);
        QCOMPARE(tile("1", 0, 0, 1, 1, modality).getModalityLabel(), label);
    }

    void visibleLayoutList()
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly | QIODevice::Text);
        // With no custom names the stored document still has to match byte for byte, including the
        // empty custom group.
        QVERIFY(kalvora::CVisibleLayoutListWriter({QStringLiteral("VWR_Frame1x2.lay")}, {}).write(&out));
        QCOMPARE(QString::fromUtf8(out.data()), QString::fromUtf8(golden("visible_default_only.xml")));

        // The two lists are copied out after a failed read as well, so a test can see what a
        // refused document left behind. A new reader per call keeps names from piling up.
        auto read = [](const QByteArray& data, QStringList* defaults, QStringList* customs) {
            QBuffer in;
            in.setData(data);
            in.open(QIODevice::ReadOnly);
            kalvora::CVisibleLayoutListReader reader;
            const bool ok = reader.read(&in);
            *defaults = reader.getDefaultLayouts();
            *customs = reader.getCustomLayouts();
            return ok;
        };
        QStringList defaults, customs;
        // The custom group comes first in this document, which shows that the groups are told
        // apart by name and not by position.
        QVERIFY(read("<VisibleLayoutList><Viewer><Custom><Layout>User 2x2.lay</Layout></Custom>"
                     "<Default><Layout>VWR_A.lay</Layout><Layout>VWR_B.lay</Layout></Default></Viewer></VisibleLayoutList>",
                     &defaults, &customs));
        QCOMPARE(defaults, (QStringList {"VWR_A.lay", "VWR_B.lay"}));
        QCOMPARE(customs, QStringList {"User 2x2.lay"});
        // Unlike the groups, the viewer element has a fixed place: an unknown element in front of
        // it makes the read fail.
        QVERIFY(!read("<VisibleLayoutList><Other/><Viewer><Default><Layout>VWR_A.lay</Layout></Default></Viewer>"
                      "</VisibleLayoutList>", &defaults, &customs));
        QVERIFY(!read("<LayoutList><Viewer/></LayoutList>", &defaults, &customs));
        // The built-in name stands before the deeply nested part, so a reader that met the depth
        // only on the way would already have collected it.
        QVERIFY(!read("<VisibleLayoutList><Viewer><Default><Layout>VWR_A.lay</Layout></Default><Note>"
                          + QByteArray("<n>").repeated(100000) + QByteArray("</n>").repeated(100000)
                          + "</Note></Viewer></VisibleLayoutList>",
                      &defaults, &customs));
        // Refers to the last read alone, as the lambda overwrites both lists. Being empty, it
        // shows that the deep document was refused before any name was taken.
        QVERIFY(defaults.isEmpty());

        // The file is replaced whole, or not at all.
        const QString path = viewerPath(QStringLiteral("KalvoraVisibleLayoutList.xml"));
        // init() removed the folder and writeFile() does not create it, so this first attempt
        // fails. After mkpath() the same call succeeds.
        QVERIFY(kalvora::CVisibleLayoutListWriter({QStringLiteral("VWR_A.lay")}, {}).writeFile(path) == false);
        QVERIFY(QDir().mkpath(kalvora::getViewerLayoutFolder()));
        QVERIFY(kalvora::CVisibleLayoutListWriter({QStringLiteral("VWR_A.lay")}, {}).writeFile(path));
        QVERIFY(readFile(path).contains("<Layout>VWR_A.lay</Layout>"));
    }

    // Takes one entry through its life: no file, a layout set by hand, renames, a save, and a
    // second entry reading the result.
    void layoutEntries()
    {
        const QString custom = kalvora::getCustomLayoutFolder();
        kalvora::CLCLayoutItem entry(custom, QStringLiteral("User 2x2.lay"));
        QVERIFY(entry.isCustom());
        // No file of that name exists yet. The name and the thumbnail paths below come from the
        // constructor arguments and need no file.
        QVERIFY(!entry.getLayoutInfo());
        QCOMPARE(entry.getName(), QStringLiteral("User 2x2"));
        QCOMPARE(entry.getThumbnailPaths(),
                 (QStringList {custom + "/User 2x2_normal.png", custom + "/User 2x2_focused.png"}));
        QVERIFY(!entry.saveLayoutInfo()); // nothing to write yet

        // Created with new because setLayoutInfo() takes ownership; deleting it here would free it
        // twice.
        auto* layout = new CLayoutInfo;
        layout->appendItem(tile("1", 0, 0, 1, 1, QStringLiteral("Panorama")));
        entry.setLayoutInfo(layout);
        // The blanks separate two results: the file name is trimmed and becomes "Wide view.lay",
        // while the layout's own name keeps them.
        QVERIFY(entry.rename(QStringLiteral(" Wide view ")));
        QCOMPARE(entry.getFileName(), QStringLiteral("Wide view.lay"));
        QCOMPARE(entry.getLayoutInfo()->getName(), QStringLiteral(" Wide view "));
        QVERIFY(entry.saveLayoutInfo());
        // A second entry reads from disk, so the check does not just see the first entry's memory.
        kalvora::CLCLayoutItem reread(custom, QStringLiteral("Wide view.lay"));
        QVERIFY(reread.getLayoutInfo());
        QCOMPARE(reread.getLayoutInfo()->getItemAt(0).getModality(), QStringLiteral("Panorama"));

        // The ending is present already and must not be doubled.
        QVERIFY(entry.rename(QStringLiteral("Done.lay")));
        QCOMPARE(entry.getFileName(), QStringLiteral("Done.lay"));
        // The rename looks for ".lay" anywhere in the name, so this one gets no further ending
        // although it does not end in it.
        QVERIFY(entry.rename(QStringLiteral("Old.lay.bak")));
        QCOMPARE(entry.getFileName(), QStringLiteral("Old.lay.bak"));
        // The three names cover the parent step, the forward slash and the backslash. The file
        // name must remain the one accepted last.
        for (const char* bad : {"../Escape", "sub/Name", "a\\b"}) {
            QVERIFY(!entry.rename(QLatin1String(bad)));
            QCOMPARE(entry.getFileName(), QStringLiteral("Old.lay.bak"));
        }
        QVERIFY(!kalvora::CLCLayoutItem(kalvora::getViewerLayoutFolder(), QStringLiteral("VWR_A.lay")).isCustom());
    }

    // Starts from a folder holding some of the listed layouts and follows what is requested, what
    // is taken out of the reply archive, and what is logged. Later steps reuse the list route set
    // here.
    void downloadsOnlyMissingLayouts()
    {
        CLogCapture log({QStringLiteral("Main")});
        const QString list = QStringLiteral("/api/v1/fs/sysfilesbytype/type/LMO");
        // Five plain names and one that climbs out of the folder. A, C and E are created next, so
        // B and D are what is left to request.
        m_routes->set("GET", list, json(listReply({"A.lay", "B.lay", "C.lay", "D.lay", "E.lay", "../up.lay"})));
        for (const char* name : {"A.lay", "C.lay", "E.lay"})
            QVERIFY(writeFile(customPath(QLatin1String(name)), "kept"));
        // Two entries answer the request, one of them under a "Custom/" prefix. The rest must be
        // left out: a parent step, a name not requested, and two further D.lay in other folders
        // whose content would show if they replaced the right one.
        m_routes->set("POST", "/api/v1/fs/multifilesinone",
                      rstest::file(rstest::zipBytes({{"Custom/B.lay", "b"}, {"D.lay", "d"}, {"sub/..", "x"},
                                                     {"A.lay", "not asked for"}, {"other/D.lay", "other"},
                                                     {"../D.lay", "up"}})));
        QCOMPARE(CLayoutFileManager::downloadLayouts(CLayoutFileManager::kCustomLayouts), 0);
        const QJsonObject body = m_server.last().json();
        // The two arrays run in parallel, one type per name, hence the type twice for two files.
        QCOMPARE(body.value("fileType").toArray(), (QJsonArray {"LMO", "LMO"}));
        QCOMPARE(body.value("fileName").toArray(), (QJsonArray {"B.lay", "D.lay"}));
        QCOMPARE(readFile(customPath("B.lay")), QByteArray("b"));
        // The archive holds three entries ending in D.lay; "d" is the content of the one without a
        // folder.
        QCOMPARE(readFile(customPath("D.lay")), QByteArray("d"));
        // Entries in another folder that end in an asked name are other files: not asked for.
        // Each downloaded layout has the record of its server copy beside it.
        QCOMPARE(QDir(kalvora::getCustomLayoutFolder()).entryList(QDir::Files),
                 (QStringList {"A.lay", "B.lay", "B.lay.server", "C.lay", "D.lay", "D.lay.server", "E.lay",
                               "ViewerLayouts.zip"}));
        // An entry of a name not asked for replaces nothing.
        QCOMPARE(readFile(customPath("A.lay")), QByteArray("kept"));
        QVERIFY(log.contains(QStringLiteral("Skipped A.lay of %1: it was not asked for").arg(customPath("ViewerLayouts.zip"))));
        QVERIFY(QFile::exists(customPath("ViewerLayouts.zip")));
        QVERIFY(log.contains(QStringLiteral("Skipped the listed layout file name \"../up.lay\"")));

        // Everything present: the list only.
        m_server.clear();
        QCOMPARE(CLayoutFileManager::downloadLayouts(CLayoutFileManager::kCustomLayouts), 0);
        // With nothing missing, no archive is requested. clear() dropped the earlier requests, so
        // the list call stands alone.
        QCOMPARE(m_routes->calls(), QStringList {"GET " + list});

        // A failing archive is logged with its result.
        QFile::remove(customPath("B.lay"));
        m_routes->set("POST", "/api/v1/fs/multifilesinone", rstest::reply(500, "{}"));
        QVERIFY(CLayoutFileManager::downloadLayouts(CLayoutFileManager::kCustomLayouts) != 0);
        QVERIFY(log.contains(QStringLiteral("Failed to download viewer layout thumbnail files: -1")));

        // A type outside the layout types is reported and works on the viewer folder.
        CLogCapture asserts({QStringLiteral("common")});
        // The reply is scripted for type CTH, the type under which the unknown number 9 is
        // requested. An empty list then gives success, while the assertion is still logged.
        m_routes->set("GET", "/api/v1/fs/sysfilesbytype/type/CTH", json(listReply({})));
        QCOMPARE(CLayoutFileManager::downloadLayouts(9), 0);
        QVERIFY(!asserts.lines().filter(QStringLiteral("Expression: '0'")).isEmpty());
    }

    // Archives of the package request that are small but unpack past the
    // layouts' bound (honest entries of zeros, a zip64 entry of 10 GiB), or
    // lie about a size: refused before a byte past it is written, nothing of
    // them left in the folder, not even the archive, the reason logged.
    // Each row's peak is printed ("layout bomb:").
    void hostileArchivesLeaveNothing_data()
    {
        QTest::addColumn<bool>("pictures"); // the viewer's layout pictures, else the custom layouts
        QTest::addColumn<QStringList>("zip");
        QTest::addColumn<QString>("logged");
        // Each size stays below 2147483648 and so fits a signed 32-bit number, but the four add up
        // to 7772000000, which does not fit 32 bits at all.
        const QStringList four {"B.lay=1943000000", "C.lay=1943000000", "D.lay=1943000000", "E.lay=1943000000"};
        // Both downloads unpack an archive from the same request, so the large cases are run for
        // each.
        for (const bool pictures : {false, true}) {
            const char* kind = pictures ? "layout pictures" : "layouts";
            QTest::addRow("%s: four entries of 1.81 GiB", kind) << pictures << four << "An entry declares 1943000000 bytes";
            // 10737418240 is 10 times 1024 to the third power. It does not fit the 32-bit size
            // field of a plain zip entry, hence zip64.
            QTest::addRow("%s: a zip64 entry of 10 GiB", kind)
                << pictures << QStringList {"B.lay=10737418240"} << "An entry declares 10737418240 bytes";
            // The first word picks another kind of archive, one whose declared size is smaller
            // than what comes out. The declared size cannot give it away, so it has to be noticed
            // while inflating.
            QTest::addRow("%s: an entry inflating past its size", kind)
                << pictures << QStringList {"inflating", "A.lay", "B.lay"} << "An entry inflates past its declared size";
        }
        // These two rows use modest sizes, 20 MB for a layout and 5 MB for a picture, to show that
        // a single entry is bounded well below the large cases above.
        QTest::newRow("layouts: a layout of 20 MB") << false << QStringList {"B.lay=20000000"}
                                                    << "An entry declares 20000000 bytes";
        QTest::newRow("layout pictures: a picture of 5 MB") << true << QStringList {"B.lay=5000000"}
                                                            << "An entry declares 5000000 bytes";
    }
    void hostileArchivesLeaveNothing()
    {
        QFETCH(bool, pictures);
        QFETCH(QStringList, zip);
        QFETCH(QString, logged);
        // 300 MiB is 314572800 bytes, far less than one of the 1.81 GiB entries, so unpacking such
        // an entry into memory would go past it.
        constexpr qint64 kPeak = qint64(300) * 1024 * 1024;
        CLogCapture log({QStringLiteral("Main"), QStringLiteral("CommonModule")});
        const QString folder = pictures ? kalvora::getViewerLayoutFolder() : kalvora::getCustomLayoutFolder();
        // Both folders are emptied first, so a file found at the end must come from this row.
        QDir(kalvora::getViewerLayoutFolder()).removeRecursively();
        QDir(kalvora::getCustomLayoutFolder()).removeRecursively();
        const QByteArray package = rstest::hostileZip(zip);
        QVERIFY(!package.isEmpty());
        // Lists one missing file of the type the chosen download asks for; without it no archive
        // would be requested.
        m_routes->set("GET", QStringLiteral("/api/v1/fs/sysfilesbytype/type/%1").arg(pictures ? "LTO" : "LMO"),
                      json(listReply({"B.lay"})));
        // The picture download asks for a second list, that of the custom layouts. Left empty, it
        // keeps the hostile archive the only one in play.
        m_routes->set("GET", "/api/v1/fs/sysfilesbytype/type/LMI", json(listReply({})));
        m_routes->set("POST", "/api/v1/fs/multifilesinone", rstest::file(package));
        const int result = pictures ? CThumbnailManager::downloadViewerLayoutThumbnails()
                                    : CLayoutFileManager::downloadLayouts(CLayoutFileManager::kCustomLayouts);
        QCOMPARE(result, -1);
        QVERIFY2(!log.lines().filter(logged).isEmpty(), qPrintable(log.lines().join(QLatin1Char('\n'))));
        // Hidden files are included, so a temporary file with a leading dot would be found as
        // well.
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        qInfo().noquote() << QStringLiteral("layout bomb: %1 | reply %2 bytes | peak %3 KiB, %4 files left")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()))
                                 .arg(package.size())
                                 .arg(ktest::peakResident() / 1024)
                                 .arg(left.size());
        // Checked after the line is printed, so the figures of a failing row still appear in the
        // output.
        QCOMPARE(left, QStringList());
        QVERIFY2(ktest::peakResident() <= kPeak,
                 qPrintable(QStringLiteral("peak %1 KiB").arg(ktest::peakResident() / 1024)));
    }

    // The server's list replaces the local one only once it came and reads.
    void visibleListDownload()
    {
        CLogCapture log({QStringLiteral("Main")});
        const QString target = QStringLiteral(
            "/api/v1/fs/sysfilesnoconversionbytypeandpath/type/SET/path/KalvoraVisibleLayoutList.xml/conversion/false");
        // The old and the served list differ in both groups, so comparing bytes tells at once
        // which of them is on disk.
        const QByteArray old = CLayoutFileManager::visibleLayoutListBytes({QStringLiteral("VWR_Frame1x2.lay")}, {});
        const QByteArray served =
            CLayoutFileManager::visibleLayoutListBytes({QStringLiteral("VWR_Frame2x2.lay")}, {QStringLiteral("Mine.lay")});
        QVERIFY(writeFile(viewerPath("KalvoraVisibleLayoutList.xml"), old));
        m_routes->set("GET", target, rstest::file(served));
        QCOMPARE(CLayoutFileManager::downloadLayouts(CLayoutFileManager::kVisibleLayoutList), 0);
        QCOMPARE(readFile(viewerPath("KalvoraVisibleLayoutList.xml")), served);
        // From here on the served list is the local one, and a missing server file must not
        // disturb it.
        m_routes->set("GET", target, rstest::notFound());
        QCOMPARE(CLayoutFileManager::downloadLayouts(CLayoutFileManager::kVisibleLayoutList), -1);
        QVERIFY(log.contains(QStringLiteral("Failed to download KalvoraVisibleLayoutList file")));
        QCOMPARE(readFile(viewerPath("KalvoraVisibleLayoutList.xml")), served);
        // Three replies arrive as successful downloads but do not read as a list: nothing, plain
        // text, and the first half of a good document.
        for (const QByteArray& unreadable : {QByteArray(), QByteArray("new"), served.left(served.size() / 2)}) {
            m_routes->set("GET", target, rstest::file(unreadable));
            QCOMPARE(CLayoutFileManager::downloadLayouts(CLayoutFileManager::kVisibleLayoutList), -1);
            QCOMPARE(readFile(viewerPath("KalvoraVisibleLayoutList.xml")), served);
        }
        QVERIFY(log.contains(QStringLiteral("The server's visible layout list could not be read; the local one is kept")));
        // Lists hidden files and folders too: the failed attempts must not leave a partial
        // download beside the list.
        QCOMPARE(QDir(kalvora::getViewerLayoutFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList {QStringLiteral("KalvoraVisibleLayoutList.xml")});
    }

    // The real stand-in holds no visible layout list (its own "none"): this
    // workstation's list goes up as new. Or it answers the list of setting
    // files, or the visible layout list itself, so that it cannot be read:
    // the list is neither sent as new nor merged onto, the server's copy and
    // this workstation's list stay as they were, and the change waits in the
    // outbox.
    void unreadableServerListWritesNothing_data()
    {
        // An empty kind marks the row without a damaged reply. The path is a pattern for the
        // request address: "$" ends the match there, and the escaped dot stands for a dot alone.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        const QString list = QStringLiteral("/api/v1/fs/sysfilesbytype/type/SET$");
        const QString file = QStringLiteral("/type/SET/path/KalvoraVisibleLayoutList\\.xml/");
        QTest::newRow("server holds none") << QString() << QString();
        QTest::newRow("file list empty body") << "empty-body" << list;
        QTest::newRow("file list empty object") << "empty-object" << list;
        QTest::newRow("file list wrong types") << "wrong-types" << list;
        QTest::newRow("file list nulls") << "nulls" << list;
        QTest::newRow("visible list emptied") << "nulls" << file;
        QTest::newRow("visible list nested deep") << "deep-nesting" << file;
    }
    void unreadableServerListWritesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        const bool none = kind.isEmpty();
        const QTemporaryDir clinic(ktest::environment().root() + QStringLiteral("/hostile-XXXXXX"));
        QVERIFY(clinic.isValid());
        const QString requests = clinic.filePath(QStringLiteral("requests.jsonl"));
        ktest::CImagingServerStandin standin;
        QStringList arguments {QStringLiteral("--request-log"), requests};
        // The option takes three values after it: the kind of damage, the method and the path
        // pattern.
        if (!none)
            arguments << QStringLiteral("--hostile-reply") << kind << QStringLiteral("GET") << path;
        QVERIFY2(standin.start(clinic.filePath(QStringLiteral("server")), arguments), qPrintable(standin.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(standin.requestUserToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        // A failed QVERIFY or QCOMPARE returns from the function at once. The guard still runs, so
        // the store does not keep a pointer to the local client and the outbox mark does not reach
        // another test.
        const auto restore = qScopeGuard([this] {
            kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
            kalvora::COutbox::take(kalvora::COutbox::eLayout, QStringLiteral("KalvoraVisibleLayoutList.xml"));
        });
        const QString onServer = clinic.filePath(QStringLiteral("server/files/SET/KalvoraVisibleLayoutList.xml"));
        QVERIFY(!readFile(onServer).isEmpty());
        if (none) {
            QCOMPARE(CLayoutFileManager::deleteSystemFile(CLayoutFileManager::kVisibleLayoutList,
                                                          QStringLiteral("KalvoraVisibleLayoutList.xml")),
                     0);
            QVERIFY(!QFileInfo::exists(onServer));
        }
        // Taken after the deletion, so it is empty in the row where the server holds none.
        const QByteArray stored = readFile(onServer);
        // Lines logged up to here belong to the preparation, including the deletion above. They
        // are cut off later with mid(), so the check sees what the store itself sent.
        const int earlier = ktest::readJsonLines(requests).size();

        const QString local = viewerPath("KalvoraVisibleLayoutList.xml");
        const QByteArray base = CLayoutFileManager::visibleLayoutListBytes({QStringLiteral("VWR_Frame1x2.lay")}, {});
        QVERIFY(writeFile(local, base));
        // The download keeps the local list.
        CLayoutFileManager::downloadLayouts(CLayoutFileManager::kVisibleLayoutList);
        // Checked for the rows that damage the visible list itself. In the others that file is
        // either served intact or absent, and this test does not fix what the download does then.
        if (path.contains(QLatin1String("KalvoraVisibleLayoutList")))
            QCOMPARE(readFile(local), base);
        // A change made here is not stored over a list that could not be read.
        const QByteArray mine = CLayoutFileManager::visibleLayoutListBytes(
            {QStringLiteral("VWR_Frame1x2.lay")}, {QStringLiteral("Mine.lay")});
        QVERIFY(writeFile(local, mine));
        const int result = CLayoutFileManager::storeVisibleLayoutList(local, base);
        // One flag decides the outcome: success and no mark when the server holds no list, failure
        // and a waiting change otherwise.
        QCOMPARE(result == 0, none);
        QCOMPARE(CLayoutFileManager::isUnsent(local), !none);
        QCOMPARE(readFile(local), mine);
        // Together with the line above: the local change survives in both cases, and the server
        // has it only where nothing had to be merged.
        QCOMPARE(readFile(onServer), none ? mine : stored);
        QStringList writes;
        for (const QJsonObject& request : ktest::readJsonLines(requests).mid(earlier)) {
            const QString method = request.value(QStringLiteral("method")).toString();
            // Token requests are left out, as they are no file writes though they do not use GET.
            if (method != QLatin1String("GET") && !request.value(QStringLiteral("path")).toString().startsWith(QLatin1String("/oauth")))
                writes << method + QLatin1Char(' ') + request.value(QStringLiteral("path")).toString();
        }
        // A single POST for the new list, or no write at all. This also catches a write that would
        // happen to store the same bytes.
        QCOMPARE(writes, none ? QStringList {QStringLiteral("POST /api/v1/fs/sysfiles")} : QStringList());
    }

    void thumbnails()
    {
        CLogCapture log({QStringLiteral("Main")});
        // The built-in list fails: the custom list is not asked for.
        m_routes->set("GET", "/api/v1/fs/sysfilesbytype/type/LTO", rstest::reply(200, R"({"errorCode":7})"));
        QVERIFY(CThumbnailManager::downloadViewerLayoutThumbnails() != 0);
        QCOMPARE(m_routes->calls(), QStringList {"GET /api/v1/fs/sysfilesbytype/type/LTO"});
        QVERIFY(log.contains(QStringLiteral("Failed to download viewer layout thumbnail file lists: -1(13)")));
        QVERIFY(log.contains(QStringLiteral("CThumbnailManager: downloadViewerLayoutThumbnails")));

        // Built-in ones present: only the custom one is fetched, into the custom folder.
        m_server.clear();
        // With the one listed built-in picture on disk, the next request can only be about the
        // custom pictures.
        QVERIFY(writeFile(viewerPath("VWR_A_normal.png"), "a"));
        m_routes->set("GET", "/api/v1/fs/sysfilesbytype/type/LTO", json(listReply({"VWR_A_normal.png"})));
        // The second name starts like a valid one but leads out of the folder further on, so
        // looking at the prefix alone would let it pass.
        m_routes->set("GET", "/api/v1/fs/sysfilesbytype/type/LMI",
                      json(listReply({"Custom/Mine_normal.png", "Custom/../../x.png"})));
        // The archive also brings a built-in picture that was not requested; the "a" checked below
        // shows that it did not replace the one on disk.
        m_routes->set("POST", "/api/v1/fs/multifilesinone",
                      rstest::file(rstest::zipBytes({{"Custom/Mine_normal.png", "m"}, {"VWR_A_normal.png", "not asked for"}})));
        QCOMPARE(CThumbnailManager::downloadViewerLayoutThumbnails(), 0);
        QCOMPARE(readFile(viewerPath("VWR_A_normal.png")), QByteArray("a"));
        QCOMPARE(m_routes->calls().filter(kPackage).size(), 1);
        QCOMPARE(m_server.last().json().value("fileType").toArray(), QJsonArray {"LMI"});
        // The request uses the listed name with its "Custom/" prefix, while the picture lands
        // directly in the custom folder.
        QCOMPARE(m_server.last().json().value("fileName").toArray(), QJsonArray {"Custom/Mine_normal.png"});
        QCOMPARE(readFile(customPath("Mine_normal.png")), QByteArray("m"));
        QVERIFY(QFile::exists(viewerPath("ViewerLayoutThumbnails.zip")));
        QVERIFY(log.contains(QStringLiteral("Skipped the listed thumbnail name \"Custom/../../x.png\"")));

        // The custom archive fails: logged with result and type.
        QFile::remove(customPath("Mine_normal.png"));
        m_routes->set("POST", "/api/v1/fs/multifilesinone", rstest::reply(500, "{}"));
        QVERIFY(CThumbnailManager::downloadViewerLayoutThumbnails() != 0);
        QVERIFY(log.contains(QStringLiteral("Failed to download viewer layout thumbnail files: -1(15)")));
    }

    void deleteSystemFile()
    {
        CLogCapture log({QStringLiteral("Main")});
        m_routes->set("DELETE", "/api/v1/fs/sysfiles", rstest::ok());
        QCOMPARE(CLayoutFileManager::deleteSystemFile(CLayoutFileManager::kCustomThumbnails,
                                                      QStringLiteral("User 2x2_normal.png")), 0);
        const ktest::SRecordedRequest& request = m_server.last();
        QCOMPARE(request.method, QByteArray("DELETE"));
        // The whole body is compared, so an additional or a missing field fails the test too.
        QCOMPARE(request.json(), (QJsonObject {{"type", "LMI"}, {"name", "User 2x2_normal.png"}, {"contentId", 0}}));
        QVERIFY(log.contains(QStringLiteral("CDeleteSysFiles : A system file has been deleted. (File Type : LMI) "
                                            "(File Name : User 2x2_normal.png).")));
        // A positive and a negative server code both come out as -1; the code itself is kept in
        // the log line alone.
        for (const int code : {3, -2}) {
            // Builds {"errorCode":3} and {"errorCode":-2} from the number.
            m_routes->set("DELETE", "/api/v1/fs/sysfiles", rstest::reply(200, QByteArray::number(code).prepend("{\"errorCode\":") + "}"));
            QCOMPARE(CLayoutFileManager::deleteSystemFile(CLayoutFileManager::kCustomLayouts, QStringLiteral("A.lay")), -1);
            QVERIFY(log.contains(QStringLiteral("Quellar Response Error Code (%1), File Name (A.lay)").arg(code)));
        }
        m_server.clear();
        // A type number outside the known ones is refused with a code of its own, and the empty
        // request count shows that the server was not asked.
        QCOMPARE(CLayoutFileManager::deleteSystemFile(25, QStringLiteral("A.lay")), -6009);
        QCOMPARE(m_server.requestCount(), 0);
    }

    // Layouts as a damaged file or a careless writer leaves them: 200
    // mutations of a layout are read or refused, the reader ending normally;
    // every tile of one read has finite geometry. The counts are printed
    // ("mutated layout:").
    void mutatedLayouts()
    {
        const QByteArray original = golden("halves.lay");
        int read = 0;
        QStringList errors;
        // The seed alone selects the mutation, so a failing case can be repeated from the same
        // number.
        for (quint32 seed = 0; seed < 200; ++seed) {
            const ktest::SMutation mutation = ktest::CMutator{seed}.mutate(original);
            CLayoutInfo layout;
            QString error;
            // A refusal is a valid outcome. The message is noted once, so the summary shows
            // different reasons and not repeats.
            if (!readInto(&layout, mutation.bytes, &error)) {
                if (!errors.contains(error))
                    errors << error;
                continue;
            }
            ++read;
            for (int i = 0; i < layout.getItemCount(); ++i) {
                const SLayoutViewItem item = layout.getItemAt(i);
                // A geometry that is not finite would spoil any calculation with it. The failure
                // message carries the description of the mutation.
                for (const float value : {item.getLeft(), item.getTop(), item.getWidth(), item.getHeight()})
                    QVERIFY2(std::isfinite(value), qPrintable(mutation.how));
            }
        }
        // A seed is either counted as read or skipped as refused, so the refused ones are 200
        // minus the read ones. At most three of the messages are shown.
        qInfo().noquote() << QStringLiteral("mutated layout: %1 read, %2 refused (%3)")
                                 .arg(read)
                                 .arg(200 - read)
                                 .arg(errors.mid(0, 3).join(QStringLiteral("; ")));
    }

    // Two workstations change the visible layout list from the same copy;
    // the other one stores first. This one's store keeps the other's change:
    // the server's list then holds both, and so does this workstation's file,
    // also when the server refused this one's first and the outbox sends it
    // after the other's, and when it goes as a layout file (no base known:
    // what either list shows stays). Indexes name the demo list's built-in
    // layouts; -1 and "" change nothing.
    void visibleListOfTwoWorkstations_data()
    {
        QTest::addColumn<int>("otherHides");
        QTest::addColumn<QString>("otherShows");
        QTest::addColumn<int>("hereHides");
        QTest::addColumn<QString>("hereShows");
        QTest::addColumn<bool>("refusedFirst");
        QTest::addColumn<bool>("asLayoutFile"); // sent by the layout file upload, which knows no base
        // Traced through: the other store drops built-in layout 0, this one drops 1, and the
        // result must lack both. A plain overwrite would bring number 0 back.
        QTest::newRow("each hid one") << 0 << QString() << 1 << QString() << false << false;
        QTest::newRow("other showed a custom one, here hid one") << -1 << "Theirs.lay" << 1 << QString() << false << false;
        QTest::newRow("each showed a custom one") << -1 << "Theirs.lay" << -1 << "Mine.lay" << false << false;
        // The same name is expected to be gone just once; both changes agree and must not get in
        // each other's way.
        QTest::newRow("both hid the same") << 2 << QString() << 2 << QString() << false << false;
        QTest::newRow("the other changed nothing") << -1 << QString() << 0 << "Mine.lay" << false << false;
        QTest::newRow("refused, then sent from the outbox") << 0 << "Theirs.lay" << 1 << "Mine.lay" << true << false;
        // This row uses added names alone. Without a base, a hidden layout cannot be told from one
        // the other side added, so a removal would not last.
        QTest::newRow("each showed a custom one, sent as a layout file")
            << -1 << "Theirs.lay" << -1 << "Mine.lay" << false << true;
    }
    void visibleListOfTwoWorkstations()
    {
        QFETCH(int, otherHides);
        QFETCH(QString, otherShows);
        QFETCH(int, hereHides);
        QFETCH(QString, hereShows);
        QFETCH(bool, refusedFirst);
        QFETCH(bool, asLayoutFile);
        // A clinic of its own for each row.
        const QTemporaryDir clinic(ktest::environment().root() + QStringLiteral("/clinic-XXXXXX"));
        QVERIFY(clinic.isValid());
        ktest::CImagingServerStandin standin;
        // The refusal is meant for this workstation's first store; the other workstation's upload
        // after it has to succeed.
        const QStringList refusal {QStringLiteral("--refuse-request"), QStringLiteral("POST"),
                                   QStringLiteral("/api/v1/fs/sysfiles"), QStringLiteral("1")};
        QVERIFY2(standin.start(clinic.filePath(QStringLiteral("server")), refusedFirst ? refusal : QStringList()),
                 qPrintable(standin.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(standin.requestUserToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        // Runs on an early return by a failed check as well, so later tests do not meet a pointer
        // to the destroyed client.
        const auto restore = qScopeGuard([this] { kalvora::CCommonstore::getInstance().setHttpClient(&m_client); });

        const QString local = viewerPath("KalvoraVisibleLayoutList.xml");
        QCOMPARE(CLayoutFileManager::downloadLayouts(CLayoutFileManager::kVisibleLayoutList), 0);
        // The common ancestor: both changes below are made from this copy, and it is given to the
        // store as its base.
        const QByteArray base = readFile(local);
        // Gives both groups of a list as a pair. A list that cannot be read yields a made-up name,
        // so it cannot pass for an empty list in the comparison.
        auto lists = [](const QByteArray& bytes) {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly | QIODevice::Text);
            kalvora::CVisibleLayoutListReader reader;
            return reader.read(&buffer) ? std::pair {reader.getDefaultLayouts(), reader.getCustomLayouts()}
                                        : std::pair {QStringList {QStringLiteral("unreadable")}, QStringList()};
        };
        const auto [defaults, customs] = lists(base);
        // The rows use indexes up to 2, so at least three built-in layouts are needed.
        QVERIFY(defaults.size() > 2);
        // The names are captured as copies because C++17 does not let a lambda capture structured
        // bindings directly.
        auto changed = [&, defaults = defaults, customs = customs](int hides, const QString& shows) {
            QStringList shown = defaults;
            // -1 leaves the built-in names alone, and an empty name likewise leaves the custom
            // ones.
            if (hides >= 0)
                shown.removeAll(defaults.at(hides));
            return CLayoutFileManager::visibleLayoutListBytes(shown, shows.isEmpty() ? customs : customs + QStringList {shows});
        };

        // In this row the local change is made and refused before the other workstation stores,
        // and it then waits in the outbox.
        if (refusedFirst) {
            QVERIFY(writeFile(local, changed(hereHides, hereShows)));
            QVERIFY(CLayoutFileManager::storeVisibleLayoutList(local, base) != 0);
            QVERIFY(CLayoutFileManager::isUnsent(local));
        }
        // The other workstation stores its change.
        const QString theirs = clinic.filePath(QStringLiteral("theirs/KalvoraVisibleLayoutList.xml"));
        // Kept in a folder of its own, so this workstation's file still shows the state before the
        // other's change.
        QVERIFY(writeFile(theirs, changed(otherHides, otherShows)));
        QString stored;
        QCOMPARE(kalvora::CFileTransferHelper::uploadSystemFileToServer(&client, CLayoutFileManager::kVisibleLayoutList,
                                                                        theirs, &stored), 0);
        // This one's, made on the list it read before.
        if (refusedFirst) {
            // Nothing is written locally here: the outbox sends the change that was refused above.
            QCOMPARE(CLayoutFileManager::sendUnsentLayouts(), 0);
        } else {
            QVERIFY(writeFile(local, changed(hereHides, hereShows)));
            // The layout file upload gets no base argument, whereas the store call below passes
            // the copy the change was made on.
            if (asLayoutFile)
                QCOMPARE(CLayoutFileManager::uploadSystemFile(CLayoutFileManager::kVisibleLayoutList, local,
                                                              QStringLiteral("KalvoraVisibleLayoutList.xml")),
                         0);
            else
                QCOMPARE(CLayoutFileManager::storeVisibleLayoutList(local, base), 0);
        }
        QVERIFY(!CLayoutFileManager::isUnsent(local));

        QStringList hidden;
        for (const int index : {otherHides, hereHides})
            if (index >= 0)
                hidden << defaults.at(index);
        // Starts from the common copy and leaves out what either side hid, so the order of the
        // built-in names has to survive the merge.
        QStringList expectedDefaults;
        for (const QString& name : defaults)
            if (!hidden.contains(name))
                expectedDefaults << name;
        QStringList expectedCustoms = customs;
        // The other's name comes first, as its list is stored on the server before this one is
        // merged in. The order is part of the comparison below.
        for (const QString& name : {otherShows, hereShows})
            if (!name.isEmpty() && !expectedCustoms.contains(name))
                expectedCustoms << name;
        // Fetched into a separate folder, so the check reads the server's copy and not the local
        // file.
        const QString served = clinic.filePath(QStringLiteral("served"));
        QVERIFY(QDir().mkpath(served));
        QCOMPARE(kalvora::CFileTransferHelper::downloadSystemFileFromServer(
                     &client, CLayoutFileManager::kVisibleLayoutList, QStringLiteral("KalvoraVisibleLayoutList.xml"), served),
                 0);
        const auto onServer = lists(readFile(served + QStringLiteral("/KalvoraVisibleLayoutList.xml")));
        QCOMPARE(onServer.first, expectedDefaults);
        QCOMPARE(onServer.second, expectedCustoms);
        // The local file has to take in the other's change too; otherwise the next edit here would
        // start from an outdated list.
        QCOMPARE(lists(readFile(local)), onServer);
    }

    // The demo clinic's delivered layouts come down and read with the reader.
    void standinLayouts()
    {
        ktest::CImagingServerStandin standin;
        QVERIFY2(standin.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(standin.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(standin.requestUserToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);

        QCOMPARE(CLayoutFileManager::downloadLayouts(CLayoutFileManager::kVisibleLayoutList), 0);
        QCOMPARE(CLayoutFileManager::downloadLayouts(CLayoutFileManager::kViewerLayouts), 0);
        QCOMPARE(CThumbnailManager::downloadViewerLayoutThumbnails(), 0);
        // A picture that fails to load has an empty size, so this checks the content of the
        // download as well as its presence.
        QVERIFY(QImage(viewerPath("VWR_Frame1x2_focused.png")).size() == QSize(130, 112));

        QFile visible(viewerPath("KalvoraVisibleLayoutList.xml"));
        QVERIFY(visible.open(QIODevice::ReadOnly | QIODevice::Text));
        kalvora::CVisibleLayoutListReader listReader;
        QVERIFY(listReader.read(&visible));
        QVERIFY(listReader.getDefaultLayouts().contains(QStringLiteral("VWR_FrameBlank1x1.lay")));
        // Each built-in name on offer needs a file that opens and holds a tile; a name without its
        // file would fail here.
        for (const QString& name : listReader.getDefaultLayouts()) {
            kalvora::CLCLayoutItem entry(kalvora::getViewerLayoutFolder(), name);
            QVERIFY2(entry.getLayoutInfo() && entry.getLayoutInfo()->getItemCount() > 0, qPrintable(name));
        }
        kalvora::CLCLayoutItem frame(kalvora::getViewerLayoutFolder(), QStringLiteral("VWR_Frame1x2.lay"));
        QCOMPARE(frame.getLayoutInfo()->getItemAt(0).getModality(), QStringLiteral("Cephalo_Lateral"));
        QCOMPARE(frame.getLayoutInfo()->getItemAt(1).getLeft(), 0.5f);
        QCOMPARE(frame.getLayoutInfo()->getItemAt(1).getModality(), QStringLiteral("Photo_Lateral"));
        QCOMPARE(CLayoutFileManager::layoutPath(QStringLiteral("VWR_Frame1x2.lay")), frame.getPath());

        // A custom layout goes up, comes back listed, and is deleted.
        kalvora::CLCLayoutItem mine(kalvora::getCustomLayoutFolder(), QStringLiteral("Mine.lay"));
        // Gives the new entry a copy. Both entries own their layout, so sharing frame's pointer
        // would delete it twice.
        mine.setLayoutInfo(new CLayoutInfo(*frame.getLayoutInfo()));
        QVERIFY(mine.saveLayoutInfo());
        QCOMPARE(CLayoutFileManager::uploadSystemFile(CLayoutFileManager::kCustomLayouts, mine.getPath(),
                                                      mine.getFileName()), 0);
        // The download fetches missing files, so the local one has to go before its return can be
        // observed.
        QVERIFY(QFile::remove(mine.getPath()));
        QCOMPARE(CLayoutFileManager::downloadLayouts(CLayoutFileManager::kCustomLayouts), 0);
        QVERIFY(QFile::exists(mine.getPath()));
        QCOMPARE(CLayoutFileManager::deleteSystemFile(CLayoutFileManager::kCustomLayouts, QStringLiteral("Mine.lay")), 0);
        // The second deletion fails because the first has removed the file, which confirms that it
        // took effect on the server.
        QCOMPARE(CLayoutFileManager::deleteSystemFile(CLayoutFileManager::kCustomLayouts, QStringLiteral("Mine.lay")), -1);
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
    }

    // A custom layout that differs from the server copy recorded when it
    // was sent or downloaded, without its outbox mark (a full disk refused
    // it, or the program died mid-send), is unsent work at start-up: marked
    // with that copy as its base, not replaced by the next download, and
    // stored once, byte-equal.
    void unmarkedLayoutEditIsUnsent()
    {
        ktest::CImagingServerStandin standin;
        QVERIFY2(standin.start(ktest::environment().root() + QStringLiteral("/server-unsent")),
                 qPrintable(standin.errorText()));
        kprestclient::CHttpClient client;
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(standin.requestUserToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        const auto restore = qScopeGuard([this] { kalvora::CCommonstore::getInstance().setHttpClient(&m_client); });
        using kalvora::COutbox;
        using kalvora::CServerCopyGuard;
        CLayoutFileManager::joinOutbox();

        const QString name = QStringLiteral("Unsent.lay");
        const QString path = CLayoutFileManager::layoutPath(name);
        QVERIFY(QDir().mkpath(kalvora::getCustomLayoutFolder()));
        // The content is handled as plain bytes in this test; it is compared and sent without
        // being parsed into tiles.
        QVERIFY(writeFile(path, "<Layout><Item modality=\"Cephalo_Lateral\"/></Layout>\n"));
        QCOMPARE(CLayoutFileManager::uploadSystemFile(CLayoutFileManager::kCustomLayouts, path, name), 0);
        // After the upload the recorded digest equals that of the file, which is how a layout
        // without local changes is recognised.
        QCOMPARE(CServerCopyGuard::recordedCopy(path), CServerCopyGuard::baseOfFile(path));
        // Downloaded again, it is recorded as well.
        QVERIFY(QFile::remove(path) && QFile::remove(path + CServerCopyGuard::recordSuffix()));
        QCOMPARE(CLayoutFileManager::downloadLayouts(CLayoutFileManager::kCustomLayouts), 0);
        const QByteArray known = CServerCopyGuard::recordedCopy(path);
        QCOMPARE(known, CServerCopyGuard::baseOfFile(path));
        // File and record agree, so there is nothing to mark.
        QCOMPARE(COutbox::markUnsentEdits(), 0);

        const QByteArray edit = "<Layout><Item modality=\"Photo_Lateral\"/></Layout>\n";
        // Written directly to disk, past the calls that would enter it in the outbox. That leaves
        // a changed file with an old record and no mark.
        QVERIFY(writeFile(path, edit));
        QCOMPARE(COutbox::markUnsentEdits(), 1);
        COutbox::SItem item;
        QVERIFY(COutbox::find(COutbox::eLayout, name, &item));
        // The base must be the copy known from the server and not the digest of the edit, since it
        // says what the change was made from.
        QCOMPARE(item.base, known);
        QCOMPARE(item.fileType, CLayoutFileManager::kCustomLayouts);
        QVERIFY(CLayoutFileManager::isUnsent(path));
        // The edit is marked already, and a second run must not count it again.
        QCOMPARE(COutbox::markUnsentEdits(), 0);
        QCOMPARE(CLayoutFileManager::downloadLayouts(CLayoutFileManager::kCustomLayouts), 0);
        // The server still has the former content at this point, so the unchanged edit shows that
        // the download left the waiting file alone.
        QCOMPARE(readFile(path), edit);

        QCOMPARE(CLayoutFileManager::sendUnsentLayouts(), 0);
        QVERIFY(!CLayoutFileManager::isUnsent(path));
        // A fresh folder receives the server's copy, so comparing it with the edit proves what was
        // stored there.
        QTemporaryDir into;
        QCOMPARE(kalvora::CFileTransferHelper::downloadSystemFileFromServer(&client, CLayoutFileManager::kCustomLayouts,
                                                                           name, into.path()),
                 0);
        QCOMPARE(readFile(into.filePath(name)), edit);
        // Sending has renewed the record as well; with the old one the file would be taken for
        // unsent work again.
        QCOMPARE(COutbox::markUnsentEdits(), 0);
        // Deleted from the server, no copy of it is known there.
        QCOMPARE(CLayoutFileManager::deleteSystemFile(CLayoutFileManager::kCustomLayouts, name), 0);
        QVERIFY(!QFile::exists(path + CServerCopyGuard::recordSuffix()));
        // Leaves the custom folder without this layout, as init() clears the viewer folder.
        QFile::remove(path);
    }
};

// The moc output is included after it because the class with Q_OBJECT is declared in this source
// file and not in a header.
KALVORA_TEST_MAIN(TestLayoutFiles)
#include "test_layoutfiles.moc"
