// Overlays from tag info and tag items back, on the tag model, the fixture
// definitions of testdata/tagoverlay and the shared settings in the hub; the
// round trip goes through the real tag file writer and reader.
#include "analysistestdata.h"
#include "ctaginforeader.h"
#include "ctaginfowriter.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"
#include "tagitems.h"
#include "tagoverlays.h"

#include "analysis/canalysisdata.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

using namespace kalvora;
using viewdeck::SOverlayInfo;

namespace {

// The fixture definitions are registered under this modality. Short labels, type codes and outline
// membership are all looked up with it.
const QString kModality = QStringLiteral("Cephalo_Lateral");

// Points into the settings held by the hub, so a change made through it stays in force for later
// tests until init() resets it.
CSharingSettingData::CAnalysis* analysisSettings()
{
    return CCommonstore::getInstance().getSettingData()->getSharingSettingData()->getAnalysis();
}

// An empty font size leaves that property unset instead of writing an empty text.
CTagText label(const QString& text, float left, float top, const QString& fontSize = QString())
{
    CTagText item;
    item.setText(text);
    item.setLeft(left);
    item.setTop(top);
    if (!fontSize.isEmpty())
        item.setFontSize(fontSize);
    return item;
}

// Works for the item types that share the point and stroke setters. A line style of 0 sets no
// stroke values at all, which is how the tests build an item without a style of its own.
template <class Item> Item makeLineItem(const QStringList& points, int lineStyle, float thickness = 1.0f)
{
    Item item;
    item.setPoints(points);
    if (lineStyle != 0) {
        item.setLineStyle(lineStyle);
        item.setStrokeThickness(thickness);
        item.setStroke(QStringLiteral("#ff0000"));
        item.setStrokeOpacity(1.0f);
    }
    return item;
}

CTagLandmark landmark(const QString& name, const QString& type, float x, float y)
{
    CTagLandmark item;
    item.setName(name);
    item.setType(type);
    item.setX(x);
    item.setY(y);
    return item;
}

// One width per line style, in order. Comparing the whole vector shows which of the four entries
// is off.
QVector<float> widths(const viewdeck::SOverlayStyleInfo& style)
{
    QVector<float> result;
    for (const auto& line : style.lineStyles)
        result.append(line.width);
    return result;
}

QVector<int> fontSizes(const viewdeck::SOverlayStyleInfo& style)
{
    QVector<int> result;
    for (const auto& label : style.labelStyles)
        result.append(label.fontSize);
    return result;
}

// Writes the style as text, so two styles can be compared field by field and a failing test prints
// the difference.
QString describe(const viewdeck::SOverlayStyleInfo& style)
{
    QStringList parts;
    for (const auto& l : style.lineStyles)
        parts << QStringLiteral("L%1/%2/%3/%4").arg(l.penStyle).arg(l.strColor).arg(double(l.alpha)).arg(double(l.width));
    for (const auto& l : style.labelStyles)
        parts << QStringLiteral("T%1/%2/%3/%4").arg(l.fontSize).arg(l.strColor).arg(double(l.alpha)).arg(l.strStyleColor);
    return parts.join(QLatin1Char(' '));
}

// Every field, so two lists compare as text and a failure shows the difference.
QString describe(const SOverlayInfo& o)
{
    QStringList points;
    for (const QVector2D& p : o.points)
        points << QStringLiteral("(%1,%2)").arg(double(p.x())).arg(double(p.y()));
    QStringList labels;
    for (const QVector2D& p : o.labelPositions)
        labels << QStringLiteral("(%1,%2)").arg(double(p.x())).arg(double(p.y()));
    // The order of the arg() calls matters. The first fills %1, the call with five strings fills
    // %2 to %6 in a single pass, and the last one leaves the flag for %7.
    return QStringLiteral("%1 '%2' %3 [%4] %5 %6 flag %7")
        .arg(int(o.type))
        .arg(o.strName, points.join(QLatin1Char(' ')), QStringList(o.texts.toList()).join(QLatin1Char(';')),
             labels.join(QLatin1Char(' ')), describe(o.style))
        .arg(o.flag);
}

QStringList describe(const OverlayList& list)
{
    QStringList result;
    for (const SOverlayInfo& o : list)
        result << describe(o);
    return result;
}

QVector<int> types(const OverlayList& list)
{
    QVector<int> result;
    for (const SOverlayInfo& o : list)
        result.append(int(o.type));
    return result;
}

// The pointer leads into the given list and is valid only while that list exists unchanged. The
// result is null if no overlay has the name, so callers check it before use.
const SOverlayInfo* findNamed(const OverlayList& list, const QString& name)
{
    for (const SOverlayInfo& o : list) {
        if (o.strName == name)
            return &o;
    }
    return nullptr;
}

QSharedPointer<CTagInfo> readTagFile(const QByteArray& content)
{
    auto info = QSharedPointer<CTagInfo>::create();
    QBuffer buffer;
    // The content must be set before open(), because QBuffer ignores setData() while it is open.
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    CTagReader reader(info.data());
    // A read error only prints a warning and the partly filled info is still returned. The test
    // that asked for it then fails in its own comparisons.
    if (!reader.read(&buffer))
        qWarning() << reader.errorString();
    return info;
}

} // namespace

// The first group of tests turns tag info into overlays and the second turns overlays back into
// tag items; roundTrip() joins both directions through a written file. They share the definitions
// and settings that initTestCase() puts in the hub.
class TestTagOverlays : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void emptyTagInfo();
    void annotationKindOrder();
    void fontSizeTexts_data();
    void fontSizeTexts();
    void pointTexts_data();
    void pointTexts();
    void writtenPoints_data();
    void writtenPoints();
    void itemStyles();
    void settingsStyles();
    void annotationGeometry();
    void landmarkNamesOff();
    void tracing();
    void outlineOrderAndCompleteness();
    void modelMeasurements();
    void realignedOutlines();

    void annotationItems();
    void labelItems();
    void tracingGroup();
    void typeCodes_data();
    void typeCodes();
    void roundTrip();
};

void TestTagOverlays::initTestCase()
{
    const QString folder = ktest::CTestEnvironment::testDataDir() + QStringLiteral("/tagoverlay");
    analyzingtest::installHub(analyzingtest::fixtureRegistry(folder), 100, 1);
    // Proves that the fixture definitions were loaded. Without them the outline tests would fail
    // later with empty lists and no hint of the cause.
    QVERIFY(CCommonstore::getInstance().getAnalysisData()->getLandmarkByModalityAndName(kModality,
                                                                                         QStringLiteral("Profile")));
}

// QtTest runs this before each test function. landmarkNamesOff() turns the setting off in the
// shared hub, and without this reset the later style checks would see the hidden names.
void TestTagOverlays::init() { analysisSettings()->setTracingLandmarkNameOnOff(true); }

void TestTagOverlays::emptyTagInfo()
{
    const OverlayList list = overlaysFromTagInfo(QSharedPointer<CTagInfo>::create(), kModality);
    // Even an empty tag info gives one overlay, the patient information of type 14, at (0, 0) with
    // one empty text. Code that counts overlays has to expect it.
    QCOMPARE(list.size(), 1);
    QCOMPARE(int(list[0].type), 14);
    QCOMPARE(list[0].strName, QStringLiteral("PatientInfoOverlay"));
    QCOMPARE(list[0].points, QVector<QVector2D>{QVector2D(0, 0)});
    QCOMPARE(list[0].texts, QVector<QString>{QString()});
    QCOMPARE(describe(list[0].style), describe(makeReferenceLineStyle()));
}

void TestTagOverlays::annotationKindOrder()
{
    // Stored in the order the user drew them, with a tracing group.
    auto info = QSharedPointer<CTagInfo>::create();
    CTagAnnotations* a = info->getAnnotations();
    a->addRectangle(CTagRectangle());
    a->addMultiLength(makeLineItem<CTagMultiLength>({"1,1", "2,2"}, 0));
    a->addMemo(makeLineItem<CTagMemo>({"1,1"}, 0));
    a->addLines(makeLineItem<CTagLines>({"1,1", "2,2"}, 0));
    a->addLength(makeLineItem<CTagLength>({"1,1", "2,2"}, 0));
    a->addFreeDraw(makeLineItem<CTagFreeDraw>({"1,1", "2,2"}, 0));
    a->addEllipse(CTagEllipse());
    a->addAngle(makeLineItem<CTagAngle>({"1,1", "2,2", "3,1"}, 0));
    a->addAngle(makeLineItem<CTagAngle>({"5,5", "6,6", "7,5"}, 0));
    CTagLandmarkList group;
    group.addLandmark(landmark(QStringLiteral("Sella"), QStringLiteral("HL"), 1, 2));
    info->addLandmarks(group);

    const OverlayList list = overlaysFromTagInfo(info, kModality);
    // The order depends on the kind and not on the order of adding: both angles (2) come first
    // although they were added last, and the rectangle (5) added first comes near the end. Patient
    // information (14) follows the annotations, and the landmark (8) comes last.
    QCOMPARE(types(list), (QVector<int>{2, 2, 3, 7, 0, 6, 4, 1, 5, 14, 8}));
    // Within one kind the stored order is kept, so the angle starting at (1, 1) stays ahead of the
    // one starting at (5, 5).
    QCOMPARE(list[0].points.first(), QVector2D(1, 1));
    QCOMPARE(list[1].points.first(), QVector2D(5, 5));
}

void TestTagOverlays::fontSizeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::newRow("points") << "14pt" << 14;
    QTest::newRow("fraction truncated") << "14.6pt" << 14;
    // A leading dot counts as the start of a number, so the size is 0.5, cut to 0. It doesn't fall
    // back to 12, the size used when no number stands at the front, as in "pt14" or an empty text.
    QTest::newRow("leading dot") << ".5" << 0;
    QTest::newRow("unit first") << "pt14" << 12;
    QTest::newRow("empty") << "" << 12;
}

void TestTagOverlays::fontSizeTexts()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QCOMPARE(int(fontSizeFromText(text)), size);
}

void TestTagOverlays::pointTexts_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QVector<QVector2D>>("points");
    QTest::newRow("blank after comma") << QStringList{"3, 4"} << QVector<QVector2D>{QVector2D(3, 4)};
    // A text without a comma yields no point at all, so the result can be shorter than the input,
    // and positions in the two lists need not match.
    QTest::newRow("no comma skipped") << QStringList{"7", "1,1"} << QVector<QVector2D>{QVector2D(1, 1)};
    // With a comma present the text always makes a point, and a part that isn't a number becomes
    // 0.
    QTest::newRow("no numbers") << QStringList{"a,b"} << QVector<QVector2D>{QVector2D(0, 0)};
    QTest::newRow("third part ignored") << QStringList{"1,2,3"} << QVector<QVector2D>{QVector2D(1, 2)};
    // The empty part before the comma keeps its place as x = 0. If it were dropped, 5 would move
    // into x.
    QTest::newRow("empty parts kept") << QStringList{",5"} << QVector<QVector2D>{QVector2D(0, 5)};
}

void TestTagOverlays::pointTexts()
{
    QFETCH(QStringList, texts);
    QFETCH(QVector<QVector2D>, points);
    QCOMPARE(pointsFromTexts(texts), points);
}

void TestTagOverlays::writtenPoints_data()
{
    QTest::addColumn<QVector2D>("point");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QVector2D(12.5f, 3) << "12.5,3";
    // The shortest text that reads back as the same value.
    QTest::newRow("seven digits") << QVector2D(1234.567f, -0.25f) << "1234.567,-0.25";
    QTest::newRow("seven-digit whole") << QVector2D(1234567, 0) << "1234567,0";
    // The exponent form is chosen because it is shorter than 2000000. In the row above, 1234567
    // needs all of its digits and is written out in full.
    QTest::newRow("exponent") << QVector2D(2000000, 0) << "2e+06,0";
}

void TestTagOverlays::writtenPoints()
{
    QFETCH(QVector2D, point);
    QFETCH(QString, text);
    SOverlayInfo overlay;
    // Two points make index 1 the last valid one. Index 2 lies just past the end and must give an
    // empty list.
    overlay.points = {point, point};
    QCOMPARE(pointsToTexts(overlay), (QStringList{text, text}));
    QCOMPARE(pointTextAt(overlay, 1), QStringList{text});
    QVERIFY(pointTextAt(overlay, 2).isEmpty());
    // The tag writer's form for a single real.
    QCOMPARE(text.section(QLatin1Char(','), 0, 0), CTagWriter::realToText(point.x()));
}

void TestTagOverlays::itemStyles()
{
    CTagLength length = makeLineItem<CTagLength>({"0,0", "1,1"}, 1, 2.7f);
    CTagMemo memo = makeLineItem<CTagMemo>({"0,0"}, 1, 2.7f);
    memo.addText(label(QStringLiteral("memo"), 3, 4, QStringLiteral("16pt")));
    CTagAngle angle = makeLineItem<CTagAngle>({"0,0", "1,1", "2,0"}, 1);
    CTagText angleLabel = label(QString(), 0, 0, QStringLiteral("20pt"));
    angleLabel.setFill(QStringLiteral("#ff00ff"));
    angleLabel.setFillOpacity(0.8f);
    angle.addText(angleLabel);

    const SOverlayInfo l = lengthOverlays({length}).first();
    // The length cuts its thickness 2.7 to 2, and the third line style is one wider at 3. The memo
    // below keeps the fraction and gets 2.7 and 3.7.
    QCOMPARE(widths(l.style), (QVector<float>{2, 2, 3, 2}));
    QCOMPARE(l.style.lineStyles[1].penStyle, 1);
    QCOMPARE(l.style.lineStyles[1].strColor, QStringLiteral("#ff0000"));

    const SOverlayInfo m = memoOverlays({memo}).first();
    QCOMPARE(widths(m.style), (QVector<float>{2.7f, 2.7f, 3.7f, 2.7f}));
    QCOMPARE(fontSizes(m.style), (QVector<int>{16, 16, 16, 16}));
    QCOMPARE(m.texts, QVector<QString>{QStringLiteral("memo")});
    QCOMPARE(m.labelPositions, QVector<QVector2D>{QVector2D(3, 4)});

    // The angle's label size comes from its first label; colour and alpha stay.
    const SOverlayInfo a = angleOverlays({angle}).first();
    QCOMPARE(fontSizes(a.style), (QVector<int>{20, 20, 20, 20}));
    // The first label has its own fill #ff00ff and opacity 0.8, but an angle takes neither of
    // them. modelMeasurements() shows the other case, where both are taken over.
    QCOMPARE(a.style.labelStyles[1].strColor, QStringLiteral("#000000"));
    QCOMPARE(a.style.labelStyles[1].alpha, 0.0f);
}

void TestTagOverlays::settingsStyles()
{
    // A line style of 0 leaves these items without stroke values. Angles, lengths, multiple
    // lengths, freehand drawings and memos then get the style built from the settings.
    const QStringList two{"0,0", "5,5"};
    QCOMPARE(describe(angleOverlays({makeLineItem<CTagAngle>(two, 0)}).first().style),
             describe(makeMeasurementAngleStyle()));
    QCOMPARE(describe(lengthOverlays({makeLineItem<CTagLength>(two, 0)}).first().style),
             describe(makeMeasurementLengthStyle()));
    QCOMPARE(describe(multiLengthOverlays({makeLineItem<CTagMultiLength>(two, 0)}).first().style),
             describe(makeAnnotationStyle()));
    QCOMPARE(describe(freeDrawOverlays({makeLineItem<CTagFreeDraw>(two, 0)}).first().style),
             describe(makeAnnotationStyle()));
    QCOMPARE(describe(memoOverlays({makeLineItem<CTagMemo>(two, 0)}).first().style), describe(makeMemoStyle()));

    // Lines, ellipses and rectangles keep their own (here absent) stroke values.
    const QString bare = describe(makeItemStyle(viewdeck::SOverlayLineStyle{0, QString(), 0.0f, 0.0f}, 12));
    // These three kinds don't fall back to the settings. A missing stroke stays pen style 0 with
    // no colour and width 0, and the label size is 12.
    QCOMPARE(describe(lineOverlays({makeLineItem<CTagLines>(two, 0)}).first().style), bare);
    QCOMPARE(describe(ellipseOverlays({CTagEllipse()}).first().style), bare);
    QCOMPARE(describe(rectangleOverlays({CTagRectangle()}).first().style), bare);
}

void TestTagOverlays::annotationGeometry()
{
    CTagEllipse ellipse;
    ellipse.setPoints({"10,10", "20,20"});
    ellipse.setRadius({"5,5"});
    // The radius has no field of its own in an overlay. It is appended as the last point, after
    // the points of the item.
    QCOMPARE(ellipseOverlays({ellipse}).first().points,
             (QVector<QVector2D>{QVector2D(10, 10), QVector2D(20, 20), QVector2D(5, 5)}));

    CTagRectangle rectangle;
    rectangle.setLeft(10);
    rectangle.setTop(20);
    rectangle.setWidth(30);
    rectangle.setHeight(40);
    const SOverlayInfo r = rectangleOverlays({rectangle}).first();
    QCOMPARE(int(r.type), 5);
    // An overlay stores two opposite corners instead of a size: 10 + 30 = 40 and 20 + 40 = 60.
    // annotationItems() checks the way back.
    QCOMPARE(r.points, (QVector<QVector2D>{QVector2D(10, 20), QVector2D(40, 60)}));
    QVERIFY(r.texts.isEmpty());

    CTagText info = label(QStringLiteral("Doe, John"), 8, 16);
    const SOverlayInfo p = patientInfoOverlay(info);
    // The position of the patient text becomes the overlay's point, and labelPositions stays
    // empty, unlike with memos and lengths.
    QCOMPARE(p.points, QVector<QVector2D>{QVector2D(8, 16)});
    QCOMPARE(p.texts, QVector<QString>{QStringLiteral("Doe, John")});
    QVERIFY(p.labelPositions.isEmpty());
}

void TestTagOverlays::landmarkNamesOff()
{
    CTagLandmarkList group;
    group.addLandmark(landmark(QStringLiteral("Sella"), QStringLiteral("HL"), 1, 2));
    const int shown = tracingOverlays({group}, kModality).first().style.labelStyles[1].fontSize;
    // If the normal size were already 1, the check below would pass without the setting having any
    // effect.
    QVERIFY(shown != 1);
    analysisSettings()->setTracingLandmarkNameOnOff(false);
    const SOverlayInfo hidden = tracingOverlays({group}, kModality).first();
    // Hidden names aren't removed. Their font size is set to 1 in all four label styles, while the
    // line widths stay as they were.
    QCOMPARE(fontSizes(hidden.style), (QVector<int>{1, 1, 1, 1}));
    QCOMPARE(widths(hidden.style), widths(makeTracingLandmarkStyle()));
}

void TestTagOverlays::tracing()
{
    CTagLandmarkList group;
    group.addLandmark(landmark(QStringLiteral("Sella"), QStringLiteral("hl"), 1, 2));
    group.addLandmark(landmark(QStringLiteral("Unknown"), QStringLiteral("HL"), 3, 4));
    group.addLandmark(landmark(QStringLiteral("Mid"), QStringLiteral("CL"), 5, 6));
    group.addLandmark(landmark(QStringLiteral("Profile"), QStringLiteral("SO"), 5, 6));
    group.addLandmark(landmark(QStringLiteral("Odd"), QString(), 5, 6));
    CTagLandmark path = landmark(QStringLiteral("Mandible outline"), QStringLiteral("ko"), 0, 0);
    path.setPath({"10,300", "50,350"});
    group.addLandmark(path);

    const OverlayList list = tracingOverlays({group}, kModality);
    // Three of the six landmarks give an overlay. Those of type CL and SO and the one without a
    // type are left out, while lower-case codes such as "hl" and "ko" are accepted.
    QCOMPARE(list.size(), 3);
    QCOMPARE(int(list[0].type), 8);
    QCOMPARE(list[0].strName, QStringLiteral("Sella"));
    QCOMPARE(list[0].texts, QVector<QString>{QStringLiteral("S")});
    QCOMPARE(list[0].points, QVector<QVector2D>{QVector2D(1, 2)});
    QCOMPARE(describe(list[0].style), describe(makeTracingLandmarkStyle()));
    // The fixture doesn't define this landmark, so it has no short label. It is still shown, with
    // one empty text.
    QCOMPARE(list[1].texts, QVector<QString>{QString()});
    QCOMPARE(int(list[2].type), 11);
    // The points come from the stored path. The landmark's own position (0, 0) isn't used.
    QCOMPARE(list[2].points, (QVector<QVector2D>{QVector2D(10, 300), QVector2D(50, 350)}));
    QVERIFY(list[2].texts.isEmpty());
    QCOMPARE(describe(list[2].style), describe(makeTracingOutlineStyle()));
}

void TestTagOverlays::outlineOrderAndCompleteness()
{
    // Two of three points: no outline.
    CTagLandmarkList partial;
    partial.addLandmark(landmark(QStringLiteral("Soft A"), QStringLiteral("SL"), 1, 1));
    partial.addLandmark(landmark(QStringLiteral("Soft B"), QStringLiteral("SL"), 2, 2));
    // An outline is drawn only when each of its points is present, so nothing is shown for the two
    // points that do exist.
    QVERIFY(tracingOverlays({partial}, kModality).isEmpty());

    // The rest in another group never completes it.
    CTagLandmarkList rest;
    rest.addLandmark(landmark(QStringLiteral("Soft C"), QStringLiteral("SL"), 3, 3));
    QVERIFY(tracingOverlays({partial, rest}, kModality).isEmpty());

    // Stored out of order, one point twice, in lower case: one outline in
    // definition order; "Lip" lacks its second point.
    CTagLandmarkList group;
    group.addLandmark(landmark(QStringLiteral("Soft C"), QStringLiteral("sl"), 3, 3));
    group.addLandmark(landmark(QStringLiteral("Soft A"), QStringLiteral("SL"), 1, 1));
    group.addLandmark(landmark(QStringLiteral("Soft A"), QStringLiteral("SL"), 9, 9));
    group.addLandmark(landmark(QStringLiteral("Soft B"), QStringLiteral("SL"), 2, 2));
    const OverlayList list = tracingOverlays({group}, kModality);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].strName, QStringLiteral("Profile"));
    QCOMPARE(int(list[0].type), 11);
    // Each text joins the landmark name and its short label with a bar. tracingGroupFromOverlays()
    // later needs the part before the bar to restore the landmarks.
    QCOMPARE(list[0].texts, (QVector<QString>{"Soft A|sA", "Soft B|sB", "Soft C|sC"}));
    // "Soft A" is stored twice, and the first entry (1, 1) is used, not (9, 9). The order follows
    // the definition, although "Soft C" was stored first.
    QCOMPARE(list[0].points, (QVector<QVector2D>{QVector2D(1, 1), QVector2D(2, 2), QVector2D(3, 3)}));
    QCOMPARE(describe(list[0].style), describe(makeTracingSoftTissueStyle()));

    // With "Soft D" both outlines are complete.
    group.addLandmark(landmark(QStringLiteral("Soft D"), QStringLiteral("SL"), 4, 4));
    const OverlayList both = tracingOverlays({group}, kModality);
    QCOMPARE(both.size(), 2);
    QVERIFY(findNamed(both, QStringLiteral("Lip")));
    // "Soft C" belongs to both outlines and appears in each. The lookup by name avoids relying on
    // the order of the two.
    QCOMPARE(findNamed(both, QStringLiteral("Lip"))->points, (QVector<QVector2D>{QVector2D(3, 3), QVector2D(4, 4)}));

    QStringList outlines = outlinesOfLandmark(QStringLiteral("soft c"), kModality);
    // Sorted first, so that the test doesn't depend on the order in which the outlines are
    // returned.
    outlines.sort();
    QCOMPARE(outlines, (QStringList{"Lip", "Profile"}));
    QCOMPARE(outlinePointNames(kModality, QStringLiteral("Profile")), (QStringList{"Soft A", "Soft B", "Soft C"}));
}

void TestTagOverlays::modelMeasurements()
{
    auto measurement = [](const QString& position, const QString& name, const QStringList& points) {
        CTagMeasurement m;
        m.setPosition(position);
        m.setName(name);
        // The exception for this name creates a length without points. It is a different case from
        // "No length", where the measurement has no length item at all.
        if (!points.isEmpty() || name == QLatin1String("Empty points")) {
            CTagLength length = makeLineItem<CTagLength>(points, 1, 2.7f);
            CTagText first = label(QStringLiteral("12.3"), 7, 8, QStringLiteral("18pt"));
            first.setFill(QStringLiteral("#00ff00"));
            first.setFillOpacity(0.6f);
            length.addText(first);
            length.addText(label(QStringLiteral("second"), 9, 10, QStringLiteral("30pt")));
            m.addLength(length);
            // A second length with four points that must be ignored. If it were used, there would
            // be more overlays than the two expected below.
            m.addLength(makeLineItem<CTagLength>({"0,0", "1,1", "2,2", "3,3"}, 1));
        }
        return m;
    };
    const OverlayList list = modelMeasurementOverlays({
        measurement(QStringLiteral("Upper"), QStringLiteral("Arch width"), {"0,0", "10,0", "20,5"}),
        measurement(QString(), QStringLiteral("No length"), {}),
        measurement(QString(), QStringLiteral("Empty points"), {}),
        measurement(QString(), QStringLiteral("One point"), {"1,1"}),
        measurement(QString(), QStringLiteral("Arch width"), {"0,0", "30,40"}),
    });
    // Only measurements whose first length has at least two points remain. The ones with no
    // length, with no points and with a single point are dropped.
    QCOMPARE(list.size(), 2);
    // Position and name are joined with a blank. An empty position leaves no leading blank, as the
    // second name shows.
    QCOMPARE(list[0].strName, QStringLiteral("Upper Arch width"));
    // Three points make a type 11 overlay, while the two points of the second measurement make
    // type 0.
    QCOMPARE(int(list[0].type), 11);
    QCOMPARE(list[0].points.size(), 3);
    QCOMPARE(list[1].strName, QStringLiteral("Arch width"));
    QCOMPARE(int(list[1].type), 0);
    QCOMPARE(widths(list[1].style), (QVector<float>{2.7f, 2.7f, 2.7f, 2.7f}));
    // Size, colour and opacity come from the first label for all four label styles, so the 30pt of
    // the second label has no effect. Its text and position are still taken over.
    QCOMPARE(fontSizes(list[1].style), (QVector<int>{18, 18, 18, 18}));
    QCOMPARE(list[1].style.labelStyles[2].strColor, QStringLiteral("#00ff00"));
    QCOMPARE(list[1].style.labelStyles[2].alpha, 0.6f);
    QCOMPARE(list[1].texts, (QVector<QString>{"12.3", "second"}));
    QCOMPARE(list[1].labelPositions, (QVector<QVector2D>{QVector2D(7, 8), QVector2D(9, 10)}));
}

void TestTagOverlays::realignedOutlines()
{
    CTagSimulation simulation;
    simulation.setRealignedLandmarks({
        landmark(QStringLiteral("Sella"), QStringLiteral("HL"), 1, 1),
        landmark(QStringLiteral("Soft D"), QStringLiteral("SL"), 4, 4),
        landmark(QStringLiteral("Soft C"), QStringLiteral("sl"), 3, 3),
        landmark(QStringLiteral("Soft A"), QStringLiteral("SL"), 1, 1),
        landmark(QStringLiteral("Mandible outline"), QStringLiteral("KO"), 1, 1),
    });
    const OverlayList list = outlineOverlays(simulation, kModality);
    // Only "Lip" is complete. "Profile" lacks "Soft B", and the outline of type KO brings no path.
    // "Sella" isn't part of an outline and isn't shown on its own here.
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].strName, QStringLiteral("Lip"));
    // The texts follow the order of the definition, although "Soft D" is stored ahead of "Soft C".
    QCOMPARE(list[0].texts, (QVector<QString>{"Soft C|sC", "Soft D|sD"}));
}

void TestTagOverlays::annotationItems()
{
    auto overlay = [](viewdeck::EOverlayType type, QVector<QVector2D> points) {
        SOverlayInfo o;
        o.type = type;
        o.points = std::move(points);
        return o;
    };
    SOverlayInfo memo = overlay(viewdeck::OverlayMemo, {QVector2D(1, 1)});
    memo.texts = {QStringLiteral("first"), QStringLiteral("second")};
    memo.labelPositions = {QVector2D(2, 3), QVector2D(4, 5)};
    SOverlayInfo info1 = overlay(viewdeck::OverlayTextInfo, {QVector2D(1, 2)});
    info1.texts = {QStringLiteral("old")};
    SOverlayInfo info2 = overlay(viewdeck::OverlayTextInfo, {QVector2D(3, 4)});
    info2.texts = {QStringLiteral("new")};
    // The kinds are mixed on purpose, with the two angles far apart. The landmark and the simple
    // text have no annotation item and must simply be left out.
    const QVector<SOverlayInfo> overlays{
        overlay(viewdeck::OverlayAngle, {QVector2D(0, 0), QVector2D(1, 1), QVector2D(2, 0)}),
        overlay(viewdeck::OverlayRectangle, {QVector2D(10, 20), QVector2D(40, 60)}),
        info1,
        overlay(viewdeck::OverlayEllipse, {QVector2D(10, 10), QVector2D(5, 6), QVector2D(99, 99)}),
        memo,
        overlay(viewdeck::OverlayLandmark, {QVector2D(1, 1)}),
        overlay(viewdeck::OverlayAngle, {QVector2D(0, 0), QVector2D(1, 1), QVector2D(2, 0)}),
        info2,
        overlay(viewdeck::OverlaySimpleText, {QVector2D(1, 1)}),
    };
    const CTagAnnotations a = annotationsFromOverlays(overlays);
    QCOMPARE(a.getAngles().size(), 2);
    QCOMPARE(a.getMemos().size(), 1);
    QCOMPARE(a.getRectangles().size(), 1);
    QCOMPARE(a.getEllipses().size(), 1);
    QVERIFY(a.getLengths().isEmpty() && a.getLines().isEmpty() && a.getFreeDraws().isEmpty());

    const CTagRectangle r = a.getRectangles().first();
    // Width and height are the differences between the corners: 40 - 10 = 30 and 60 - 20 = 40.
    // This is the reverse of what annotationGeometry() checks.
    QCOMPARE((QVector<float>{r.getLeft(), r.getTop(), r.getWidth(), r.getHeight()}),
             (QVector<float>{10, 20, 30, 40}));
    const CTagEllipse e = a.getEllipses().first();
    QCOMPARE(e.getPoints(), QStringList{"10,10"});
    // On the way back the first point is the centre and the second the radius, and the third point
    // (99, 99) is ignored. An ellipse read with one point and one radius therefore survives a
    // round trip.
    QCOMPARE(e.getRadius(), QStringList{"5,6"});
    const QVector<CTagText> memoLabels = a.getMemos().first().getTexts();
    // A memo item keeps only its first label, even though the overlay has two texts and two
    // positions.
    QCOMPARE(memoLabels.size(), 1);
    QCOMPARE(memoLabels[0].getText(), QStringLiteral("first"));
    QCOMPARE(memoLabels[0].getLeft(), 2.0f);
    // Both type 14 overlays lead to the same single patient item, and the later one replaces the
    // earlier.
    QCOMPARE(a.getPatientInfo().getText(), QStringLiteral("new"));
    QCOMPARE(a.getPatientInfo().getLeft(), 3.0f);

    // Without a type-14 overlay the patient information stays empty.
    QVERIFY(annotationsFromOverlays({memo}).getPatientInfo().properties().isEmpty());
    // A patient overlay without a text gives an item with no properties at all, not even a
    // position.
    QVERIFY(patientInfoItem(overlay(viewdeck::OverlayTextInfo, {QVector2D(1, 1)})).properties().isEmpty());
}

void TestTagOverlays::labelItems()
{
    SOverlayInfo o;
    o.type = viewdeck::OverlaySingleLength;
    o.points = {QVector2D(0, 0), QVector2D(3, 4)};
    // The second line style, index 1, supplies the thickness and pen style of the item. The
    // different width at index 2 must not show up.
    o.style.lineStyles[1].width = 2.0f;
    o.style.lineStyles[2].width = 3.0f;
    o.style.lineStyles[1].penStyle = 4;
    o.style.labelStyles[1].fontSize = 14;
    // Labels are made from the label positions, so without positions there are none.
    QVERIFY(lengthItem(o).getTexts().isEmpty());
    QCOMPARE(lengthItem(o).getStrokeThickness(), 2.0f);
    QCOMPARE(lengthItem(o).getLineStyle(), 4);

    o.labelPositions = {QVector2D(5, 6), QVector2D(7, 8)};
    o.texts = {QStringLiteral("5 mm"), QStringLiteral("x")};
    const QVector<CTagText> one = lengthItem(o).getTexts();
    // Two positions are given, but a single length writes only one label.
    QCOMPARE(one.size(), 1);
    QCOMPARE(one[0].getFontSize(), QStringLiteral("14pt"));
    QCOMPARE(int(fontSizeFromText(one[0].getFontSize())), 14);
    // The text "5 mm" isn't written, and the property itself is missing. A multiple length writes
    // the property with an empty value, so the two cases must be told apart with hasProperty().
    QVERIFY(!one[0].hasProperty(CTagInfoKeys::ELE_TEXT));
    QCOMPARE(one[0].getLeft(), 5.0f);

    o.type = viewdeck::OverlayMultiLength;
    // The third position has no matching text. Three labels are still expected, because a multiple
    // length makes one for each position.
    o.labelPositions.append(QVector2D(9, 10));
    const QVector<CTagText> three = multiLengthItem(o).getTexts();
    QCOMPARE(three.size(), 3);
    for (const CTagText& t : three) {
        QVERIFY(t.hasProperty(CTagInfoKeys::ELE_TEXT));
        QCOMPARE(t.getText(), QString());
    }
    QCOMPARE(three[2].getTop(), 10.0f);
    QVERIFY(lineItem(o).getTexts().isEmpty());
    QVERIFY(freeDrawItem(o).getTexts().isEmpty());
}

void TestTagOverlays::tracingGroup()
{
    auto overlay = [](viewdeck::EOverlayType type, const QString& name, QVector<QVector2D> points,
                      QVector<QString> texts = {}) {
        SOverlayInfo o;
        o.type = type;
        o.strName = name;
        o.points = std::move(points);
        o.texts = std::move(texts);
        return o;
    };
    const QVector<SOverlayInfo> overlays{
        overlay(viewdeck::OverlayLandmark, QStringLiteral("Sella"), {QVector2D(1, 2)}),
        overlay(viewdeck::OverlayLandmark, QStringLiteral("Mid"), {QVector2D(3, 4)}),
        overlay(viewdeck::OverlayAngle, QStringLiteral("Sella"), {QVector2D(3, 4)}),
        overlay(viewdeck::OverlaySpline, QStringLiteral("Mandible outline"), {QVector2D(1, 1), QVector2D(2, 2)}),
        overlay(viewdeck::OverlaySpline, QStringLiteral("Profile"), {QVector2D(5, 5), QVector2D(6, 6)},
                {"Soft A|sA", "Soft B|sB"}),
        overlay(viewdeck::OverlaySpline, QStringLiteral("Lip"), {QVector2D(5, 5)}, {"Soft C|sC", "Soft D|sD"}),
    };
    const CTagLandmarkList group = tracingGroupFromOverlays(overlays, kModality, true);
    QVERIFY(group.getFromNIMBREL());
    const QVector<CTagLandmark> items = group.getLandmarks();
    // Six overlays lead to four landmarks. "Mid" is of type CL and isn't written, the angle named
    // "Sella" isn't a landmark overlay, and "Lip" has one point for its two texts.
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[0].getName(), QStringLiteral("Sella"));
    QCOMPARE(items[0].getType(), QStringLiteral("HL"));
    QCOMPARE(items[0].getY(), 2.0f);
    // An outline without point texts is stored as one landmark with a path. "Profile" has texts,
    // so it is split into its single points, and its own name isn't stored.
    QCOMPARE(items[1].getType(), QStringLiteral("KO"));
    QVERIFY(items[1].getSpline());
    QCOMPARE(items[1].getPath(), (QStringList{"1,1", "2,2"}));
    // The name is the part of "Soft A|sA" before the bar, and each point is paired with the text
    // at the same index.
    QCOMPARE(items[2].getName(), QStringLiteral("Soft A"));
    QCOMPARE(items[2].getType(), QStringLiteral("SL"));
    QVERIFY(!items[2].getSpline());
    QCOMPARE(items[3].getName(), QStringLiteral("Soft B"));
    QCOMPARE(items[3].getX(), 6.0f);
}

void TestTagOverlays::typeCodes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::newRow("hard tissue") << "Sella" << "HL";
    QTest::newRow("soft tissue") << "Soft A" << "SL";
    QTest::newRow("skeleton outline") << "Mandible outline" << "KO";
    QTest::newRow("soft-tissue outline") << "Profile" << "SO";
    QTest::newRow("constructed") << "Mid" << "CL";
    QTest::newRow("unknown") << "Nowhere" << "";
    // The code is looked up by the plain name only. The joined form has to be cut at the bar
    // first, otherwise the landmark would get no type.
    QTest::newRow("point key") << "Soft A|sA" << "";
}

void TestTagOverlays::typeCodes()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QCOMPARE(landmarkTypeCode(name, kModality), code);
}

void TestTagOverlays::roundTrip()
{
    QFile fixture(ktest::CTestEnvironment::testDataDir() + QStringLiteral("/tagoverlay/roundtrip.kavrtag"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QSharedPointer<CTagInfo> original = readTagFile(fixture.readAll());
    const OverlayList first = overlaysFromTagInfo(original, kModality);
    // Makes sure the fixture really contains each annotation kind, two landmarks and two outlines.
    // Without this check an empty list would pass the round trip.
    QCOMPARE(types(first), (QVector<int>{2, 3, 7, 0, 6, 4, 1, 5, 14, 8, 8, 11, 11}));

    auto rebuilt = QSharedPointer<CTagInfo>::create();
    rebuilt->setAnnotations(annotationsFromOverlays(first));
    // The landmarks come back as one new group. If the file held several, only their overlays
    // could be compared, not the grouping.
    rebuilt->addLandmarks(tracingGroupFromOverlays(first, kModality, false));
    QBuffer written;
    QVERIFY(written.open(QIODevice::WriteOnly));
    QVERIFY(CTagWriter(rebuilt.data()).write(&written));

    const OverlayList second = overlaysFromTagInfo(readTagFile(written.data()), kModality);
    // The overlays are compared and not the files, so a different layout of the written file
    // doesn't matter as long as it reads back to the same overlays.
    QCOMPARE(describe(second), describe(first));
}

KALVORA_TEST_MAIN(TestTagOverlays)
#include "test_tagoverlays.moc"
