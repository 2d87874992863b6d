// The analysis exchange file: the value conversions both ways, and a golden
// export of a small fixture analysis stored on an imaging server stand-in
// that starts without analysis definitions.
#include "analysisexchange.h"
#include "canalysisdata.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryFile>
#include <QtTest>

using namespace kalvora;
namespace ex = formulary::exchange;

namespace {

// Checks the reading and writing of the analysis exchange file from three sides: single values
// turned to text and back, hand-built documents that must be read or refused with a given reason,
// and a full export compared with a stored file. The document checks run on memory buffers with a
// null client and need no server. The export check posts its definitions through the shared
// client, loads them again into a registry, writes that as XML, compares it with the stored file
// and reads it back. The client gets its address and token in initTestCase, so that step has to
// succeed first.
const QString kCeph = QStringLiteral("Cephalo_Lateral");

// Builds one set of norm values, always for the measurement FxDist, so it fits just that
// measurement of the fixture. Means and deviations are parallel lists; callers pass them with
// equal length.
CStandardData entry(const QString& analysis, const QString& race, EDentalAgeType type, EGender gender,
                    const QVector<float>& means, const QVector<float>& sds, bool userUpdated)
{
    CStandardData data;
    data.setMeasurementName(QStringLiteral("FxDist"));
    data.setAnalysisName(analysis);
    data.setRace(race);
    data.setDentalAgeType(type);
    data.setGender(gender);
    data.setMeanList(means);
    data.setSDList(sds);
    data.setUserUpdated(userUpdated);
    return data;
}

} // namespace

class TestFormularyExchange : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    // The definitions in goldenExport are built with a pointer to this client, so it is a member
    // and outlives them.
    kprestclient::CHttpClient m_client;

private slots:
    // Qt Test runs this before the other slots and skips them if a check in it fails, so no test
    // runs against a server that did not start.
    void initTestCase()
    {
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server"), {QStringLiteral("--no-analyses")}),
                 qPrintable(m_server.errorText()));
        // The address and the token come from the server, so both are set after its start.
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
    }

    // Each row serves both directions: the float must give exactly this text, and the text must
    // give the float back.
    void floats_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("inch") << 0.3937f << "0.3937";
        QTest::newRow("thousand") << 1000.0f << "1000";
        QTest::newRow("large") << 1234567.0f << "1234567"; // never cut to six digits
        QTest::newRow("no value") << -999999.0f << "-999999";
        // A value this small goes to exponent form, with two exponent digits.
        QTest::newRow("small") << 0.00001f << "1e-05";
        QTest::newRow("negative") << -1.0f << "-1";
    }
    // The text comparison is the strict one. QCOMPARE on floats allows a small relative
    // difference: 1234570 would still pass for 1234567, so digits lost in writing show up in the
    // text and not in the value read back.
    void floats()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(ex::floatText(value), text);
        QCOMPARE(ex::readFloat(text), value);
    }

    // Unreadable input gives a default and no error. The tests pin each default, because a file
    // with one odd attribute still has to load with known values.
    void readingIsLenient()
    {
        for (const char* yes : {"true", "TRUE", "True"})
            QVERIFY(ex::readBool(QLatin1String(yes)));
        // Just the word true counts, in upper or lower case; 1 and yes are false.
        for (const char* no : {"yes", "1", "", "false"})
            QVERIFY(!ex::readBool(QLatin1String(no)));
        // An empty part between two bars counts as 0 and keeps its place, so the 2 stays the third
        // value and still lines up with the third deviation.
        QCOMPARE(ex::readValueList(QStringLiteral("1||2")), QVector<float>({1.0f, 0.0f, 2.0f}));
        // Empty text is one empty part, hence a list of one zero and not an empty list.
        QCOMPARE(ex::readValueList(QString()), QVector<float>({0.0f}));
        QCOMPARE(ex::valueListText({81.5f, 82.0f, 82.8f}), QStringLiteral("81.5|82|82.8"));
        QCOMPARE(ex::readFloat(QStringLiteral("abc")), 0.0f);
        // An unknown gender becomes eOther, while an unknown dental age below becomes eHellmanAge,
        // the same as the letter h.
        QCOMPARE(ex::readGender(QStringLiteral("x")), eOther);
        QCOMPARE(ex::readGender(QStringLiteral("f")), eFemale);
        QCOMPARE(ex::readDentalAge(QStringLiteral("h")), eHellmanAge);
        QCOMPARE(ex::readDentalAge(QStringLiteral("x")), eHellmanAge);
        QCOMPARE(ex::readDentalAge(QStringLiteral("c")), eChronologicAge);
        // Starts on a type that neither call below names, so the change to eConstructed proves
        // that the first call wrote it. The second call fails and must leave the variable as it
        // was.
        CLandmark::ELandmarkType type = CLandmark::eSoftTissue;
        QVERIFY(ex::readLandmarkType(QStringLiteral("cl"), &type));
        QCOMPARE(type, CLandmark::eConstructed);
        QVERIFY(!ex::readLandmarkType(QStringLiteral("XX"), &type));
        QCOMPARE(type, CLandmark::eConstructed);
        QCOMPARE(ex::readGuidelineType(QStringLiteral("l")), int(CGuideline::eLine));

        // Parameters keep quotes and backslashes; other shapes are dropped.
        const QVector<SFormulaParam> params {{QStringLiteral("landmark"), QStringLiteral("a\"b\\c")},
                                             {QStringLiteral("measurement"), QStringLiteral("SNA")}};
        // The list becomes a JSON array with one object per parameter, in list order, since a
        // formula can take several parameters of the same kind.
        const QString text = ex::paramsText(params);
        QCOMPARE(text, QStringLiteral("[{\"landmark\":\"a\\\"b\\\\c\"},{\"measurement\":\"SNA\"}]"));
        QCOMPARE(ex::readParams(text), params);
        // No parameters are written as empty text, not as [], and empty text reads back as no
        // parameters.
        QCOMPARE(ex::paramsText({}), QString());
        QVERIFY(ex::readParams(QString()).isEmpty());
        // Three entries go in and one comes out: an entry of the wrong shape is dropped by itself
        // and does not void the list.
        QCOMPARE(ex::readParams(QStringLiteral("[{\"landmark\":\"S\",\"x\":\"y\"},3,{\"landmark\":5}]")).size(), 1);
        // Display information has to be a JSON object; an array gives an empty one.
        QVERIFY(ex::readDispInfo(QStringLiteral("[1]")).isEmpty());

        // Width and height differ, and the pixel compared is the last one, (2, 1), so swapped
        // sides or a lost row would show.
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        const QString base64 = ex::imageToBase64(image);
        // The text has to be one unbroken line, without the wrapping that some base64 writers add.
        QVERIFY(!base64.contains(QLatin1Char('\n')));
        QCOMPARE(ex::base64ToImage(base64).pixel(2, 1), image.pixel(2, 1));
        QVERIFY(ex::imageToBase64(QImage()).isEmpty());
        QVERIFY(ex::base64ToImage(QStringLiteral("bm90IGFuIGltYWdl")).isNull());
    }

    // A description picture's size is read from its header before it is
    // decoded, for a GIF with its logical screen and frame offset; past 4096
    // pixels either way, in a format whose header does not tell, or nested
    // past the bound, the file is refused whole with the reason.
    void outsizedOrDeepFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("reason");
        // The size of the first landmark's picture once read. Refused rows leave it unset, as it
        // is compared just after a successful read.
        QTest::addColumn<QSize>("decoded");
        // Places the picture on landmark A and lets a plain landmark B follow, so the count of two
        // shows that reading went on correctly after the picture.
        const auto withBytes = [](const QByteArray& bytes) {
            return "<Analysis Modality=\"Cephalo_Lateral\" Name=\"N\" Version=\"2\"><Landmarks>"
                   "<Landmark Name=\"A\"><DescriptionImage>" + bytes.toBase64()
                   + "</DescriptionImage></Landmark><Landmark Name=\"B\"/></Landmarks></Analysis>";
        };
        // Encodes with the exporter's own function and undoes the base64, as withBytes adds it
        // again. One bit per pixel keeps the wide pictures small: 40000 x 1 is 5000 bytes before
        // compression.
        const auto png = [](int width, int height) {
            QImage picture(width, height, QImage::Format_Mono);
            picture.fill(0);
            return QByteArray::fromBase64(ex::imageToBase64(picture).toLatin1());
        };
        // Two bytes, low one first, as GIF and icon files store numbers: 5000 is 0x1388 and gives
        // 88 13.
        const auto le16 = [](int value) { return QByteArray(1, char(value & 0xFF)) + char(value >> 8); };
        // One black pixel in a two-colour table, the frame at (left, top) on the screen.
        const auto gif = [&](int screenWidth, int screenHeight, int left, int top) {
            // The byte strings carry explicit lengths because they contain zero bytes, at which a
            // plain literal would end. The part before the comma is 6 + 4 + 3 + 6 = 19 bytes,
            // which the row with the cut GIF relies on. The frame itself is always 1 x 1.
            return "GIF89a" + le16(screenWidth) + le16(screenHeight) + QByteArray("\x80\x00\x00", 3)
                   + QByteArray(6, '\0') + ',' + le16(left) + le16(top) + le16(1) + le16(1)
                   + QByteArray("\x00\x02\x02\x44\x01\x00;", 7);
        };
        // An icon whose directory claims 256 x 256 in front of a larger PNG.
        const QByteArray inner = png(5000, 1);
        const auto le32 = [&](int value) { return le16(value & 0xFFFF) + le16(value >> 16); };
        // The fixed part is 14 bytes, and the length and offset take 4 each, so the PNG starts at
        // byte 22, the offset written here. A change to the fixed part has to change that number
        // too.
        const QByteArray icon = QByteArray("\0\0\1\0\1\0\0\0\0\0\1\0\x20\0", 14) + le32(inner.size()) + le32(22) + inner;
        // 4096 is the last size allowed and 4097 the first refused, so these two rows hold the
        // limit on its exact pixel.
        QTest::newRow("4096 wide") << withBytes(png(4096, 1)) << int(ex::eReadDone) << QString() << QSize(4096, 1);
        QTest::newRow("4097 wide") << withBytes(png(4097, 1)) << int(ex::eReadFailed)
                                   << "a description image of 4097 x 1 pixels, more than 4096 x 4096" << QSize();
        QTest::newRow("40000 wide") << withBytes(png(40000, 1)) << int(ex::eReadFailed)
                                    << "a description image of 40000 x 1 pixels, more than 4096 x 4096" << QSize();
        QTest::newRow("4097 high") << withBytes(png(1, 4097)) << int(ex::eReadFailed)
                                   << "a description image of 1 x 4097 pixels, more than 4096 x 4096" << QSize();
        // The frame is 1 x 1, yet the decoded picture is 3 x 2: the screen sets its size.
        QTest::newRow("GIF on its screen") << withBytes(gif(3, 2, 0, 0)) << int(ex::eReadDone) << QString() << QSize(3, 2);
        // The width is within the limit and the frame is a single pixel; the height of the screen
        // alone is enough to refuse it.
        QTest::newRow("GIF screen 4000 x 60000") << withBytes(gif(4000, 60000, 0, 0)) << int(ex::eReadFailed)
                                                 << "a description image of 4000 x 60000 pixels, more than 4096 x 4096"
                                                 << QSize();
        // Here the screen is small and the frame reaches out of it: left edge 5000 plus width 1
        // gives 5001.
        QTest::newRow("GIF frame at 5000") << withBytes(gif(1, 1, 5000, 0)) << int(ex::eReadFailed)
                                           << "a description image of 5001 x 1 pixels, more than 4096 x 4096" << QSize();
        // The first 19 bytes end just before the comma that opens the frame, so the screen size is
        // readable but no frame follows.
        QTest::newRow("GIF cut before its frame") << withBytes(gif(1, 1, 0, 0).left(19)) << int(ex::eReadFailed)
                                                  << "a description image that does not decode whole: its GIF data end before its first frame" << QSize();
        // The PNG inside is 5000 wide, but the reason names the format: an icon is refused for
        // what it is, not by a size read from it.
        QTest::newRow("icon") << withBytes(icon) << int(ex::eReadFailed)
                              << "a description image in a format that is not PNG, JPEG, GIF or BMP" << QSize();
        // The nesting sits inside an element the reader otherwise skips, so the bound has to hold
        // there as well. Every level is closed again, which leaves the depth as the one thing
        // wrong with the document.
        QByteArray deep;
        for (int i = 0; i < 100000; ++i)
            deep += "<x>";
        for (int i = 0; i < 100000; ++i)
            deep += "</x>";
        QTest::newRow("nested 100000 deep")
            << "<Analysis Modality=\"Cephalo_Lateral\" Name=\"N\" Version=\"2\"><Unknown>" + deep
                   + "</Unknown><Landmarks><Landmark Name=\"A\"/></Landmarks></Analysis>"
            << int(ex::eReadFailed) << "The document is nested deeper than 256 levels." << QSize();
    }
    void outsizedOrDeepFilesAreRefused()
    {
        QFETCH(QByteArray, document);
        QFETCH(int, result);
        QFETCH(QString, reason);
        QFETCH(QSize, decoded);
        QBuffer buffer;
        buffer.setData(document);
        // QBuffer takes new data just while it is closed, so setData comes before open.
        buffer.open(QIODevice::ReadOnly);
        ex::SExchangeFile file;
        QString why;
        QCOMPARE(int(ex::readAnalysisFile(&buffer, nullptr, &file, &why)), result);
        // On success the expected reason is empty, so a read that works must not leave a message
        // either.
        QCOMPARE(why, reason);
        if (result == ex::eReadDone) {
            QCOMPARE(int(file.landmarks.size()), 2);
            QCOMPARE(file.landmarks.at(0)->getDescriptionImage().size(), decoded);
        }
    }

    // The pictures of one file decode to at most 64 megapixels together: four
    // of 4096 x 4096 pass, a fifth (here a guideline's) refuses the file.
    void filePictureTotalIsBounded_data()
    {
        // The number of guideline pictures added to the four landmark pictures that each document
        // has.
        QTest::addColumn<int>("guidelines");
        QTest::addColumn<int>("result");
        // 4096 x 4096 is 16777216 pixels, and four of them make 67108864, exactly the limit, which
        // still passes. The fifth in the next row brings 83886080.
        QTest::newRow("64 megapixels") << 0 << int(ex::eReadDone);
        QTest::newRow("80 megapixels") << 1 << int(ex::eReadFailed);
    }
    void filePictureTotalIsBounded()
    {
        QFETCH(int, guidelines);
        QFETCH(int, result);
        // Each picture is within the limit for one side, so just the sum can refuse the file. At
        // one bit per pixel it takes 2 MiB in memory.
        QImage picture(4096, 4096, QImage::Format_Mono);
        picture.fill(0);
        const QByteArray element = "<DescriptionImage>" + ex::imageToBase64(picture).toLatin1() + "</DescriptionImage>";
        QByteArray document = "<Analysis Modality=\"Cephalo_Lateral\" Name=\"N\" Version=\"2\"><Landmarks>";
        for (int i = 0; i < 4; ++i)
            document += "<Landmark Name=\"L" + QByteArray::number(i) + "\">" + element + "</Landmark>";
        document += "</Landmarks><Guidelines>";
        // The extra picture belongs to a guideline so that the sum has to run across both kinds of
        // definition; a count per kind would let it through.
        for (int i = 0; i < guidelines; ++i)
            document += "<Guideline Name=\"G" + QByteArray::number(i) + "\">" + element + "</Guideline>";
        document += "</Guidelines></Analysis>";
        QBuffer buffer;
        buffer.setData(document);
        buffer.open(QIODevice::ReadOnly);
        ex::SExchangeFile file;
        QString why;
        QCOMPARE(int(ex::readAnalysisFile(&buffer, nullptr, &file, &why)), result);
        QCOMPARE(why, result == ex::eReadDone ? QString() : QStringLiteral("description images of more than 67108864 pixels in all"));
        if (result == ex::eReadDone)
            QCOMPARE(file.landmarks.back()->getDescriptionImage().size(), QSize(4096, 4096));
    }

    // The fixture: two hard-tissue landmarks, a soft-tissue one, a constructed
    // one with bit 40 in its mask; a line and an arc whose radius is an
    // outside measurement; a member measurement that refers to the outside
    // one, which refers back (a cycle cut once), with standard data of its
    // own, of the analysis under another case and of another analysis.
    void goldenExport()
    {
        CLandmark a(&m_client, kCeph, QStringLiteral("FxA"), QStringLiteral("Fixture A"), true);
        a.setShortName(QStringLiteral("A"));
        a.setType(CLandmark::eHardTissue);
        a.setBitmask(3);
        // The angle brackets and the ampersand have to be escaped in the XML.
        a.setDescription(QStringLiteral("Point <A> & more"));
        // Zero means the server stored the definition. Each post is checked, so a failed one stops
        // the test here and not later as a puzzling difference in the export.
        QCOMPARE(a.postDataToServer(), 0);
        CLandmark b(&m_client, kCeph, QStringLiteral("FxB"), QStringLiteral("Fixture B"), true);
        b.setType(CLandmark::eHardTissue);
        b.setFormulaName(QStringLiteral("NotWritten"));
        QCOMPARE(b.postDataToServer(), 0);
        CLandmark s(&m_client, kCeph, QStringLiteral("FxS"), QStringLiteral("Fixture soft"), true);
        s.setType(CLandmark::eSoftTissue);
        QCOMPARE(s.postDataToServer(), 0);
        CLandmark c(&m_client, kCeph, QStringLiteral("FxC"), QStringLiteral("Fixture mid"), true);
        c.setType(CLandmark::eConstructed);
        // The shift needs a 64-bit one, as a plain int has no bit 40. The value is 1099511627776,
        // the number that reading() has in its text.
        c.setBitmask(Q_INT64_C(1) << 40);
        c.setFormulaName(QStringLiteral("MidPtAB"));
        // Parameters refer to other definitions by name, here the two landmarks posted above.
        c.setParams({{QStringLiteral("landmark"), QStringLiteral("FxA")}, {QStringLiteral("landmark"), QStringLiteral("FxB")}});
        QCOMPARE(c.postDataToServer(), 0);

        CGuideline line(&m_client, kCeph, QStringLiteral("FxLine"), QStringLiteral("Fixture line"), true);
        line.setType(CGuideline::eLine);
        line.setStarting(0.3937f);
        line.setEnding(-1.0f);
        line.setParams({{QStringLiteral("landmark"), QStringLiteral("FxC")}, {QStringLiteral("landmark"), QStringLiteral("FxS")}});
        // The colour of this picture is compared again after the export is read back.
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        line.setDescriptionImage(image);
        QCOMPARE(line.postDataToServer(), 0);
        CGuideline arc(&m_client, kCeph, QStringLiteral("FxArc"), QStringLiteral("Fixture arc"), false);
        arc.setType(CGuideline::eArc);
        arc.setStarting(0.0f);
        arc.setEnding(90.5f);
        // This parameter names a measurement, not a landmark. FxDist is in no group of the
        // analysis, so the export has to find it through references.
        arc.setParams({{QStringLiteral("landmark"), QStringLiteral("FxA")}, {QStringLiteral("measurement"), QStringLiteral("FxDist")}});
        QCOMPARE(arc.postDataToServer(), 0);

        CMeasurement dist(&m_client, kCeph, QStringLiteral("FxDist"), QStringLiteral("Fixture distance"), true);
        dist.setFormulaName(QStringLiteral("DistanceAB"));
        // FxAngle is posted after this one, so the server has to accept a name it does not know
        // yet. A cycle could not be stored in any order otherwise.
        dist.setFormulaParams({{QStringLiteral("landmark"), QStringLiteral("FxB")}, {QStringLiteral("measurement"), QStringLiteral("FxAngle")}});
        // Three entries that differ in the analysis they name: none, FxAna in lower case, and
        // another one. The numbers are largely those of floats_data, so the export also covers the
        // long, the tiny and the no-value texts.
        dist.storeStandardData(entry(QString(), QStringLiteral("Asian"), eHellmanAge, eFemale, {81.5f, 82.0f, 82.8f},
                                     {1.0f, -999999.0f, 0.00001f}, false));
        dist.storeStandardData(entry(QStringLiteral("fxana"), QStringLiteral("Asian"), eChronologicAge, eMale, {1000.0f},
                                     {1234567.0f}, true));
        dist.storeStandardData(entry(QStringLiteral("Other"), QStringLiteral("Asian"), eChronologicAge, eOther, {1.0f},
                                     {1.0f}, true));
        QCOMPARE(dist.postDataToServer(), 0);
        CMeasurement angle(&m_client, kCeph, QStringLiteral("FxAngle"), QStringLiteral("Fixture angle"), true);
        angle.setFormulaName(QStringLiteral("AngleABC"));
        // The reference to FxDist closes the cycle, which the export has to cut to come to an end.
        angle.setFormulaParams({{QStringLiteral("landmark"), QStringLiteral("FxA")},
                                {QStringLiteral("landmark"), QStringLiteral("FxC")},
                                {QStringLiteral("measurement"), QStringLiteral("FxDist")}});
        QCOMPARE(angle.postDataToServer(), 0);

        CAnalysis analysis(&m_client, kCeph, QStringLiteral("FxAna"), QStringLiteral("Fixture analysis"), true, false);
        analysis.clearGroupsAndGuidelines();
        SMeasurementsGroupItem member;
        member.name = member.label = QStringLiteral("FxAngle");
        member.displayedOrder = 1;
        // The offset of 30 is the one nonzero number here and is looked up again after reading
        // back.
        member.displayInfo = QJsonObject {{"landmarks", QJsonArray {"FxA"}}, {"ratio", 0}, {"offsetX", 30},
                                          {"offsetY", 0}, {"display", 0}};
        analysis.setMeasurementGroups({SMeasurementsGroup {QStringLiteral("Group 1"), {member}}});
        analysis.setStoredGuidelineNames({QStringLiteral("FxLine"), QStringLiteral("FxArc")});
        QCOMPARE(analysis.postAnalysis(), 0);

        // The export works from what the server returns and not from the local objects above, so a
        // field lost in storing also shows up as a difference.
        CAnalysisData registry(&m_client);
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(ex::writeAnalysis(registry, kCeph, QStringLiteral("FxAna"), &buffer));
        QFile golden(ktest::CTestEnvironment::testDataDir() + QStringLiteral("/formulary/exchange_fixture.xml"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        const QByteArray expected = golden.readAll();
        // The mismatch is written out before the comparison below, since a failed QCOMPARE leaves
        // the function at once.
        if (buffer.data() != expected) {
            // Kept for a diff against the fixture, outside the build tree.
            QTemporaryFile out(QDir::tempPath() + QStringLiteral("/exchange_fixture.actual-XXXXXX.xml"));
            // Without this the file would be deleted as soon as the object goes out of scope.
            out.setAutoRemove(false);
            if (out.open() && out.write(buffer.data()) == buffer.size())
                qWarning("written: %s", qPrintable(out.fileName()));
        }
        QCOMPARE(QString::fromUtf8(buffer.data()), QString::fromUtf8(expected));
        // An unknown analysis name gives false. The call shares the buffer that is read back
        // below, so anything it wrote would follow the first document.
        QVERIFY(!ex::writeAnalysis(registry, kCeph, QStringLiteral("Nowhere"), &buffer));

        // What was written reads back: the groups, the cut cycle, the entries.
        buffer.close();
        // Opening again puts the position back to the start, so the reader sees the document from
        // its first byte.
        buffer.open(QIODevice::ReadOnly);
        ex::SExchangeFile file;
        QString reason;
        QCOMPARE(ex::readAnalysisFile(&buffer, &m_client, &file, &reason), ex::eReadDone);
        // The analysis was stored with one group, but the file holds two; the second has no
        // members.
        QCOMPARE(file.groups.size(), 2);
        QCOMPARE(file.groups.at(0).members.size(), 1);
        QCOMPARE(file.groups.at(0).members.at(0).dispInfo.value("offsetX").toInt(), 30);
        QVERIFY(file.groups.at(1).members.isEmpty());
        // Two measurements were stored and four are read: they are written again where something
        // refers to them, until the cycle is cut.
        QCOMPARE(int(file.measurements.size()), 4);
        // FxDist alone was given standard data, and two of its three entries come back. The one
        // without an analysis and the one under fxana belong to the export; the one under Other
        // does not.
        QCOMPARE(file.measurements.at(1)->getStandardData().size(), 2);
        QCOMPARE(file.guidelines.at(0)->getStarting(), 0.3937f);
        QCOMPARE(file.guidelines.at(0)->getDescriptionImage().pixel(1, 1), QColor(Qt::red).rgb());
    }

    // Children in any order, unknown elements skipped, keywords in any case,
    // bit 40 kept; an old version, a cut-off file and unnamed definitions refused.
    void reading()
    {
        // One document gathers the tolerated oddities: a landmark inside an unknown element, a
        // number that is the letter x, an empty group name and an entry without a race. The checks
        // below say what becomes of each.
        const QByteArray text =
            "<?xml version=\"1.0\"?><Analysis Modality=\"Cephalo_Lateral\" Name=\"N\" Label=\"L\" UserAdded=\"TRUE\" Version=\"2\">"
            "<Unknown><Landmark Name=\"Hidden\"/></Unknown>"
            "<Landmarks><Landmark Name=\"C\" Label=\"c\" BitMask=\"1099511627776\" Type=\"cl\" UserAdded=\"yes\">"
            "<Extra>x</Extra><Formula><Name>MidPtAB</Name><Params><![CDATA[[{\"landmark\":\"A\"}]]]></Params></Formula>"
            "</Landmark></Landmarks>"
            "<Guidelines><Guideline Name=\"G\" Type=\"l\" StartLineExtension=\"x\"><Params></Params></Guideline></Guidelines>"
            "<Measurements><Group Name=\"\"><Measurement Name=\"M\" AnalysisMeasurement=\"True\">"
            "<StandardData Race=\"Asian\" DentalAgeType=\"c\" Gender=\"x\"><Mean>1||2</Mean><SD></SD></StandardData>"
            "<StandardData Race=\"\"><Mean>5</Mean></StandardData>"
            "</Measurement></Group></Measurements></Analysis>";
        QBuffer buffer;
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        ex::SExchangeFile file;
        QString reason;
        QCOMPARE(ex::readAnalysisFile(&buffer, nullptr, &file, &reason), ex::eReadDone);
        QVERIFY(file.userAdded);
        // Hidden is not counted, so a skipped element is skipped with everything inside it.
        QCOMPARE(int(file.landmarks.size()), 1);
        // Refers into the file structure, which therefore has to stay alive as long as it is used.
        const CLandmark& c = *file.landmarks.at(0);
        QCOMPARE(c.getBitmask(), Q_INT64_C(1) << 40);
        QCOMPARE(c.getType(), CLandmark::eConstructed);
        // The text says yes, which is not true to the reader; the analysis itself says TRUE and is
        // accepted above.
        QVERIFY(!c.isUserAdded());
        QCOMPARE(c.getParams().size(), 1);
        QCOMPARE(file.guidelines.at(0)->getType(), CGuideline::eLine);
        QCOMPARE(file.guidelines.at(0)->getStarting(), 0.0f);
        QVERIFY(file.guidelines.at(0)->getParams().isEmpty());
        const QVector<CStandardData> entries = file.measurements.at(0)->getStandardData();
        // The measurement lists two entries and one remains: the one with an empty race is
        // dropped, and the read still succeeds.
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).getMeanList(), QVector<float>({1.0f, 0.0f, 2.0f}));
        QCOMPARE(entries.at(0).getSDList(), QVector<float>({0.0f}));
        QCOMPARE(entries.at(0).getGender(), eOther);
        QCOMPARE(entries.at(0).getDentalAgeType(), eChronologicAge);
        QCOMPARE(file.groups.at(0).members.at(0).name, QStringLiteral("M"));

        // Nearly all of these are the accepted text with one change, so that change is what
        // refuses them. The copies are needed because replace works in place. A missing version
        // counts as an old one, and the renamed root is changed in both tags so that the XML stays
        // well formed.
        const struct { QByteArray text; ex::EReadResult result {}; } refused[] = {
            {text.left(text.size() / 2), ex::eReadFailed},
            {QByteArray(text).replace("Version=\"2\"", "Version=\"1\""), ex::eReadOldVersion},
            {QByteArray(text).replace(" Version=\"2\"", ""), ex::eReadOldVersion},
            {QByteArray(text).replace("Name=\"G\"", "Name=\"\""), ex::eReadFailed},
            {QByteArray(text).replace("<Analysis ", "<Analyses ").replace("</Analysis>", "</Analyses>"), ex::eReadFailed},
            {QByteArray(text) + "<more/>", ex::eReadFailed},
            {QByteArray(), ex::eReadFailed},
        };
        for (const auto& r : refused) {
            QBuffer bad;
            bad.setData(r.text);
            bad.open(QIODevice::ReadOnly);
            ex::SExchangeFile ignored;
            // Old versions have a result of their own, so a caller can tell them from damaged
            // files.
            QCOMPARE(ex::readAnalysisFile(&bad, nullptr, &ignored, &reason), r.result);
            QVERIFY(!reason.isEmpty());
        }
    }
};

KALVORA_TEST_MAIN(TestFormularyExchange)
#include "test_exchange.moc"
