// The image tag file's reader and writer: byte-exact output against fixtures
// written by hand from the format, number forms, the reader's errors and its
// handling of repeated and unknown elements, and write failures.
#include "ctaginforeader.h"
#include "ctaginfowriter.h"
#include "ctestenvironment.h"
#include "tag/ctaginfo.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

using namespace kalvora;

namespace {

// Returns an empty array when the file can't be opened, so a missing fixture looks like an empty
// one. Comparing it with written output then fails, but a test that only reads or edits the
// fixture needs its own check. The file is opened without the Text flag, which keeps its line ends
// as they are on disk.
QByteArray fixture(const QString& name)
{
    QFile file(ktest::CTestEnvironment::testDataDir() + QStringLiteral("/tagfile/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the tag into memory and returns whatever reached the buffer, also when the writer reports
// failure. A caller that cares about the result has to pass `ok`; the others rely on comparing the
// text.
QByteArray written(CTagInfo* tag, bool* ok = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly | QIODevice::Text);
    CTagWriter writer(tag);
    const bool result = writer.write(&buffer);
    if (ok)
        *ok = result;
    return buffer.data();
}

// Reads `document`; `error` receives the reader's error text.
bool readInto(CTagInfo* tag, const QByteArray& document, QString* error = nullptr)
{
    QBuffer buffer;
    // The data has to be set before the buffer is opened, because QBuffer ignores setData while it
    // is open.
    buffer.setData(document);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    CTagReader reader(tag);
    const bool ok = reader.read(&buffer);
    if (error)
        *error = ok ? QString() : reader.errorString();
    return ok;
}

// Puts `body` under a root with all three attributes set. The body is inserted as it stands,
// without escaping, so a test can pass child elements as well as deliberately faulty markup. The
// root's name "n" is what textAfterRootIsNotRead looks for.
QByteArray inRoot(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KalvoraTag Name=\"n\" Version=\"1\" Locale=\"C\">" + body
           + "</KalvoraTag>";
}

// Position comes first, then the angle, then the two scales: ("Rotate", 0, 0, 90, 1, 1) is a turn
// by 90 at scale 1. All six values are set, including those that are 0.
CTagTransform transform(const QString& type, float x, float y, float angle, float xScale, float yScale)
{
    CTagTransform t;
    t.setType(type);
    t.setX(x);
    t.setY(y);
    t.setAngle(angle);
    t.setXScale(xScale);
    t.setYScale(yScale);
    return t;
}

// A template, so that text boxes, lengths, angles, memos, free drawings, ellipses and rectangles
// can share it. It asks no more of a type than the four setters called here.
template <typename T>
void setStyle(T& item, int lineStyle, const QString& stroke, float opacity, float thickness)
{
    item.setLineStyle(lineStyle);
    item.setStroke(stroke);
    item.setStrokeOpacity(opacity);
    item.setStrokeThickness(thickness);
}

// The line style is fixed at 0 here, so a box that needs another one has to set it after this
// call.
CTagText textBox(float left, float top, float width, float height, const QString& fontSize, const QString& fill,
                 float fillOpacity, const QString& stroke, float strokeOpacity, float thickness, const QString& text)
{
    CTagText box;
    box.setLeft(left);
    box.setTop(top);
    box.setWidth(width);
    box.setHeight(height);
    box.setFontSize(fontSize);
    box.setFill(fill);
    box.setFillOpacity(fillOpacity);
    setStyle(box, 0, stroke, strokeOpacity, thickness);
    box.setText(text);
    return box;
}

// Serves both kinds of landmark in the fixture: a point has x and y and an empty path, a traced
// outline has x and y of 0 and its points as "x,y" texts in `path`.
CTagLandmark landmark(const QString& name, const QString& type, float x, float y, const QStringList& path,
                      bool spline)
{
    CTagLandmark l;
    l.setName(name);
    l.setType(type);
    l.setX(x);
    l.setY(y);
    l.setPath(path);
    l.setSpline(spline);
    return l;
}

// The content of testdata/tagfile/full.kavrtag, built through the model.
void buildFullTag(CTagInfo* tag)
{
    // The result is compared with the fixture as whole text, so a value changed here needs the
    // same change in full.kavrtag. The rows of numbersKeptAsRead_data and the replacements in
    // changedNumberAloneIsRewritten also search that file for exact pieces of text and may need to
    // follow.
    tag->setXmlVersion(QStringLiteral("1.0"));
    tag->setName(QStringLiteral("CEPH01.dcm"));
    tag->setVersion(QStringLiteral("1"));
    // German writes decimals with a comma, yet the fixture has "1234.57" and "20.5". The locale is
    // stored as data and must not affect how numbers are written.
    tag->setLocale(QStringLiteral("de_DE"));

    CTagImageInitial initial;
    initial.addTransform(transform(QStringLiteral("Rotate"), 0, 0, 90, 1, 1));
    // Covers the number forms in one element: 1234.57 and 0.1 are written plainly, 2000000 as
    // "2e+06" and 0.00001 as "1e-05".
    initial.addTransform(transform(QStringLiteral("Scale"), 1234.57f, 0.1f, 0, 2000000.0f, 0.00001f));
    initial.setHorizontal(true);
    initial.setVertical(false);
    initial.setX(10);
    initial.setY(20.5f);
    initial.setWidth(300);
    initial.setHeight(400);
    initial.setCropAngle(-12.25f);
    tag->setImageInitial(initial);

    CTagImageFiltering filtering;
    filtering.setBrightness(0.25f);
    filtering.setContrast(1.5f);
    filtering.setSharpen(true);
    filtering.setInverse(true);
    tag->setImageFiltering(filtering);

    CTagLayout layout;
    layout.setName(QStringLiteral("1x2"));
    layout.setLastViewSize(QStringLiteral("800x600"));
    layout.addTransform(transform(QStringLiteral("Translate"), -5, 7, 0, 0, 0));
    tag->addLayoutTransform(layout);
    // Has neither a last view size nor a transform. After a read, LastViewSize is nevertheless
    // expected to be present, which fullTagMatchesFixtureBothWays checks on layout 1.
    CTagLayout defaultLayout;
    defaultLayout.setName(QStringLiteral("Default"));
    tag->addLayoutTransform(defaultLayout);
    CTagTab tab;
    tab.setName(QStringLiteral("Analysis"));
    tab.addTransform(transform(QStringLiteral("Scale"), 0, 0, 0, 1.25f, 1.25f));
    tag->addTabTransform(tab);

    // Annotations are filled through the pointer the tag hands out, so each add call acts on the
    // tag directly. The image parts, layouts and tabs above are built first and then passed to it.
    CTagAnnotations* annotations = tag->getAnnotations();
    // Added before the length: kinds are grouped, lengths come first.
    CTagMemo memo;
    setStyle(memo, 2, QStringLiteral("#0000ff"), 1, 1);
    memo.setPoints({QStringLiteral("9,9")});
    memo.addText(textBox(0, 0, 100, 40, QStringLiteral("10pt"), QStringLiteral("#ffff00"), 0.75f, QString(), 0, 0,
                         QStringLiteral("a < b & c")));
    // Gets a position and size but no fill, stroke or text. It is the second text of the memo, the
    // one later read back to see that absent values return with their defaults.
    CTagText bare;
    bare.setLeft(1);
    bare.setTop(2);
    bare.setWidth(3);
    bare.setHeight(4);
    memo.addText(bare);
    annotations->addMemo(memo);
    CTagLength length;
    setStyle(length, 1, QStringLiteral("#ff0000"), 0.5f, 2);
    length.setPoints({QStringLiteral("1,2"), QStringLiteral("3,4")});
    length.addText(textBox(5, 6, 70, 20, QStringLiteral("12pt"), QStringLiteral("#000000"), 1,
                           QStringLiteral("#ffffff"), 1, 1, QStringLiteral("12.5 mm")));
    annotations->addLength(length);
    CTagAngle angle;
    setStyle(angle, 0, QStringLiteral("#00ff00"), 1, 1.5f);
    angle.setPoints({QStringLiteral("0,0"), QStringLiteral("1,1"), QStringLiteral("2,0")});
    annotations->addAngle(angle);
    CTagFreeDraw freeDraw;
    // Styled but without points, so the writer also meets a line item that has no geometry.
    setStyle(freeDraw, 0, QStringLiteral("#123456"), 1, 3);
    annotations->addFreeDraw(freeDraw);
    CTagEllipse ellipse;
    setStyle(ellipse, 0, QStringLiteral("#abcdef"), 1, 1);
    ellipse.setPoints({QStringLiteral("50,60")});
    ellipse.setRadius({QStringLiteral("5,7")});
    annotations->addEllipse(ellipse);
    // An ellipse on which nothing was set. It must still be written and read as an entry of its
    // own, or the text would no longer match the fixture.
    annotations->addEllipse(CTagEllipse());
    CTagRectangle rectangle;
    rectangle.setLeft(10);
    rectangle.setTop(20);
    rectangle.setWidth(30);
    rectangle.setHeight(40);
    setStyle(rectangle, 3, QStringLiteral("#654321"), 0.25f, 2);
    annotations->addRectangle(rectangle);
    annotations->setPatientInfo(textBox(8, 16, 200, 50, QStringLiteral("14pt"), QStringLiteral("#ffffff"), 1,
                                        QString(), 0, 0, QStringLiteral("Doe, John")));

    CTagMeasurement sna;
    sna.setName(QStringLiteral("SNA"));
    sna.setPosition(QStringLiteral("12,34"));
    sna.setValue(82.5f);
    CTagLength snaLength;
    setStyle(snaLength, 0, QStringLiteral("#ff00ff"), 1, 1);
    snaLength.setPoints({QStringLiteral("1,1"), QStringLiteral("2,2")});
    sna.addLength(snaLength);
    tag->addMeasurement(sna);
    // Has no position and no length, and its value is negative; SNA above has all of these parts
    // and a positive value.
    CTagMeasurement snb;
    snb.setName(QStringLiteral("SNB"));
    snb.setValue(-1.75f);
    tag->addMeasurement(snb);

    CTagLandmarkList traced;
    traced.setFromNIMBREL(true);
    traced.addLandmark(landmark(QStringLiteral("Sella"), QStringLiteral("HL"), 100.5f, 200.25f, {}, false));
    traced.addLandmark(landmark(QStringLiteral("Mandible"), QStringLiteral("SO"), 0, 0,
                                {QStringLiteral("1,2"), QStringLiteral("3,4"), QStringLiteral("5,6")}, true));
    tag->addLandmarks(traced);
    // An empty list still counts as a list and has its place in the file. Tests that rebuild the
    // landmarks have to add it again to get the same text.
    tag->addLandmarks(CTagLandmarkList());

    CTagSimulation simulation;
    simulation.setRealignedLandmarks({landmark(QStringLiteral("Pogonion"), QStringLiteral("SL"), 3, 4, {}, false)});
    CTagWarpingHistoryList history;
    history.setName(QStringLiteral("VTO1"));
    history.setCreated(QStringLiteral("2024-02-01T10:00:00"));
    CTagWarpingHistory step;
    step.setControlPoint(QStringLiteral("1,2"));
    step.addTransform(transform(QStringLiteral("Translate"), 1, -1, 0, 0, 0));
    history.addWarpingHistory(step);
    // A step without control point or transform, next to one that has both, so the empty form is
    // compared with the fixture too.
    history.addWarpingHistory(CTagWarpingHistory());
    simulation.addWarpingHistoryList(history);
    tag->setSimulation(simulation);
}

// Keeps the order of the landmarks, so comparing the result checks their sequence as well as their
// names.
QStringList names(const QVector<CTagLandmark>& landmarks)
{
    QStringList result;
    for (const CTagLandmark& l : landmarks)
        result << l.getName();
    return result;
}

} // namespace

// Qt Test runs a slot once for each row its partner ending in _data adds. The tests that use
// full.kavrtag work on text: they build or read a tag, write it and compare the whole document, so
// a change in order, spacing or number form shows. The others feed small documents from inRoot to
// the reader and look at the model or the error text.
class TestTagFile : public QObject
{
    Q_OBJECT
private slots:
    // A new tag holds the fixed parts and nothing made up: no patient box, no
    // simulation part, no transform.
    void emptyTagWritesOnlyItsFixedParts()
    {
        CTagInfo tag;
        tag.setXmlVersion(QStringLiteral("1.0"));
        tag.setVersion(QStringLiteral("1"));
        tag.setLocale(QStringLiteral("en_US"));
        bool ok = false;
        // Both sides are turned into QString because QCOMPARE prints byte arrays as hex, while
        // strings stay readable in a failure message.
        QCOMPARE(QString::fromUtf8(written(&tag, &ok)), QString::fromUtf8(fixture(QStringLiteral("empty.kavrtag"))));
        QVERIFY(ok);
    }

    // The patient box and the simulation part go as they came: an empty one
    // read is written again, one absent stays absent.
    void partsKeptAsRead_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("patientBox");
        QTest::addColumn<bool>("simulation");
        QTest::newRow("neither") << QByteArray("<Annotations/>") << false << false;
        // The part holds no landmark and no history, yet its presence in the file alone must make
        // the writer put it out again. Content is not what decides.
        QTest::newRow("empty simulation")
            << QByteArray("<Annotations/><Simulation><VTOSTO><RealignedLandmarks/></VTOSTO></Simulation>") << false
            << true;
        QTest::newRow("empty patient box") << QByteArray("<Annotations><PatientInfo></PatientInfo></Annotations>")
                                           << true << false;
    }
    void partsKeptAsRead()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, patientBox);
        QFETCH(bool, simulation);
        CTagInfo tag;
        QVERIFY(readInto(&tag, inRoot(body)));
        const QByteArray saved = written(&tag);
        // The patient box is searched for without the closing bracket, since the writer may put
        // attributes such as FontSize into that tag. The simulation tag is expected without
        // attributes and is matched whole.
        QCOMPARE(saved.contains("<PatientInfo"), patientBox);
        QCOMPARE(saved.contains("<Simulation>"), simulation);

        // A realigned landmark made later brings the simulation part.
        tag.getSimulation()->setRealignedLandmarks({landmark(QStringLiteral("Pog"), QStringLiteral("SL"), 1, 2, {}, false)});
        QVERIFY(written(&tag).contains("<Simulation>"));
    }

    void fullTagMatchesFixtureBothWays()
    {
        const QByteArray expected = fixture(QStringLiteral("full.kavrtag"));
        // Without this check a missing fixture would only show up as a large text difference
        // further down.
        QVERIFY(!expected.isEmpty());
        // Writing a tag built by hand tests the writer without the reader. Reading and writing
        // again could not do that alone: if both sides got an element wrong in matching ways, the
        // text would still come back the same.
        CTagInfo built;
        buildFullTag(&built);
        QCOMPARE(QString::fromUtf8(written(&built)), QString::fromUtf8(expected));

        // Reading the fixture and writing it again gives the same bytes: order and values kept.
        CTagInfo read;
        QString error;
        QVERIFY2(readInto(&read, expected, &error), qPrintable(error));
        QCOMPARE(QString::fromUtf8(written(&read)), QString::fromUtf8(expected));

        QCOMPARE(read.getXmlVersion(), QStringLiteral("1.0"));
        QCOMPARE(read.getAnnotations()->getMemos().at(0).getTexts().at(0).getText(), QStringLiteral("a < b & c"));
        // QCOMPARE allows floats a small relative difference, about 1 in 100000. The digits
        // themselves are held by the text comparison above; these lines show that the values
        // landed in the right fields.
        QCOMPARE(read.getImageInitial().getTransforms().at(1).getX(), 1234.57f);
        QCOMPARE(read.getImageInitial().getTransforms().at(1).getXScale(), 2000000.0f);
        QCOMPARE(read.getImageFiltering().getContrast(), 1.5f);
        // An empty path comes back as one empty text.
        QCOMPARE(read.getLandmarksList().at(0).getLandmarks().at(0).getPath(), QStringList{QString()});
        QCOMPARE(read.getLandmarksList().at(0).getLandmarks().at(1).getPath().size(), 3);
        // Absent values come back present with their defaults.
        const CTagText bare = read.getAnnotations()->getMemos().at(0).getTexts().at(1);
        QVERIFY(bare.hasProperty(QStringLiteral("Fill")) && bare.hasProperty(QStringLiteral("StrokeThickness")));
        QVERIFY(read.getLayoutTransforms().at(1).hasProperty(QStringLiteral("LastViewSize")));
    }

    void fileWithoutDeclarationStaysReadable()
    {
        const QByteArray full = fixture(QStringLiteral("full.kavrtag"));
        // Cuts after the first newline, which ends the XML declaration. The next line confirms
        // that the rest starts at the root element, so a fixture laid out differently fails there
        // and not in the reader.
        const QByteArray bare = full.mid(full.indexOf('\n') + 1);
        QVERIFY(bare.startsWith("<KalvoraTag "));

        CTagInfo first;
        QString error;
        QVERIFY2(readInto(&first, bare, &error), qPrintable(error));
        // The model reports no version because the file had none, but the writer still puts out a
        // declaration with version 1.0. That is why the saved text equals the complete fixture,
        // and why the second read finds "1.0".
        QVERIFY(first.getXmlVersion().isEmpty());
        bool ok = false;
        const QByteArray saved = written(&first, &ok);
        QVERIFY(ok);
        QCOMPARE(QString::fromUtf8(saved), QString::fromUtf8(full));

        CTagInfo second;
        QVERIFY2(readInto(&second, saved, &error), qPrintable(error));
        QCOMPARE(second.getXmlVersion(), QStringLiteral("1.0"));
        QCOMPARE(second.getLandmarksList().size(), first.getLandmarksList().size());
        QCOMPARE(second.getLandmarksList().at(0).getLandmarks().size(),
                 first.getLandmarksList().at(0).getLandmarks().size());
    }

    // 1234.5678f shows what decides the digits. Floats near that value lie about 0.00012 apart,
    // and the nearest one is about 1234.56775. Both 1234.5677 and 1234.5678 read back as that
    // float, and the first is closer to it. A third needs eight digits for the same reason:
    // 0.3333333 would be a different float.
    void realForms_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        // The shortest text that reads back as the same value, never cut to six digits.
        QTest::newRow("eight digits") << 1234.5678f << "1234.5677";
        QTest::newRow("stored coordinate") << 339.4185f << "339.4185";
        QTest::newRow("third") << 1.0f / 3.0f << "0.33333334";
        QTest::newRow("tenth") << 0.1f << "0.1";
        // The size of a number does not decide alone: 2000000 has one significant digit and takes
        // an exponent, while 1234567 needs all seven and stays plain. At the small end 0.0001 is
        // still plain and 0.00001 is not.
        QTest::newRow("large") << 2000000.0f << "2e+06";
        QTest::newRow("six-digit whole") << 123456.0f << "123456";
        QTest::newRow("seven-digit whole") << 1234567.0f << "1234567";
        QTest::newRow("small") << 0.0001f << "0.0001";
        QTest::newRow("smaller") << 0.00001f << "1e-05";
        QTest::newRow("negative") << -0.5f << "-0.5";
        QTest::newRow("zero") << 0.0f << "0";
    }
    void realForms()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(CTagWriter::realToText(value), text);
        QCOMPARE(text.toFloat(), value);
    }

    // Numbers in forms the writer would not choose itself, in the full fixture:
    // read and written again, the document comes back byte for byte.
    void numbersKeptAsRead_data()
    {
        // Each row names a piece of the fixture and the text to put in its place. Where the number
        // alone could occur elsewhere, the piece includes neighbouring attributes to make it
        // unique.
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("odd");
        // A float can't hold these digits: 1234.56789012 becomes the nearest float, whose shortest
        // text is 1234.5679. The document can only come back unchanged if the text is kept beside
        // the value.
        QTest::newRow("long") << QByteArray("Type=\"Scale\" X=\"1234.57\"")
                              << QByteArray("Type=\"Scale\" X=\"1234.56789012\"");
        QTest::newRow("trailing zeros") << QByteArray("<Crop X=\"10\" Y=\"20.5\"")
                                        << QByteArray("<Crop X=\"10.000\" Y=\"20.50\"");
        QTest::newRow("exponent") << QByteArray("XScale=\"2e+06\"") << QByteArray("XScale=\"2.0E6\"");
        QTest::newRow("plus sign") << QByteArray("Angle=\"90\"") << QByteArray("Angle=\"+90\"");
        QTest::newRow("element text") << QByteArray("<Brightness>0.25</Brightness>")
                                      << QByteArray("<Brightness>.250</Brightness>");
        QTest::newRow("landmark") << QByteArray("X=\"100.5\" Y=\"200.25\"")
                                  << QByteArray("X=\"339.41851234\" Y=\"200.2500\"");
        QTest::newRow("opacity") << QByteArray("FillOpacity=\"0.75\"") << QByteArray("FillOpacity=\"0.7500001\"");
        QTest::newRow("measurement") << QByteArray("Value=\"82.5\"") << QByteArray("Value=\"82.50\"");
        // As numbers, -0 and 0 compare equal, so a writer that went by the value alone could lose
        // the sign.
        QTest::newRow("negative zero") << QByteArray("X=\"1\" Y=\"-1\" Angle=\"0\"")
                                       << QByteArray("X=\"1\" Y=\"-1\" Angle=\"-0\"");
        // "1,5" is not a number in this format, and still an unchanged value must be written with
        // the text it was read from.
        QTest::newRow("malformed") << QByteArray("StrokeThickness=\"1.5\"") << QByteArray("StrokeThickness=\"1,5\"");
    }
    void numbersKeptAsRead()
    {
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, odd);
        QByteArray document = fixture(QStringLiteral("full.kavrtag"));
        // The piece must occur exactly once. With no match the replacement would do nothing and
        // the row would pass without testing its number form; with several, more than the intended
        // number would change.
        QCOMPARE(document.count(chosen), 1);
        document.replace(chosen, odd);
        CTagInfo tag;
        QString error;
        QVERIFY2(readInto(&tag, document, &error), qPrintable(error));
        QCOMPARE(QString::fromUtf8(written(&tag)), QString::fromUtf8(document));
    }

    // One landmark moved: only its coordinate is written anew, in its shortest
    // exact form; a value set again to what it read as keeps its text.
    void changedNumberAloneIsRewritten()
    {
        // Two numbers get unusual forms: one pair on the landmark that is about to be moved, and
        // one in a transform that nothing touches. The second must survive the rewrite of the
        // first.
        QByteArray document = fixture(QStringLiteral("full.kavrtag"));
        document.replace("X=\"100.5\" Y=\"200.25\"", "X=\"100.50\" Y=\"200.2500\"");
        document.replace("Type=\"Scale\" X=\"1234.57\"", "Type=\"Scale\" X=\"1234.56789012\"");
        CTagInfo tag;
        QString error;
        QVERIFY2(readInto(&tag, document, &error), qPrintable(error));

        // Taken by value, so the lists remain available after clearLandmarksList has emptied the
        // tag.
        const QVector<CTagLandmarkList> lists = tag.getLandmarksList();
        CTagLandmarkList moved;
        moved.setFromNIMBREL(lists.at(0).getFromNIMBREL());
        // The loop variable is a copy, because the landmark is changed before it is added to the
        // new list. The copy also has to carry the texts its numbers were read from, or Y could
        // not keep its form.
        for (CTagLandmark landmark : lists.at(0).getLandmarks()) {
            if (landmark.getName() == QLatin1String("Sella")) {
                landmark.setX(339.4185f);
                // Sets the value that "200.2500" was read as. The setter must see that nothing
                // changed and keep the text; writing the float anew would give "200.25".
                landmark.setY(200.25f);
            }
            moved.addLandmark(landmark);
        }
        tag.clearLandmarksList();
        tag.addLandmarks(moved);
        tag.addLandmarks(lists.at(1));

        QByteArray expected = document;
        // The expected text is the input with one attribute replaced, so a difference anywhere
        // else fails too, including in the transform's 1234.56789012.
        expected.replace("X=\"100.50\" Y=\"200.2500\"", "X=\"339.4185\" Y=\"200.2500\"");
        QCOMPARE(QString::fromUtf8(written(&tag)), QString::fromUtf8(expected));
    }

    // In each row the elements around the faulty one are valid, so the message shows which level
    // of the reader refused it. Messages are compared in full and as they are spelled,
    // "ModeAnalysis" included. An empty error means that the wording is left open.
    void readerErrors_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("error");
        QTest::newRow("root") << QByteArray("<?xml version=\"1.0\"?>\n<OtherTag/>") << "Invalid Kalvora Tag file format";
        QTest::newRow("top level") << inRoot("<Bogus/>") << "Invalid Kalvora Tag file info";
        QTest::newRow("image edit") << inRoot("<ImageEdit><Flip/></ImageEdit>") << "Invalid Kalvora Tag file ImageEdit";
        QTest::newRow("initial") << inRoot("<ImageEdit><Initial><Rotate/></Initial></ImageEdit>")
                                 << "Invalid Kalvora Tag file ImageInitial";
        QTest::newRow("filtering") << inRoot("<ImageFiltering><Blur>true</Blur></ImageFiltering>")
                                   << "Invalid Kalvora Tag file filtering";
        QTest::newRow("layout child") << inRoot("<Transformations><Layout><Flip/></Layout></Transformations>")
                                      << "Invalid Kalvora Tag file transform";
        QTest::newRow("tab child") << inRoot("<Transformations><Tab><Crop/></Tab></Transformations>")
                                   << "Invalid Kalvora Tag file transform";
        QTest::newRow("transformations") << inRoot("<Transformations><View/></Transformations>")
                                         << "Invalid Kalvora Tag file transformations";
        QTest::newRow("annotations") << inRoot("<Annotations><Circle/></Annotations>")
                                     << "Invalid Kalvora Tag file annotations";
        // Which children are allowed depends on the kind of annotation: a memo takes Text but
        // refuses Radius, and an ellipse, in the next row, refuses Text.
        QTest::newRow("line base") << inRoot("<Annotations><Memo><Radius/></Memo></Annotations>")
                                   << "Invalid Kalvora Tag file anno line base type";
        QTest::newRow("ellipse") << inRoot("<Annotations><Ellipse><Text/></Ellipse></Annotations>")
                                 << "Invalid Kalvora Tag file anno ellipse";
        QTest::newRow("measurement child")
            << inRoot("<ModelAnalysis><Measurement><Angle/></Measurement></ModelAnalysis>")
            << "Invalid Kalvora Tag file ModeAnalysis tag length";
        QTest::newRow("model analysis") << inRoot("<ModelAnalysis><Length/></ModelAnalysis>")
                                        << "Invalid Kalvora Tag file ModeAnalysis";
        QTest::newRow("landmarks") << inRoot("<Landmarks><Point/></Landmarks>")
                                   << "Invalid Kalvora Tag file LandmarksList";
        QTest::newRow("simulation") << inRoot("<Simulation><STO/></Simulation>")
                                    << "Invalid Kalvora Patient Tag file Simulation";
        QTest::newRow("simulation element") << inRoot("<Simulation><VTOSTO><Landmark/></VTOSTO></Simulation>")
                                            << "Invalid Kalvora Tag file Simulation element";
        QTest::newRow("realigned")
            << inRoot("<Simulation><VTOSTO><RealignedLandmarks><Transform/></RealignedLandmarks></VTOSTO></Simulation>")
            << "Invalid Kalvora Tag file Simulation Realigned LandMarks";
        QTest::newRow("history list")
            << inRoot("<Simulation><VTOSTO><WarpingHistoryList><Transform/></WarpingHistoryList></VTOSTO></Simulation>")
            << "Invalid Kalvora Tag file Simulation Warping history";
        QTest::newRow("history")
            << inRoot("<Simulation><VTOSTO><WarpingHistoryList><WarpingHistory><Landmark/></WarpingHistory>"
                      "</WarpingHistoryList></VTOSTO></Simulation>")
            << "Invalid Kalvora Tag file Simulation History Transform";
        // The root and 256 levels below it: refused before it is read.
        QTest::newRow("nested too deep") << inRoot(QByteArray("<Simulation>").repeated(256)
                                                   + QByteArray("</Simulation>").repeated(256))
                                         << "Kalvora Tag file nested too deeply";
        // Faults of the XML itself carry the stream reader's own text.
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("ends early") << QByteArray("<?xml version=\"1.0\"?>\n<KalvoraTag><Annotations>") << "";
        // The patient box is read as plain text, so a child element inside it is a fault, whereas
        // unknown children of Landmark or Transform are passed over.
        QTest::newRow("child of text") << inRoot("<Annotations><PatientInfo>a<b/></PatientInfo></Annotations>") << "";
        QTest::newRow("encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"x-none\"?>\n<KalvoraTag/>") << "";
    }
    void readerErrors()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, error);
        CTagInfo tag;
        QString text;
        QVERIFY(!readInto(&tag, document, &text));
        // Rows without an expected message only require that some text is reported, so they don't
        // depend on the exact words of Qt's XML reader.
        if (!error.isEmpty())
            QCOMPARE(text, error);
        else
            QVERIFY(!text.isEmpty());
    }

    void readerValues()
    {
        // Most of the values here are odd, and none of them may stop the read. The unknown
        // children inside Landmark and Transform have to be skipped up to their end tags, or the
        // elements after them would be read at the wrong level.
        CTagInfo tag;
        QString error;
        QVERIFY2(readInto(&tag, inRoot(
                     "<Landmarks FromNIMBREL=\" TRUE \">"
                     "<Landmark Name=\"a\" Spline=\"TRUE\" Path=\"1,2  3,4\" X=\"abc\" Y=\"\"/>"
                     "<Landmark Name=\"b\" Spline=\" true \"/>"
                     "<Landmark Name=\"c\" Spline=\"1\"><Extra/></Landmark>"
                     "</Landmarks>"
                     "<ImageEdit><Initial><Transform Type=\"Rotate\" Angle=\"45\"><Child/></Transform></Initial></ImageEdit>"
                     "<Annotations><Rectangle LineStyle=\"x\"/></Annotations>"),
                 &error),
                 qPrintable(error));
        const QVector<CTagLandmark> landmarks = tag.getLandmarksList().at(0).getLandmarks();
        // " TRUE " counts as true, so case and surrounding spaces don't matter. "1" does not count
        // as true, as landmark c shows below.
        QVERIFY(tag.getLandmarksList().at(0).getFromNIMBREL());
        QCOMPARE(names(landmarks), (QStringList{"a", "b", "c"}));
        QVERIFY(landmarks.at(0).getSpline());
        QVERIFY(landmarks.at(1).getSpline());
        QVERIFY(!landmarks.at(2).getSpline());
        // The path is split at each single space. "1,2  3,4" has two spaces, which gives an empty
        // entry between the points, and it is kept.
        QCOMPARE(landmarks.at(0).getPath(), (QStringList{"1,2", "", "3,4"}));
        QCOMPARE(landmarks.at(0).getX(), 0.0f);
        QCOMPARE(landmarks.at(0).getY(), 0.0f);
        // A transform without scales has scale 0, its children are ignored.
        const CTagTransform rotate = tag.getImageInitial().getTransforms().at(0);
        QCOMPARE(rotate.getAngle(), 45.0f);
        QCOMPARE(rotate.getXScale(), 0.0f);
        QVERIFY(rotate.hasProperty(QStringLiteral("YScale")));
        // "x" is not a number, and the line style falls back to 0 as the coordinates do.
        QCOMPARE(tag.getAnnotations()->getRectangles().at(0).getLineStyle(), 0);
    }

    // A coordinate that is not a finite number, or lies beyond any image,
    // reads as a malformed one does: 0, never NaN, infinity or 2^31 for the
    // views and measurements to draw.
    void nonFiniteNumbersReadAsZero_data()
    {
        // The rows differ in why they are refused. NaN and the infinities are not finite, 1e308
        // and -1e39 are beyond the range of a float, and 2147483648 is 2^31. -2e7 fits a float and
        // a 32-bit integer and is refused for its size alone.
        QTest::addColumn<QString>("text");
        for (const char* text : {"NaN", "nan", "inf", "-inf", "Infinity", "1e308", "-1e39", "2147483648", "-2e7"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void nonFiniteNumbersReadAsZero()
    {
        QFETCH(QString, text);
        CTagInfo tag;
        QString error;
        const QByteArray landmark = "<Landmarks><Landmark Name=\"S\" X=\"" + text.toLatin1() + "\" Y=\"" + text.toLatin1()
                                    + "\"/></Landmarks>";
        QVERIFY2(readInto(&tag, inRoot(landmark), &error), qPrintable(error));
        const CTagLandmark read = tag.getLandmarksList().at(0).getLandmarks().at(0);
        // Comparing floats with QCOMPARE gives no leeway here: its tolerance scales with the
        // smaller of the two values, which is 0, so a tiny remainder would fail.
        QCOMPARE(read.getX(), 0.0f);
        QCOMPARE(read.getY(), 0.0f);
    }

    void bareRootKeepsFreshContent()
    {
        // The list is added before the read to show that reading does not clear what the document
        // leaves out. A caller who wants nothing but the file's content has to start from a new
        // CTagInfo.
        CTagInfo tag;
        CTagLandmarkList list;
        tag.addLandmarks(list);
        QVERIFY(readInto(&tag, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KalvoraTag/>")));
        QCOMPARE(tag.getName(), QString());
        // The root has no attributes, and still all three count as present afterwards, with the
        // name empty.
        QVERIFY(tag.hasProperty(QStringLiteral("Name")) && tag.hasProperty(QStringLiteral("Version"))
                && tag.hasProperty(QStringLiteral("Locale")));
        QCOMPARE(tag.getLandmarksList().size(), 1);
        QCOMPARE(tag.getXmlVersion(), QStringLiteral("1.0"));
    }

    void repeatedElements()
    {
        // Repeats follow different rules. A second PatientInfo replaces the first, a second
        // Landmarks element is added as another list, and a second Simulation replaces the earlier
        // one whole, so the history named "old" is gone.
        CTagInfo tag;
        const QByteArray document = inRoot(
            "<Annotations><PatientInfo>first</PatientInfo><PatientInfo FontSize=\"9pt\">second</PatientInfo></Annotations>"
            "<Landmarks><Landmark Name=\"L1\"/></Landmarks>"
            "<Landmarks><Landmark Name=\"L2\"/></Landmarks>"
            "<Simulation><VTOSTO><WarpingHistoryList Name=\"old\"/></VTOSTO></Simulation>"
            "<Simulation><VTOSTO>"
            "<RealignedLandmarks><Landmark Name=\"R1\"/></RealignedLandmarks>"
            "<RealignedLandmarks><Landmark Name=\"R2\"/><Landmark Name=\"R3\"/></RealignedLandmarks>"
            "<WarpingHistoryList Name=\"VTO\" Created=\"1\"><WarpingHistory ControlPoint=\"a\"/></WarpingHistoryList>"
            "<WarpingHistoryList Name=\"STO\" Created=\"2\"/>"
            "<WarpingHistoryList Name=\"VTO\" Created=\"3\"><WarpingHistory ControlPoint=\"b\"/>"
            "<WarpingHistory ControlPoint=\"c\"/></WarpingHistoryList>"
            "</VTOSTO></Simulation>");
        QString error;
        QVERIFY2(readInto(&tag, document, &error), qPrintable(error));
        QCOMPARE(tag.getAnnotations()->getPatientInfo().getText(), QStringLiteral("second"));
        QCOMPARE(tag.getLandmarksList().size(), 2);
        QCOMPARE(names(tag.getLandmarksList().at(1).getLandmarks()), QStringList{"L2"});
        const CTagSimulation* simulation = tag.getSimulation();
        // The later RealignedLandmarks element takes the place of the earlier one: R1 is dropped,
        // not joined with R2 and R3.
        QCOMPARE(names(simulation->getRealignedLandmarks()), (QStringList{"R2", "R3"}));
        const QVector<CTagWarpingHistoryList> lists = simulation->getWarpingHistoryLists();
        // Three history lists were read but two remain, because the name identifies a list. The
        // second "VTO" replaces the first, with Created 3 and the steps b and c, but keeps its
        // place ahead of "STO".
        QCOMPARE(lists.size(), 2);
        QCOMPARE(lists.at(0).getName(), QStringLiteral("VTO"));
        QCOMPARE(lists.at(0).getCreated(), QStringLiteral("3"));
        QCOMPARE(lists.at(0).getWarpingHistories().size(), 2);
        QCOMPARE(lists.at(0).getWarpingHistories().at(0).getControlPoint(), QStringLiteral("b"));
        QCOMPARE(lists.at(1).getName(), QStringLiteral("STO"));
    }

    void windowingKeepsStepAndValues()
    {
        CTagInfo tag;
        CTagImageFiltering filtering;
        filtering.setContrast(2.0f);
        filtering.setSharpen(true);
        tag.setImageFiltering(filtering);
        // An unknown child of Windowing is passed over whole; what follows is read in step.
        QString error;
        QVERIFY2(readInto(&tag, inRoot("<Windowing><Gamma><Brightness>9</Brightness></Gamma>"
                                       "<Brightness>0.5</Brightness></Windowing>"
                                       "<Landmarks><Landmark Name=\"after\"/></Landmarks>"),
                          &error),
                 qPrintable(error));
        // Windowing sets values in the same filtering the tag already has. Brightness takes the
        // 0.5 from the file; contrast and sharpen are not mentioned there and keep what was set
        // before the read.
        QCOMPARE(tag.getImageFiltering().getBrightness(), 0.5f);
        QCOMPARE(tag.getImageFiltering().getContrast(), 2.0f);
        QVERIFY(tag.getImageFiltering().getSharpen());
        QCOMPARE(tag.getLandmarksList().size(), 1);
        QCOMPARE(names(tag.getLandmarksList().at(0).getLandmarks()), QStringList{"after"});
    }

    void initialEditIsReplaced()
    {
        // Unlike filtering, the initial edit is not merged. The element read here has only a Flip,
        // so the crop angle and the transform set beforehand must be gone, and CropAngle must not
        // even count as present.
        CTagInfo tag;
        CTagImageInitial initial;
        initial.setCropAngle(5);
        initial.addTransform(CTagTransform());
        tag.setImageInitial(initial);
        QVERIFY(readInto(&tag, inRoot("<ImageEdit><Initial><Flip Horizontal=\"true\"/></Initial></ImageEdit>")));
        QVERIFY(tag.getImageInitial().getHorizontal());
        QVERIFY(!tag.getImageInitial().hasProperty(QStringLiteral("CropAngle")));
        QVERIFY(tag.getImageInitial().getTransforms().isEmpty());
    }

    void textAfterRootIsNotRead()
    {
        CTagInfo tag;
        // The reader stops at the end of the root element. Had it gone on, this tail would have
        // been an XML error, as it is not well formed.
        QVERIFY(readInto(&tag, inRoot("") + "\n<unclosed <<& garbage"));
        QCOMPARE(tag.getName(), QStringLiteral("n"));
    }

    void writerReportsDeviceFailures()
    {
        CTagInfo tag;
        tag.setXmlVersion(QStringLiteral("1.0"));
        // The buffer is open but can't be written to, so the failure comes from the write and not
        // from a closed device.
        QBuffer readOnly;
        readOnly.open(QIODevice::ReadOnly);
        CTagWriter first(&tag);
        QVERIFY(!first.write(&readOnly));

        QFile full(QStringLiteral("/dev/full"));
        // On Linux /dev/full opens normally and then refuses writes as if the disk were full.
        // Opening it unbuffered makes the refusal reach the writer during write(); with a buffer
        // it might only appear at a later flush. Systems without the device skip.
        if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("no /dev/full here");
        CTagWriter second(&tag);
        QVERIFY(!second.write(&full));

        CTagWriter third(&tag);
        // A null device has to give false, both here and in the reader below, and must not be
        // dereferenced.
        QVERIFY(!third.write(nullptr));
        CTagReader reader(&tag);
        QVERIFY(!reader.read(nullptr));
    }
};

// The moc output is included after the class because Q_OBJECT is used in a source file, and the
// generated code needs the full class definition before it.
KALVORA_TEST_GUILESS_MAIN(TestTagFile)
#include "test_tagfile.moc"
