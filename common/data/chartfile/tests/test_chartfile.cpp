// Chart file readers: root test, value encodings, bands, canvases, appending reads.

#include "canalysischartinforeader.h"
#include "mutations.h"
#include "ctestenvironment.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

using namespace kalvora;

namespace {

// When the variable is unset the path starts at "/chartfile/", the file normally fails to open
// there and the calling test stops at its QVERIFY.
QString fixture(const QString& name)
{
    return qEnvironmentVariable("KALVORA_TESTDATA_DIR") + QStringLiteral("/chartfile/") + name;
}

// The reader lives only for this call; what it read stays in info, and its error text is copied
// out before it goes. If the file cannot be opened, error keeps its old value, so a caller that
// checks for a non-empty text also learns that parsing was reached.
bool readInto(CAnalysisChartInfo* info, const QString& name, QString* error = nullptr)
{
    QFile file(fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    CAnalysisChartReader reader(info);
    const bool ok = reader.read(&file);
    if (error)
        *error = reader.errorString();
    return ok;
}

} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Each test builds its own info objects, so none depends on the order. Q_OBJECT in a
// .cpp file is the reason for the moc include at the end.
class TestChartFile : public QObject
{
    Q_OBJECT
private slots:
    void rootTest_data();
    void rootTest();
    void fullTemplate();
    void labelFields();
    void canvases();
    void findCanvasFirstIgnoringCase();
    void secondReadAppends();
    void fontSizes_data();
    void fontSizes();
    void deepNestingRefused();
    void mutatedTemplates_data();
    void mutatedTemplates();
};

// The rows pin down how the root name is tested: as a prefix, so "AnalysisChartV2" is accepted,
// and with case, so "analysischart" is refused. An empty error column means the text is not
// compared, which leaves the XML reader's own wording out of the test.
void TestChartFile::rootTest_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    QTest::newRow("exact") << QByteArray("<AnalysisChart Name=\"a\"/>") << true << QString();
    QTest::newRow("prefix") << QByteArray("<AnalysisChartV2/>") << true << QString();
    QTest::newRow("lower case") << QByteArray("<analysischart/>") << false
                                << QStringLiteral("Invalid Kalvora Patient chart file format");
    QTest::newRow("other kind") << QByteArray("<HistoryChart/>") << false
                                << QStringLiteral("Invalid Kalvora Patient chart file format");
    QTest::newRow("empty") << QByteArray() << false << QString();
    QTest::newRow("premature end") << QByteArray("<AnalysisChart><Header>") << false << QString();
}

void TestChartFile::rootTest()
{
    // Fetched as a changeable local because QBuffer takes a pointer to the byte array, which must
    // stay alive while the buffer is in use.
    QFETCH(QByteArray, document);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    CAnalysisChartInfo info;
    CAnalysisChartReader reader(&info);
    QBuffer buffer(&document);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(reader.read(&buffer), ok);
    if (!error.isEmpty())
        QCOMPARE(reader.errorString(), error);
}

void TestChartFile::fullTemplate()
{
    CAnalysisChartInfo info;
    QVERIFY(readInto(&info, QStringLiteral("analysis_full.xml")));
    QCOMPARE(info.getName(), QStringLiteral("Lateral Chart"));
    QCOMPARE(info.getVersion(), QStringLiteral("2"));
    QCOMPARE(info.getLocale(), QStringLiteral("en"));
    QCOMPARE(info.getModality(), QStringLiteral("Cephalo"));

    const SChartPaperSetting paper = info.getPaperSetting();
    QCOMPARE(paper.paperSize, QStringLiteral("a4"));
    QCOMPARE(paper.orientation, QStringLiteral("Landscape"));
    QCOMPARE(paper.marginTop, 10.0f);
    QCOMPARE(paper.marginBottom, 12.5f);
    QCOMPARE(paper.marginLeft, 15.0f);
    QCOMPARE(paper.marginRight, 5.0f);
    QCOMPARE(paper.headerHeight, 30.0f);
    QCOMPARE(paper.footerHeight, 20.0f);

    QCOMPARE(info.getHeader()->fontFamily, QStringLiteral("DejaVu Sans"));
    QCOMPARE(info.getHeader()->horizontalAlignment, QStringLiteral("Center"));
    QCOMPARE(info.getHeader()->verticalAlignment, QStringLiteral("Bottom"));
    // The label inside an unknown element is not one of the header's.
    QCOMPARE(info.getHeader()->labels.size(), 2);

    // A later footer line replaces the earlier one.
    const SChartFooter* footer = info.getFooter();
    QCOMPARE(footer->line.lineStyle, 3);
    QCOMPARE(footer->line.stroke, QStringLiteral("#00ff00"));
    QCOMPARE(footer->line.strokeThickness, 2.0f);
    QCOMPARE(footer->line.x1, 5.0f);
    QCOMPARE(footer->line.y2, 8.0f);
    QCOMPARE(footer->labels.size(), 1);
    // The item type is stored as a float; the cast makes this an integer comparison.
    QCOMPARE(int(footer->labels.at(0).itemType), 30);

    const SChartPageContent* content = info.getPageContent();
    QCOMPARE(content->fontSize, QStringLiteral("10.5pt"));
    QCOMPARE(content->labels.size(), 1);
    // The canvas under the root is not part of the page content.
    QCOMPARE(content->canvases.size(), 3);
}

void TestChartFile::labelFields()
{
    CAnalysisChartInfo info;
    QVERIFY(readInto(&info, QStringLiteral("analysis_full.xml")));
    // A copy of the record, so it does not depend on the label vector staying unchanged.
    const SChartItemRecord label = info.getHeader()->labels.at(0);
    QCOMPARE(label.left, 10.0f);
    QCOMPARE(label.top, 5.0f);
    QCOMPARE(label.width, 60.0f);
    QCOMPARE(label.height, 6.0f);
    QCOMPARE(label.fill, QStringLiteral("#eeeeee"));
    QCOMPARE(label.fillOpacity, 0.5f);
    QCOMPARE(label.lineStyle, 2);
    QCOMPARE(label.strokeThickness, 0.5f);
    QCOMPARE(label.stroke, QStringLiteral("#000000"));
    QCOMPARE(label.strokeOpacity, 1.0f);
    QCOMPARE(label.content, QStringLiteral("Patient Name:"));
    QCOMPARE(label.align, QStringLiteral("Left"));
    QCOMPARE(label.itemType, 2.0f);
    QCOMPARE(label.horizontalAlignment, QStringLiteral("Right"));
    // The size stays text with its unit; turning it into points is left to chartFontPointSize().
    QCOMPARE(label.fontSize, QStringLiteral("8mm"));
    QCOMPARE(label.fontStyle, QStringLiteral("Bold"));
    QCOMPARE(label.fontColor, QStringLiteral("#112233"));
    QCOMPARE(label.textBackColor, QStringLiteral("#ffffff"));

    // Missing and malformed numbers are 0; no item type is plain text.
    const SChartItemRecord plain = info.getHeader()->labels.at(1);
    // QCOMPARE compares floats with a relative tolerance, which shrinks to nothing at 0, so only
    // an exact zero passes here.
    QCOMPARE(plain.left, 0.0f);
    QCOMPARE(plain.top, 7.0f);
    QCOMPARE(plain.itemType, 0.0f);
    QVERIFY(plain.fill.isEmpty());
}

void TestChartFile::canvases()
{
    CAnalysisChartInfo info;
    QVERIFY(readInto(&info, QStringLiteral("analysis_full.xml")));
    const QVector<SChartCanvasRecord>& canvases = info.getPageContent()->canvases;
    // at() requires a valid index. That the template holds three canvases is checked in
    // fullTemplate(), not here.
    QCOMPARE(canvases.at(0).name, QStringLiteral("Table"));
    // Only the word "true", in whatever case, switches the flag on; the number 1 does not.
    QVERIFY(canvases.at(0).showHeaderOnTop);   // "TRUE"
    QVERIFY(!canvases.at(1).showHeaderOnTop);  // "1"
    QVERIFY(!canvases.at(2).showHeaderOnTop);  // "false"
    QCOMPARE(canvases.at(0).width, 190.0f);
    // A canvas reads no font or back colour.
    QVERIFY(canvases.at(0).fontColor.isEmpty());
    QVERIFY(canvases.at(0).textBackColor.isEmpty());
}

void TestChartFile::findCanvasFirstIgnoringCase()
{
    CAnalysisChartInfo info;
    QVERIFY(readInto(&info, QStringLiteral("analysis_full.xml")));
    SChartCanvasRecord found;
    QVERIFY(info.getPageContent()->findCanvas(QStringLiteral("table"), found));
    // The content tells which record was returned: the search runs from the front and stops at the
    // first match.
    QCOMPARE(found.content, QStringLiteral("first"));

    SChartCanvasRecord untouched;
    // Filled beforehand so that a write during a failed search would show; findCanvas() assigns
    // only on a match.
    untouched.content = QStringLiteral("kept");
    QVERIFY(!info.getPageContent()->findCanvas(QStringLiteral("Outside"), untouched));
    QCOMPARE(untouched.content, QStringLiteral("kept"));
}

void TestChartFile::secondReadAppends()
{
    CAnalysisChartInfo info;
    QVERIFY(readInto(&info, QStringLiteral("analysis_full.xml")));
    QVERIFY(readInto(&info, QStringLiteral("analysis_second.xml")));
    // Single values such as name and modality are replaced by the second file, while the lists
    // grow.
    QCOMPARE(info.getName(), QStringLiteral("Second"));
    QCOMPARE(info.getModality(), QStringLiteral("Model"));
    // Two header labels from the full template plus one from the second file; the page labels
    // below go from one to two in the same way.
    QCOMPARE(info.getHeader()->labels.size(), 3);
    QCOMPARE(info.getHeader()->labels.last().content, QStringLiteral("Another"));
    QCOMPARE(info.getPageContent()->labels.size(), 2);
    // Paper setting untouched by a file without one.
    QCOMPARE(info.getPaperSetting().paperSize, QStringLiteral("a4"));

    // A broken file fails and keeps what was read before the error.
    QString error;
    QVERIFY(!readInto(&info, QStringLiteral("analysis_broken.xml"), &error));
    QVERIFY(!error.isEmpty());
    // The size was "a4" before this read, so the new value shows that a failed read is not rolled
    // back. A caller that needs the old content has to read into a fresh info object.
    QCOMPARE(info.getPaperSetting().paperSize, QStringLiteral("Letter"));

    // A fresh object, so the empty name below shows that a refused root stores none of its
    // attributes.
    CAnalysisChartInfo lower;
    QVERIFY(!readInto(&lower, QStringLiteral("analysis_lowercase.xml"), &error));
    QCOMPARE(error, QStringLiteral("Invalid Kalvora Patient chart file format"));
    QVERIFY(lower.getName().isEmpty());
}

void TestChartFile::fontSizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("points");
    QTest::newRow("points") << QStringLiteral("12pt") << 12.0;
    // The digit run ends at the decimal point, so the fraction is dropped and not rounded.
    QTest::newRow("fraction") << QStringLiteral("10.5pt") << 10.0;
    QTest::newRow("millimetres") << QStringLiteral("8mm") << 8 * 2.83465;
    // The "mm" suffix is matched without regard to case; both millimetre rows expect 22.6772.
    QTest::newRow("millimetres upper") << QStringLiteral("8MM") << 8 * 2.83465;
    // The digits may stand anywhere in the text, and an unknown suffix leaves the number as
    // points.
    QTest::newRow("embedded") << QStringLiteral("x12y") << 12.0;
    QTest::newRow("empty") << QString() << 0.0;
}

void TestChartFile::fontSizes()
{
    QFETCH(QString, text);
    QFETCH(double, points);
    QCOMPARE(chartFontPointSize(text), points);
}

void TestChartFile::deepNestingRefused()
{
    // The root and 300 start tags without end tags put the innermost element at level 301. The
    // reader has to come back with false instead of crashing.
    QByteArray document("<AnalysisChart>");
    for (int i = 0; i < 300; ++i)
        document += "<a>";
    CAnalysisChartInfo info;
    CAnalysisChartReader reader(&info);
    QBuffer buffer(&document);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY(!reader.read(&buffer));
}

// Chart templates as a damaged file or a careless writer leaves them: 200
// mutations of each delivered template are read or refused, the reader
// ending normally. The counts are printed ("mutated template:").
void TestChartFile::mutatedTemplates_data()
{
    QTest::addColumn<QString>("name");
    // The file name serves as the row name, so a failure report says which template was in use.
    for (const char* name : {"Lateral_Analysis_Chart.xml", "PA_Analysis_Chart.xml", "Model_Analysis_Chart.xml"})
        QTest::newRow(name) << QStringLiteral("templates/") + QLatin1String(name);
}

void TestChartFile::mutatedTemplates()
{
    QFETCH(QString, name);
    QFile file(fixture(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    int read = 0;
    QStringList errors;
    // The seed is the only input that changes between rounds. Info and reader are created anew
    // each time, because a shared info object would collect the labels of all earlier rounds.
    for (quint32 seed = 0; seed < 200; ++seed) {
        QByteArray mutated = ktest::CMutator{seed}.mutate(original).bytes;
        CAnalysisChartInfo info;
        CAnalysisChartReader reader(&info);
        QBuffer buffer(&mutated);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // Either result passes, since a mutation may leave a readable file; the test fails only
        // when a buffer does not open or the reader does not return normally.
        if (reader.read(&buffer))
            ++read;
        else if (!errors.contains(reader.errorString()))
            errors << reader.errorString();
    }
    // The refused count is derived from the 200 rounds of the loop, so both numbers have to change
    // together.
    qInfo().noquote() << QStringLiteral("mutated template: %1 | %2 read, %3 refused (%4)")
                             .arg(name)
                             .arg(read)
                             .arg(200 - read)
                             .arg(errors.mid(0, 3).join(QStringLiteral("; ")));
}

KALVORA_TEST_GUILESS_MAIN(TestChartFile)
#include "test_chartfile.moc"
