// Tooth numbering, tolerant comparison and the overlay styles built from the
// shared settings of the data hub.
#include "ctestenvironment.h"
#include "fuzzycompare.h"
#include "hub/ccommonstore.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"
#include "toothnumber.h"

#include <QtTest>

using namespace kalvora;

// Checks the shared helpers against a fresh settings object per test. init installs that object in
// the common store, a test changes it through sharing(), and the style makers pick the values up
// when they are called, so a setting has to be changed before the style is built. The small static
// helpers turn one field of a style into a list, so that one comparison covers count, order and
// values.
class TestSharedHelpers : public QObject
{
    Q_OBJECT

    CSettingData* m_settings = nullptr;

    // Refers into m_settings, so it may be used only between init and cleanup. It does not go
    // through the store and still works after a test has cleared the store.
    CSharingSettingData& sharing() { return *m_settings->getSharingSettingData(); }

    // Colours are compared as stored text, not as parsed colours, so "red" and "#ff0000" count as
    // different here.
    static QStringList lineColours(const viewdeck::SOverlayStyleInfo& style)
    {
        QStringList colours;
        for (const auto& line : style.lineStyles)
            colours << line.strColor;
        return colours;
    }
    static QVector<float> lineWidths(const viewdeck::SOverlayStyleInfo& style)
    {
        QVector<float> widths;
        for (const auto& line : style.lineStyles)
            widths << line.width;
        return widths;
    }
    static QVector<int> pens(const viewdeck::SOverlayStyleInfo& style)
    {
        QVector<int> result;
        for (const auto& line : style.lineStyles)
            result << line.penStyle;
        return result;
    }
    static QVector<int> labelSizes(const viewdeck::SOverlayStyleInfo& style)
    {
        QVector<int> result;
        for (const auto& label : style.labelStyles)
            result << label.fontSize;
        return result;
    }

private slots:
    // QtTest runs this before each test function and each data row, so a setting changed in one
    // case does not reach the next.
    void init()
    {
        m_settings = new CSettingData(nullptr);
        CCommonstore::getInstance().setSettingData(m_settings);
    }
    void cleanup()
    {
        // The test owns the object and the store was handed its raw pointer, so it is detached
        // before the delete; the other order could leave the store with a dangling pointer.
        CCommonstore::getInstance().setSettingData(nullptr);
        delete m_settings;
        m_settings = nullptr;
    }

    void universalNumbering_data()
    {
        QTest::addColumn<int>("tooth");
        QTest::addColumn<QString>("text");
        // The first digit picks the run and its direction: 1x gives 9 - x, 2x gives 8 + x, 3x
        // gives 25 - x and 4x gives 24 + x, so 31 becomes 24 and 48 becomes 32. The letters run in
        // the same directions, from 55 as A to 85 as T. 86 lies outside these runs and comes back
        // unchanged.
        const QList<QPair<int, const char*>> cases = {
            {11, "8"}, {18, "1"}, {21, "9"}, {28, "16"}, {31, "24"}, {38, "17"}, {41, "25"}, {48, "32"},
            {55, "A"}, {51, "E"}, {61, "F"}, {65, "J"}, {75, "K"}, {71, "O"}, {81, "P"}, {85, "T"}, {86, "86"}};
        for (const auto& c : cases)
            QTest::newRow(QByteArray::number(c.first).constData()) << c.first << QString::fromLatin1(c.second);
    }
    void universalNumbering()
    {
        QFETCH(int, tooth);
        QFETCH(QString, text);
        QCOMPARE(toothNumberText(tooth, 1), text);
    }

    void fdiAndSharedNotation()
    {
        QCOMPARE(toothNumberText(36, 0), QStringLiteral("36"));
        QCOMPARE(toothNumberText(36, 7), QStringLiteral("36"));
        QCOMPARE(toothNumberText(55, 2), QStringLiteral("55"));
        // -1 follows the shared environment setting.
        QCOMPARE(toothNumberText(36), QStringLiteral("36"));
        sharing().getEnvironment()->setToothCode(eToothCodeUniversal);
        // 25 - 6 = 19. The explicit 0 in the next check wins over the shared setting.
        QCOMPARE(toothNumberText(36), QStringLiteral("19"));
        QCOMPARE(toothNumberText(36, 0), QStringLiteral("36"));
        // The settings object still says universal, but once the store has lost it the number
        // comes back as it is.
        CCommonstore::getInstance().setSettingData(nullptr);
        QCOMPARE(toothNumberText(36), QStringLiteral("36"));
    }

    void tolerantComparison()
    {
        QVERIFY(fuzzyEqual(0.1 + 0.2, 0.3));
        // A difference of 0.00001 is too much, while 0.0000005 in the next check is still equal,
        // so the tolerance lies between them.
        QVERIFY(!fuzzyEqual(1.0, 1.00001));
        QVERIFY(fuzzyEqual(-2.0, -2.0000005));
    }

    void fixedStyles()
    {
        const auto def = makeDefaultOverlayStyle();
        QCOMPARE(lineColours(def), QStringList({"#ff0000", "#ff0000", "#ff0000", "#0066ff"}));
        QCOMPARE(lineWidths(def), QVector<float>({2, 2, 2, 3}));
        QCOMPARE(def.lineStyles[0].alpha, 0.5f);
        QCOMPARE(def.lineStyles[3].alpha, 1.0f);
        QCOMPARE(labelSizes(def), QVector<int>({11, 11, 11, 11}));
        QCOMPARE(def.labelStyles[1].alpha, 0.5f);
        QCOMPARE(def.labelStyles[3].alpha, 1.0f);
        const auto guide = makeGuideOverlayStyle();
        QCOMPARE(lineColours(guide), QStringList({"#0066ff", "#0066ff", "#ffff00", "#ffff00"}));
        QCOMPARE(lineWidths(guide), lineWidths(def));
        const auto reference = makeReferenceLineStyle();
        QCOMPARE(lineWidths(reference), QVector<float>({0, 0, 1, 1}));
        QCOMPARE(reference.labelStyles[0].strColor, QStringLiteral("#00ffff"));
        QCOMPARE(labelSizes(reference), QVector<int>({14, 14, 14, 14}));
    }

    void tracingLandmark()
    {
        auto* props = sharing().getAnalysis()->getTracingLandmark();
        props->setStroke(QStringLiteral("#00ff00"));
        props->setStrokeThickness(1.5f);
        props->setFontSize(13);
        auto style = makeTracingLandmarkStyle();
        // The stroke fills only the first entry here; the other three keep fixed colours. For the
        // outline style further down it fills the first two.
        QCOMPARE(lineColours(style), QStringList({"#00ff00", "#ffff00", "#ff00ff", "#ff00ff"}));
        QCOMPARE(lineWidths(style), QVector<float>({1.5f, 1.5f, 1.5f, 1.5f}));
        QCOMPARE(labelSizes(style), QVector<int>({13, 13, 13, 13}));
        setMinimalLabelSize(style);
        QCOMPARE(labelSizes(style), QVector<int>({1, 1, 1, 1}));

        // Empty or unparsable listed colours fall back to the stroke colour.
        const QString colours[4] = {QString(), QStringLiteral("notacolour"), QStringLiteral("#123456"), QStringLiteral("red")};
        const auto fallback = makeStyleFromGraphicProps(*props, colours);
        // A valid name such as "red" is passed on as written, not rewritten as a hex value.
        QCOMPARE(lineColours(fallback), QStringList({"#00ff00", "#00ff00", "#123456", "red"}));
        sharing().getAnalysis()->getTracingOutline()->setStroke(QStringLiteral("#abcdef"));
        QCOMPARE(lineColours(makeTracingOutlineStyle()), QStringList({"#abcdef", "#abcdef", "#ff00ff", "#ff00ff"}));
    }

    void measurementAndStrokeWidths()
    {
        sharing().getTools()->getMeasurementAngle()->setStrokeThickness(2.7f);
        sharing().getTools()->setMeasurementFontSize(15);
        const auto angle = makeMeasurementAngleStyle();
        // The thickness is cut to a whole number, 2.7 to 2, and the third entry gets one more.
        // Rounding would give 3, 3, 4, 3.
        QCOMPARE(lineWidths(angle), QVector<float>({2, 2, 3, 2}));
        QCOMPARE(labelSizes(angle), QVector<int>({15, 15, 15, 15}));

        auto* annotation = sharing().getTools()->getAnnotation();
        annotation->setLineStyle(4);
        auto style = makeAnnotationStyle();
        QCOMPARE(pens(style), QVector<int>({3, 3, 3, 3}));
        QCOMPARE(lineWidths(style), QVector<float>({1, 1, 2, 1}));
        annotation->setLineStyle(0);
        style = makeAnnotationStyle();
        QCOMPARE(pens(style), QVector<int>({0, 0, 0, 0}));
        QCOMPARE(lineWidths(style), QVector<float>({0, 0, 1, 0}));
        annotation->setStrokeThickness(3.9f);
        // The annotation still has line style 0, which gave pen 0 above; with true as the last
        // argument the pens become 1. The width is 3.9 cut to 3.
        style = makeStrokeStyle(*annotation, 1.0f, true);
        QCOMPARE(pens(style), QVector<int>({1, 1, 1, 1}));
        QCOMPARE(lineWidths(style), QVector<float>({3, 3, 4, 3}));

        // 7 and 9 are marker values: an unknown line style such as 6 must leave both outputs
        // untouched, while 5 writes both.
        int pen = 7;
        float width = 9.0f;
        lineStyleToPen(6, &pen, &width);
        QCOMPARE(pen, 7);
        QCOMPARE(width, 9.0f);
        lineStyleToPen(5, &pen, &width);
        QCOMPARE(pen, 2);
        QCOMPARE(width, 1.0f);
    }

    void memoToothHiddenAndChart()
    {
        auto* memo = sharing().getTools()->getMemoGraphicProps();
        memo->setLineStyle(2);
        memo->setFontSize(20);
        memo->setFillColor(QStringLiteral("#fafafa"));
        memo->setFillOpacity(0.25f);
        const auto memoStyle = makeMemoStyle();
        QCOMPARE(lineWidths(memoStyle), QVector<float>({2, 2, 3, 2}));
        QCOMPARE(labelSizes(memoStyle), QVector<int>({20, 20, 20, 20}));
        QCOMPARE(memoStyle.labelStyles[0].strColor, QStringLiteral("#fafafa"));
        // Fill colour and opacity go to the labels, but the fourth label stays opaque.
        QCOMPARE(memoStyle.labelStyles[2].alpha, 0.25f);
        QCOMPARE(memoStyle.labelStyles[3].alpha, 1.0f);

        auto* tooth = sharing().getAnalysis()->getTracingTooth();
        tooth->setFill(QStringLiteral("#ffffff"));
        tooth->setFillOpacity(0.3f);
        const auto toothStyle = makeTracingToothStyle();
        QCOMPARE(toothStyle.labelStyles[1].strColor, QStringLiteral("#ffffff"));
        QCOMPARE(toothStyle.labelStyles[1].alpha, 0.3f);
        QCOMPARE(labelSizes(toothStyle), QVector<int>({12, 12, 12, 12}));

        const auto hidden = makeSimulationHiddenStyle();
        QCOMPARE(pens(hidden), QVector<int>({3, 3, 3, 3}));
        QCOMPARE(hidden.lineStyles[0].alpha, 0.5f);

        sharing().getAnalysis()->setChartMeanTextColor(QStringLiteral("#010203"));
        sharing().getAnalysis()->setChartFontSize(10);
        QCOMPARE(lineColours(makeChartTextStyle(0)).first(), QStringLiteral("#010203"));
        // An index without a chart colour yields an empty colour, yet the shared font size still
        // applies.
        QCOMPARE(lineColours(makeChartTextStyle(5)).first(), QString());
        QCOMPARE(labelSizes(makeChartTextStyle(5)), QVector<int>({10, 10, 10, 10}));
        QCOMPARE(makeChartTextStyle(0).lineStyles[0].width, 2.0f);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestSharedHelpers)
#include "test_sharedhelpers.moc"
