// History and treatment chart documents written to and read from their files.

#include "chistoryinforeader.h"
#include "chistoryinfowriter.h"
#include "cpatientchartdocuments.h"
#include "ctreatmentinforeader.h"
#include "ctreatmentinfowriter.h"
#include "patientkeys.h"
#include "valuetext.h"
#include "ctestenvironment.h"

#include "appfolders.h"

#include <QBuffer>
#include <QtTest>

using namespace kalvora;

namespace {

// Files are opened without the text flag, so line ends come through unchanged for the byte
// comparison in goldenFiles(). A file that can't be opened gives an empty array, which shows up
// there as a mismatch and not as an error of its own.
QByteArray fixture(const QString& name)
{
    QFile file(qEnvironmentVariable("KALVORA_TESTDATA_DIR") + QStringLiteral("/patientchart/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a writer against memory. The caller names Writer, while Info is deduced from the argument.
// The bytes come back even when write() returns false, so a caller that cares about the result
// must pass ok.
template <class Writer, class Info>
QByteArray written(Info* info, bool* ok = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Writer writer(info);
    const bool result = writer.write(&buffer);
    if (ok)
        *ok = result;
    return buffer.data();
}

// The counterpart of written(). The error text is copied out before the reader goes out of scope,
// whether or not the read succeeded, and info keeps whatever the reader had stored by then.
template <class Reader, class Info>
bool readInto(Info* info, const QByteArray& bytes, QString* error = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Reader reader(info);
    const bool ok = reader.read(&buffer);
    if (error)
        *error = reader.errorString();
    return ok;
}

SChartLabel label(const QString& content, float type)
{
    SChartLabel record;
    record.content = content;
    record.itemType = type;
    record.left = 10;
    // Together with the whole numbers around it, this fraction covers both shapes that
    // formatNumber() produces: 10 becomes "10" and 5.5 becomes "5.500".
    record.top = 5.5f;
    record.width = 60;
    record.height = 6;
    record.fontSize = QStringLiteral("10pt");
    record.fontStyle = QStringLiteral("Bold|Italic");
    record.fontColor = QStringLiteral("#ff0000");
    return record;
}

// Both kinds of document get the same outer part through their common base class. A value changed
// here therefore affects history.xml and treatment.xml alike.
void fillOuterPart(CPatientChartInfo* info)
{
    info->setName(QStringLiteral("Demo"));
    info->setVersion(QStringLiteral("1"));
    info->setLocale(QStringLiteral("en"));
    SPaperSetting paper;
    paper.paperSize = QStringLiteral("A4");
    paper.orientation = QStringLiteral("Portrait");
    paper.marginTop = 10;
    paper.marginLeft = 12;
    paper.marginBottom = 11;
    paper.marginRight = 13;
    paper.headerHeight = 30.25f;
    paper.footerHeight = 15;
    info->setPaperSetting(paper);
    info->getHeader()->fontFamily = QStringLiteral("DejaVu Sans");
    info->getHeader()->fontSize = QStringLiteral("9pt");
    info->getHeader()->labels.append(label(QStringLiteral("Chart No."), 0));
    // A label with nothing set has to survive writing and reading too, and must not be dropped
    // because it is empty.
    info->getHeader()->labels.append(SChartLabel());
    info->getFooter()->horizontalAlignment = QStringLiteral("Left");
    info->getFooter()->line.lineStyle = 1;
    info->getFooter()->line.stroke = QStringLiteral("#000000");
    info->getFooter()->line.strokeOpacity = 1;
    info->getFooter()->line.strokeThickness = 0.5f;
    info->getFooter()->line.x2 = 186;
}

// Builds a two-page history with one block that holds one item of each kind it is given, plus
// items placed directly on the page. It leaves the second page current, and roundTrips() relies on
// that.
void fillHistory(CHistoryInfo* info)
{
    fillOuterPart(info);
    CHistoryContent* content = info->getContent();
    content->m_strFontFamily = QStringLiteral("DejaVu Sans");
    content->m_strFontSize = QStringLiteral("9pt");
    SHistoryPage* page = content->getCurrentPage();
    SHistoryBlock block;
    block.m_strName = QStringLiteral("Allergies");
    block.m_bVisible = true;
    block.m_fLeft = 5;
    block.m_fTop = 20.5f;
    block.m_vecLabel.append(label(QStringLiteral("Any allergies?"), 0));
    SHistoryRadioButton radio;
    radio.m_strContent = QStringLiteral("Yes");
    radio.m_strGroupName = QStringLiteral("allergy");
    radio.m_bChecked = true;
    radio.width = 20;
    block.m_vecRadioButton.append(radio);
    SHistoryCheckBox check;
    check.m_strContent = QStringLiteral("Penicillin");
    check.left = 1;
    block.m_vecCheckBox.append(check);
    SHistoryButton button;
    button.m_strContent = QStringLiteral("+");
    block.m_vecButton.append(button);
    SHistoryComboBox combo;
    combo.m_strName = QStringLiteral("since");
    combo.m_strContent = QStringLiteral("Always");
    combo.m_listItems = QStringList {QStringLiteral("Always"), QStringLiteral("Recently")};
    block.m_vecComboBox.append(combo);
    SHistoryTextBox field;
    field.m_strName = QStringLiteral("other");
    // The ampersand and the angle brackets have a meaning in XML, so this text comes back intact
    // only if the writer escapes it and the reader undoes that.
    field.m_strContent = QStringLiteral("Dust & <pollen>");
    block.m_vecTextBox.append(field);
    SHistoryImage image;
    image.m_strSource = QStringLiteral(":/images/tooth.png");
    image.fill = QStringLiteral("#ffffff");
    block.m_vecImage.append(image);
    SHistoryLine line;
    line.m_nLineStyle = 1;
    line.m_fStrokeThickness = 0.3f;
    line.m_strStroke = QStringLiteral("#000000");
    line.m_fStrokeOpacity = 1;
    // A line holds a list of point lists. These are two separate segments of two points each, not
    // one path of four points.
    line.m_vecPoints = {{"0,0", "10,0"}, {"0,5", "10,5"}};
    block.m_vecLine.append(line);
    page->m_vecBlock.append(block);
    SAnnoPath stroke;
    stroke.lineStyle = 1;
    stroke.stroke = QStringLiteral("#0000ff");
    stroke.strokeThickness = 1;
    stroke.strokeOpacity = 1;
    // The empty entry in the middle must be kept. Points are separated by single spaces when read,
    // so it corresponds to two spaces in a row, as in "1,1  2,2.500".
    stroke.m_listPoints = QStringList {"1,1", "", "2,2.500"};
    page->m_vecFreeDraw.append(stroke);
    page->m_vecLabel.append(label(QStringLiteral("Questionnaire"), 0));
    SHistoryTextBox signature;
    signature.m_strName = QStringLiteral("sign");
    page->m_vecTextBox.append(signature);
    // The page pointer taken above is not used from here on, because adding a page can move the
    // elements of the container it points into. After the two calls the current index is 1, and
    // getCurrentPage() has to be asked again.
    content->addPage();
    content->nextPage();
    content->getCurrentPage()->m_vecLabel.append(label(QStringLiteral("Page two"), 30));
}

// Unlike a history, this content has no pages: the items hang directly on the content object.
// newDocuments() depends on the first tooth box having exactly two selected codes.
void fillTreatment(CTreatmentInfo* info)
{
    fillOuterPart(info);
    CTreatmentContent* content = info->getContent();
    content->m_strFontFamily = QStringLiteral("DejaVu Sans");
    // The text is a null string. QString counts null and empty as equal, so the label still
    // matches when it is read back with empty text.
    content->m_vecLabel.append(label(QString(), 2));
    STreatmentTextBox text;
    text.m_strPlaceholderText = QStringLiteral("Notes");
    // The sequence "]]>" ends a CDATA section. Written unchanged inside one, it would cut the text
    // off after "Bracket", so the writer has to split or escape it.
    text.m_strContent = QStringLiteral("<p>Bracket ]]> bonded</p>");
    // Three decimals are what formatNumber() keeps, and 100.125 is exact in binary, so this width
    // loses nothing on its way through the file.
    text.width = 100.125f;
    content->m_vecTextBox.append(text);
    STreatmentImageBox image;
    image.m_strSource = QStringLiteral("20240201_0001.dcm");
    content->m_vecImageBox.append(image);
    SToothBox teeth;
    teeth.m_vecSelectedToothCode = {11, 48};
    teeth.m_vecSelectedOcclusionToothCode = {QStringLiteral("18_3")};
    content->m_vecToothBox.append(teeth);
    STreatmentCategoryBox category;
    category.m_strPlaceholderText = QStringLiteral("Category");
    category.m_strCategory1 = QStringLiteral("Fixed");
    content->m_vecTreatmentCategory.append(category);
    SAnnoPath stroke;
    stroke.stroke = QStringLiteral("#ff0000");
    stroke.m_listPoints = QStringList {"1,2", "3,4"};
    content->m_annotations.m_vecFreeDraw.append(stroke);
    // The copy keeps the colour of the free drawing and replaces just the points.
    SAnnoPath line = stroke;
    line.m_listPoints = QStringList {"0,0", "50,50"};
    content->m_annotations.m_vecLine.append(line);
    SChartBox rectangle;
    rectangle.left = 3;
    rectangle.stroke = QStringLiteral("#00ff00");
    content->m_annotations.m_vecRectangle.append(rectangle);
    // Rectangles and ellipses share one type, so the compiler would not notice if the two lists
    // were swapped. The different left values, 3 and 4, make such a mix-up visible in the
    // comparisons.
    SChartBox ellipse;
    ellipse.left = 4;
    content->m_annotations.m_vecEllipse.append(ellipse);
}

// A device that takes the first bytes and then refuses.
class CFailingDevice : public QIODevice
{
public:
    explicit CFailingDevice(qint64 limit)
        : m_limit(limit)
    {
        // QIODevice refuses writes before they reach writeData() unless it is open for writing.
        // Opening here means the tests can use the device at once.
        open(QIODevice::WriteOnly);
    }

protected:
    // QIODevice declares this pure virtual, so it must be defined even though the device is opened
    // for writing only.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        // A block that would cross the limit is refused as a whole and is not counted. With a
        // limit of 100 and 90 bytes taken, a block of 20 fails, but a later one of 10 would still
        // fit. A writer must therefore remember an earlier failure and not judge by its last
        // write.
        if (m_written + len > m_limit)
            return -1;
        m_written += len;
        return len;
    }

private:
    qint64 m_limit;
    qint64 m_written = 0;
};

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data supplies the rows for
// the slot of the same name without that ending, so the two must be renamed together.
class TestPatientChartFiles : public QObject
{
    Q_OBJECT
private slots:
    void newDocuments();
    void formatNumber_data();
    void formatNumber();
    void goldenFiles();
    void emptyTreatment();
    void roundTrips();
    void readingRules_data();
    void readingRules();
    void failedWriteReported();
    void valueTexts();
    void keyNames();
};

// A new history starts with one default page at index 0, so there is a current page to fill
// without calling addPage() first.
void TestPatientChartFiles::newDocuments()
{
    CHistoryInfo history;
    QCOMPARE(history.getContent()->m_vecPage.size(), 1);
    QCOMPARE(int(history.getContent()->m_nCurrentPage), 0);
    QVERIFY(history.getContent()->m_vecPage.at(0) == SHistoryPage());
    // Three rounds on top of the initial page give four pages, with the index on the last one, 3.
    for (int i = 0; i < 3; ++i) {
        history.getContent()->addPage();
        history.getContent()->nextPage();
    }
    QCOMPARE(history.getContent()->m_vecPage.size(), 4);
    QCOMPARE(int(history.getContent()->m_nCurrentPage), 3);
    CTreatmentInfo treatment;
    QVERIFY(*treatment.getContent() == CTreatmentContent());
    // Copies are independent.
    fillTreatment(&treatment);
    CTreatmentContent copy = *treatment.getContent();
    // Appending makes three codes in the copy, while the original must still have the two from
    // fillTreatment(). Shared storage would show up as three in both.
    copy.m_vecToothBox[0].m_vecSelectedToothCode.append(21);
    QCOMPARE(treatment.getContent()->m_vecToothBox.at(0).m_vecSelectedToothCode.size(), 2);
}

// The rows fix the number format used in the files: whole values have no decimals, others have
// exactly three.
void TestPatientChartFiles::formatNumber_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("fraction") << 12.5f << "12.500";
    QTest::newRow("whole") << 210.0f << "210";
    QTest::newRow("negative") << -5.0f << "-5";
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("seven digits") << 1234567.0f << "1234567";
    // Large whole values can switch to exponent form: 1000000 becomes "1e+06", while 1234567 in
    // the row above stays in plain digits. Code that parses these texts has to accept both.
    QTest::newRow("million") << 1000000.0f << "1e+06";
    // The value is not whole, so it takes the three-decimal form and rounds to "0.000", unlike a
    // true zero, which gives "0". Differences this small are lost in the file.
    QTest::newRow("tiny") << 0.0004f << "0.000";
    QTest::newRow("tenth") << 0.1f << "0.100";
    QTest::newRow("negative fraction") << -0.25f << "-0.250";
}

// formatNumber() is a member of the writer, so a document is needed to construct one even though
// nothing is written.
void TestPatientChartFiles::formatNumber()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    CHistoryInfo info;
    CHistoryInfoWriter writer(&info);
    QCOMPARE(writer.formatNumber(value), text);
}

// The comparison is byte for byte, so attribute order, indentation and comments count as well as
// the values. A deliberate change of format or of the fill functions needs new golden files.
void TestPatientChartFiles::goldenFiles()
{
    CHistoryInfo history;
    fillHistory(&history);
    QCOMPARE(written<CHistoryInfoWriter>(&history), fixture(QStringLiteral("history.xml")));
    CTreatmentInfo treatment;
    fillTreatment(&treatment);
    QCOMPARE(written<CTreatmentInfoWriter>(&treatment), fixture(QStringLiteral("treatment.xml")));
}

void TestPatientChartFiles::emptyTreatment()
{
    CTreatmentInfo treatment;
    const QByteArray bytes = written<CTreatmentInfoWriter>(&treatment);
    // The section titles and the empty comments are written even when a section has no items, so
    // an empty chart still contains six of each.
    QCOMPARE(bytes.count("<!---->"), 6);
    for (const char* title : {"<!-- Patient Information -->", "<!-- Text Box Item -->", "<!-- Image Box Item -->",
                              "<!-- Tooth Code Item -->", "<!-- Treatment Category Item -->", "<!-- Annotation -->"})
        QVERIFY2(bytes.contains(title), title);
    QCOMPARE(bytes.count("<Annotations/>"), 1);
    // Unset texts are written as empty attributes and not left out, and unset numbers appear as 0.
    QVERIFY(bytes.contains("<TreatmentChart Name=\"\" Version=\"\" Locale=\"\">"));
    QVERIFY(bytes.contains("<Line LineStyle=\"0\" Stroke=\"\" StrokeOpacity=\"0\" StrokeThickness=\"0\" X1=\"0\""));
    CTreatmentInfo back;
    QVERIFY(readInto<CTreatmentInfoReader>(&back, bytes));
    QVERIFY(*back.getContent() == CTreatmentContent());
    // A history chart without pages reads back as one empty page.
    CHistoryInfo history;
    // A new history already has a page, so the list must be emptied by hand to reach this state.
    history.getContent()->m_vecPage.clear();
    const QByteArray noPages = written<CHistoryInfoWriter>(&history);
    QVERIFY(!noPages.contains("PageBreak"));
    CHistoryInfo historyBack;
    QVERIFY(readInto<CHistoryInfoReader>(&historyBack, noPages));
    QCOMPARE(historyBack.getContent()->m_vecPage.size(), 1);
}

// Each document is compared in two steps: sameChartPart() covers the outer part common to both
// kinds, and the equality operator covers the content.
void TestPatientChartFiles::roundTrips()
{
    CHistoryInfo history;
    fillHistory(&history);
    CHistoryInfo historyBack;
    QVERIFY(readInto<CHistoryInfoReader>(&historyBack, written<CHistoryInfoWriter>(&history)));
    QVERIFY(sameChartPart(history, historyBack));
    QVERIFY(*history.getContent() == *historyBack.getContent());
    // Reading a two-page file leaves the second page current, just as fillHistory() does, and does
    // not go back to the first.
    QCOMPARE(int(historyBack.getContent()->m_nCurrentPage), 1);

    CTreatmentInfo treatment;
    fillTreatment(&treatment);
    CTreatmentInfo treatmentBack;
    QVERIFY(readInto<CTreatmentInfoReader>(&treatmentBack, written<CTreatmentInfoWriter>(&treatment)));
    QVERIFY(sameChartPart(treatment, treatmentBack));
    QVERIFY(*treatment.getContent() == *treatmentBack.getContent());
    // Equality above already covers this text, but QCOMPARE prints both strings if the CDATA
    // handling breaks.
    QCOMPARE(treatmentBack.getContent()->m_vecTextBox.at(0).m_strContent,
             QStringLiteral("<p>Bracket ]]> bonded</p>"));
}

// The history column selects the reader, and ok is the expected result of the read. The first word
// of check selects what readingRules() compares afterwards, so a new word needs a branch there.
// With an empty check, the result of the read is all that is tested.
void TestPatientChartFiles::readingRules_data()
{
    QTest::addColumn<bool>("history");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("check");

    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    QTest::newRow("copy root accepted") << true << head + "<HistoryChartCopy Name=\"N\"/>" << true << "name N";
    // Element names are case-sensitive, and the refused root must produce exactly this error text.
    QTest::newRow("lower-case root refused") << true << head + "<historychart/>" << false
                                             << "error Invalid Kalvora Patient chart file format";
    // The outer parts are found in whatever order they come. The PaperSetting inside the unknown
    // Extra element is skipped along with its parent, so the margin is 7 and not 9.
    QTest::newRow("outer parts in any order")
        << true
        << head + "<HistoryChart><Footer FontSize=\"8pt\"/><Extra><PaperSetting MarginTop=\"9\"/></Extra>"
                  "<PaperSetting MarginTop=\"7\"/><Header FontSize=\"6pt\"/></HistoryChart>"
        << true << "outer 7 6pt 8pt";
    // The style is a whole number. Text that isn't one gives 0, not a truncated 2, and the read
    // still succeeds.
    QTest::newRow("line style 2.5 reads 0")
        << true << head + "<HistoryChart><PageContent><Lines LineStyle=\"2.5\"/></PageContent></HistoryChart>" << true
        << "linestyle 0";
    // Only the word true counts, with case and surrounding spaces ignored, so " TRUE " is checked
    // while "yes" and "1" are not: 100. The block has no visibility attribute and so reads as
    // hidden.
    QTest::newRow("checked texts")
        << true
        << head + "<HistoryChart><PageContent><Block><CheckBox IsChecked=\" TRUE \"/><CheckBox IsChecked=\"yes\"/>"
                  "<CheckBox IsChecked=\"1\"/></Block></PageContent></HistoryChart>"
        << true << "checked 100 hidden";
    // An element in the wrong place is passed over without failing the read. The PageBreak inside
    // the block starts no new page, and the Button after it is still found.
    QTest::newRow("misplaced elements skipped")
        << true
        << head + "<HistoryChart><PageContent><CheckBox/><Block><PageBreak/><FreeDraw/><Button/></Block>"
                  "<Image/></PageContent></HistoryChart>"
        << true << "pages 1 blocks 1 buttons 1";
    // In a free drawing a later Points element replaces the earlier one, so "1,1" is gone. In
    // Lines both are kept, which gives 2. The double space yields an empty point, seen as the two
    // bars in "2,2||3,3".
    QTest::newRow("last points of a free drawing")
        << true
        << head + "<HistoryChart><PageContent><FreeDraw><Points>1,1</Points><Points>2,2  3,3</Points></FreeDraw>"
                  "<Lines><Points>a</Points><Points>b c</Points></Lines></PageContent></HistoryChart>"
        << true << "freedraw 2,2||3,3 lines 2";
    // Unknown elements are skipped inside containers, but an element that holds plain text may
    // have no child. There it makes the whole read fail.
    QTest::newRow("child inside points fails")
        << true
        << head + "<HistoryChart><PageContent><FreeDraw><Points>1,1<b/></Points></FreeDraw></PageContent>"
                  "</HistoryChart>"
        << false << "";
    QTest::newRow("child inside a text box fails")
        << false << head + "<TreatmentChart><PageContent><TextBox>a<b/></TextBox></PageContent></TreatmentChart>"
        << false << "";
    QTest::newRow("child inside a category fails")
        << false
        << head + "<TreatmentChart><PageContent><TreatmentCategory><Category1>a<b/></Category1>"
                  "</TreatmentCategory></PageContent></TreatmentChart>"
        << false << "";
    // A second Annotations element replaces the first completely. If the two were merged, the
    // result would be 1 rectangle and 3 ellipses instead of 1 and 1.
    QTest::newRow("last annotations win")
        << false
        << head + "<TreatmentChart><PageContent><Annotations><Ellipse/><Ellipse/></Annotations>"
                  "<Annotations><Rectangle Left=\"2\"/><Ellipse Left=\"1\"/></Annotations></PageContent>"
                  "</TreatmentChart>"
        << true << "annotations 1 1";
    // Text box content is trimmed to "hi", but category text keeps its spaces, hence the two
    // spaces before the a and one after it in the expected string. The code "ab" is not a number
    // and is stored as 0, so the list still has two entries.
    QTest::newRow("text box trimmed, tooth codes")
        << false
        << head + "<TreatmentChart><PageContent><TextBox><![CDATA[ \n hi \n]]></TextBox><ToothBox "
                  "PlaceholderText=\"x\"><SelectedToothCode>11</SelectedToothCode><SelectedToothCode>ab"
                  "</SelectedToothCode><Other/></ToothBox><TreatmentCategory><Category2> a </Category2>"
                  "</TreatmentCategory></PageContent></TreatmentChart>"
        << true << "text hi codes 11 0 category  a ";
}

void TestPatientChartFiles::readingRules()
{
    QFETCH(bool, history);
    QFETCH(QByteArray, file);
    QFETCH(bool, ok);
    QFETCH(QString, check);
    QString error;
    if (history) {
        CHistoryInfo info;
        // QCOMPARE leaves the function when it fails, so the checks below don't run on a document
        // whose read ended differently from what the row expects.
        QCOMPARE(readInto<CHistoryInfoReader>(&info, file, &error), ok);
        const CHistoryContent* content = info.getContent();
        // This line also runs for rows whose read fails, so the document must still have a page at
        // that point.
        const SHistoryPage& page = content->m_vecPage.at(0);
        // The offset given to mid() is the length of the word plus its space: 5 turns "name N"
        // into "N", and "error " takes 6.
        if (check.startsWith("name"))
            QCOMPARE(info.getName(), check.mid(5));
        else if (check.startsWith("error"))
            QCOMPARE(error, check.mid(6));
        else if (check.startsWith("outer"))
            QCOMPARE(QStringLiteral("outer %1 %2 %3")
                         .arg(info.getPaperSetting().marginTop)
                         .arg(info.getHeader()->fontSize, info.getFooter()->fontSize),
                     check);
        else if (check.startsWith("linestyle"))
            QCOMPARE(page.m_vecLine.at(0).m_nLineStyle, 0);
        else if (check.startsWith("checked")) {
            const auto& boxes = page.m_vecBlock.at(0).m_vecCheckBox;
            QCOMPARE(QStringLiteral("checked %1%2%3 %4")
                         .arg(int(boxes.at(0).m_bChecked))
                         .arg(int(boxes.at(1).m_bChecked))
                         .arg(int(boxes.at(2).m_bChecked))
                         .arg(page.m_vecBlock.at(0).m_bVisible ? "visible" : "hidden"),
                     check);
        } else if (check.startsWith("pages"))
            QCOMPARE(QStringLiteral("pages %1 blocks %2 buttons %3")
                         .arg(content->m_vecPage.size())
                         .arg(page.m_vecBlock.size())
                         .arg(page.m_vecBlock.at(0).m_vecButton.size()),
                     check);
        else if (check.startsWith("freedraw"))
            QCOMPARE(QStringLiteral("freedraw %1 lines %2")
                         .arg(page.m_vecFreeDraw.at(0).m_listPoints.join(QLatin1Char('|')))
                         .arg(page.m_vecLine.at(0).m_vecPoints.size()),
                     check);
    } else {
        CTreatmentInfo info;
        QCOMPARE(readInto<CTreatmentInfoReader>(&info, file, &error), ok);
        const CTreatmentContent* content = info.getContent();
        // The rows that expect a failed read have an empty check, so neither branch is entered and
        // at(0) is not called on lists that may be empty.
        if (check.startsWith("annotations"))
            QCOMPARE(QStringLiteral("annotations %1 %2")
                         .arg(content->m_annotations.m_vecRectangle.size())
                         .arg(content->m_annotations.m_vecEllipse.size()),
                     check);
        else if (check.startsWith("text"))
            QCOMPARE(QStringLiteral("text %1 codes %2 %3 category %4")
                         .arg(content->m_vecTextBox.at(0).m_strContent)
                         .arg(content->m_vecToothBox.at(0).m_vecSelectedToothCode.at(0))
                         .arg(content->m_vecToothBox.at(0).m_vecSelectedToothCode.at(1))
                         .arg(content->m_vecTreatmentCategory.at(0).m_strCategory2),
                     check);
    }
}

void TestPatientChartFiles::failedWriteReported()
{
    CTreatmentInfo treatment;
    fillTreatment(&treatment);
    const QByteArray whole = written<CTreatmentInfoWriter>(&treatment);
    // The limits make the device refuse the very first byte, then a write near the start, then one
    // halfway through. Device and writer are created anew for each limit because the device keeps
    // count of what it has taken.
    for (qint64 limit : {qint64(0), qint64(100), qint64(whole.size() / 2)}) {
        CFailingDevice device(limit);
        CTreatmentInfoWriter writer(&treatment);
        QVERIFY(!writer.write(&device));
    }
    // The control case: with room for the whole file the same document is written successfully, so
    // the failures above come from the limit.
    CFailingDevice roomy(whole.size() + 10);
    CTreatmentInfoWriter writer(&treatment);
    QVERIFY(writer.write(&roomy));
    // No device, no file.
    CHistoryInfoWriter historyWriter(nullptr);
    // The buffer is open and writable, which leaves the null document as the reason for the
    // failure.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(!historyWriter.write(&buffer));
}

void TestPatientChartFiles::valueTexts()
{
    QCOMPARE(boolToString(true), QStringLiteral("true"));
    QCOMPARE(boolToString(false), QStringLiteral("false"));
    QVERIFY(stringToBool(QStringLiteral(" TRUE ")));
    // The whole text has to match, so a word that merely begins with true is false.
    QVERIFY(!stringToBool(QStringLiteral("true1")));
    QVERIFY(!stringToBool(QStringLiteral("yes")));
    QVERIFY(!stringToBool(QString()));
    QCOMPARE(dateToIsoString(QDate(2020, 1, 5)), QStringLiteral("2020-01-05"));
    // An invalid date and an empty text stand for each other in both directions, so a missing date
    // can be stored without a special marker.
    QCOMPARE(dateToIsoString(QDate()), QString());
    QVERIFY(!dateFromIsoString(QString()).isValid());
    // The 450 milliseconds are left out of the text, so a time that has them does not come back
    // equal.
    QCOMPARE(dateTimeToIsoString(QDateTime(QDate(2020, 1, 5), QTime(7, 8, 9, 450))),
             QStringLiteral("2020-01-05T07:08:09"));
    // The form is right but February 2020 has 29 days. The result is invalid and does not roll
    // over into March.
    QVERIFY(!dateTimeFromIsoString(QStringLiteral("2020-02-30T10:00:00")).isValid());
    QCOMPARE(dateTimeFromIsoString(QStringLiteral("2020-01-05T07:08:09")),
             QDateTime(QDate(2020, 1, 5), QTime(7, 8, 9)));
    QVERIFY(!dateFromIsoString(QStringLiteral("05.01.2020")).isValid());
    const QString sample = sampleDataPath();
    QVERIFY(QDir::isAbsolutePath(sample));
    // The path is expected with its ".." already resolved: an application directory of
    // /opt/demo/bin would give /opt/demo/data/sample. cleanPath() works on the text alone, so the
    // folder need not exist.
    QCOMPARE(sample, QDir::cleanPath(getAppDir() + QStringLiteral("/../data/sample")));
}

// These names are compared with literals because they are part of the file formats. Changing a
// constant would otherwise go unnoticed until existing files could no longer be read.
void TestPatientChartFiles::keyNames()
{
    using namespace patientkeys;
    QCOMPARE(exportkeys::FILE_NAME, QStringLiteral("patientExport.xml"));
    QCOMPARE(exportkeys::FIELD_DOB, QStringLiteral("DOB"));
    QCOMPARE(exportkeys::FIELD_PHOTOID, QStringLiteral("PhotoId"));
    QCOMPARE(exportkeys::FIELD_SOCIALID, QStringLiteral("SocialID"));
    QCOMPARE(exportkeys::FIELD_ANALYZEDDATETIME, QStringLiteral("AnalyzedDateTime"));
    // The spelling differs from AnalyzedDateTime above in its small t. XML names are
    // case-sensitive, so the two must not be made uniform.
    QCOMPARE(exportkeys::FIELD_CREATEDDATETIME, QStringLiteral("CreatedDatetime"));
    QCOMPARE(historykeys::ELE_COMBOBOXITEM, QStringLiteral("ComboBoxItem"));
    QCOMPARE(treatmentkeys::ELE_SELECTEDOCCLUSIONTOOTHCODE, QStringLiteral("SelectedOcclusionToothCode"));
    const QString linkage[] = {linkagekeys::KEY_PID, linkagekeys::KEY_NAME, linkagekeys::KEY_BIRTHDAY,
                               linkagekeys::KEY_SCANDATE, linkagekeys::KEY_SCANMX, linkagekeys::KEY_SCANMD};
    // The equals sign belongs to the key constant itself. The key is passed as the message because
    // the loop would not otherwise show which one failed.
    for (const QString& key : linkage)
        QVERIFY2(key.endsWith(QLatin1Char('=')), qPrintable(key));
    QCOMPARE(linkagekeys::SECTION_PATIENTINFO, QStringLiteral("[PatientInfo]"));
}

// The test class is declared in this source file, so the moc output has to be included here, after
// the class, or its meta-object code would be missing at link time.
KALVORA_TEST_MAIN(TestPatientChartFiles)
#include "test_patientchartfiles.moc"
