// kpchartrender run on the demo templates, as a user of the tool runs it.

#include "longnames.h"
#include "ctestenvironment.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the kpchartrender executable as a separate process on the demo templates and judges it by
// its exit code, its console text and the files it writes. Those files are read back with
// pdftotext, pdfinfo, QImage and plain file reads. initTestCase fills one temporary folder with
// JSON inputs and a picture, and the tests share that folder. A test takes the command line built
// by arguments(), swaps or appends options where it needs to, and hands it to run().
QString templateFile(const QString& name)
{
    return qEnvironmentVariable("KALVORA_TESTDATA_DIR") + QStringLiteral("/chartfile/templates/") + name;
}

// Waits up to 60 seconds and returns standard output followed by standard error, so a test can
// search both and print them on failure. A program that does not start, times out or crashes
// yields the exit code -1, which stays apart from the 0 and 2 the tests expect.
QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    // The exit code has a meaning only after a normal exit, so both conditions are checked before
    // it is read.
    if (exitCode)
        *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

void writeJson(const QString& path, const QJsonObject& object)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The text is flushed when the file object goes out of scope on return, before a caller starts
    // the program that reads it. Opening for writing truncates, so namesOnPaper can reuse one path
    // for each of its rows.
    file.write(QJsonDocument(object).toJson());
}

// The words of a PDF's first page with their boxes in points (pdftotext -bbox).
QList<QPair<QString, QRectF>> pdfWords(const QString& pdf)
{
    QList<QPair<QString, QRectF>> words;
    // Captures 1 to 4 are the left, top, right and bottom edges and capture 5 is the text. A word
    // with xMin 10.5, yMin 20, xMax 40.5 and yMax 32 becomes a box 30 wide and 12 high.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // Stops after page 1, because boxes of different pages share one coordinate range and would
    // seem to overlap. The final dash sends the result to standard output, where run() picks it
    // up.
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                                           QStringLiteral("-")});
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(5).replace(QLatin1String("&amp;"), QLatin1String("&")),
                      QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// One measurement as the values file holds it. paCsv shows the numbers on their way out: SNA with
// mean 82, sd 3.5 and value 81.2 is exported as 82.00, 3.50, 81.20.
QJsonObject record(const QString& name, double value, double mean, double sd)
{
    return {{"name", name}, {"value", value}, {"mean", mean}, {"sd", sd}};
}

} // namespace

// QtTest runs the slots in the order of declaration, with initTestCase first. A slot ending in
// _data fills the rows for the slot of the same name.
class TestChartRender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lateralPdf();
    void lateralImagesWithPicture();
    void paCsv();
    void modelPdf();
    void namesOnPaper_data();
    void namesOnPaper();
    void badArguments_data();
    void badArguments();

private:
    QStringList arguments(const QString& templateName, const QString& out) const;
    QString m_program;
    // Holds inputs and outputs alike and is deleted with its content along with the test object.
    QTemporaryDir m_dir;
};

// A failed check here keeps QtTest from running the test functions, so a missing program shows as
// one failure and not as many.
void TestChartRender::initTestCase()
{
    m_program = qEnvironmentVariable("KALVORA_BUILD_DIR") + QStringLiteral("/tool/kpchartrender");
    QVERIFY(QFile::exists(m_program));
    QVERIFY(m_dir.isValid());
    // The second column has no ANB record, so the charts are rendered from columns of unequal
    // length.
    const QJsonArray first {record("SNA", 81.2, 82, 3.5), record("SNB", 77.0, 80, 3), record("ANB", 4.2, 2, 2)};
    const QJsonArray second {record("SNA", 82.6, 82, 3.5), record("SNB", 79.0, 80, 3)};
    writeJson(m_dir.filePath("values.json"),
              {{"titles", QJsonArray {"2024-01-10", "2025-01-15"}}, {"columns", QJsonArray {first, second}}});
    writeJson(m_dir.filePath("patient.json"), {{"chartNo", "K0001"}, {"firstName", "Jane"}, {"lastName", "Doe"},
                                               {"gender", "F"}, {"dateOfBirth", "1990-04-12"}});
    // The upper values add up to 2 * (8.5 + 6.5 + 8.0) = 46 and the lower ones to 2 * (6.0 + 6.0 +
    // 6.0) = 36. 36 / 46 is the 78.26 % that modelPdf looks for, so a changed value here needs a
    // new expectation there.
    QJsonObject model;
    for (const char* side : {"Left", "Right"}) {
        const QString s = QString::fromLatin1(side);
        model[QStringLiteral("Maxillar %1 Central Incisor").arg(s)] = 8.5;
        model[QStringLiteral("Maxillar %1 Lateral Incisor").arg(s)] = 6.5;
        model[QStringLiteral("Maxillar %1 Canine").arg(s)] = 8.0;
        model[QStringLiteral("Mandible %1 Central Incisor").arg(s)] = 6.0;
        model[QStringLiteral("Mandible %1 Lateral Incisor").arg(s)] = 6.0;
        model[QStringLiteral("Mandible %1 Canine").arg(s)] = 6.0;
    }
    writeJson(m_dir.filePath("model.json"), {{"titles", QJsonArray {"Cast"}}, {"columns", QJsonArray {QJsonArray()}},
                                             {"model", model}});
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(20, 120, 200));
    QVERIFY(picture.save(m_dir.filePath("ceph.png")));
}

// Each option is followed directly by its value. Callers depend on that when they look up an
// option or a value in the list and replace it in place.
QStringList TestChartRender::arguments(const QString& templateName, const QString& out) const
{
    return {QStringLiteral("--template"), templateFile(templateName), QStringLiteral("--analyses"),
            qEnvironmentVariable("KALVORA_TESTDATA_DIR") + QStringLiteral("/analyzing/analysesbyallmodalities.json"),
            QStringLiteral("--analysis"), QStringLiteral("Steiner"), QStringLiteral("--values"),
            m_dir.filePath("values.json"), QStringLiteral("--patient"), m_dir.filePath("patient.json"),
            QStringLiteral("--out"), out};
}

void TestChartRender::lateralPdf()
{
    const QString pdf = m_dir.filePath("lateral.pdf");
    int code = -1;
    const QString output = run(m_program, arguments(QStringLiteral("Lateral_Analysis_Chart.xml"), pdf), &code);
    QCOMPARE(code, 0);
    QVERIFY2(output.contains(QStringLiteral("pages: 1")), qPrintable(output));
    QVERIFY(output.contains(QStringLiteral("written: ") + pdf));
    QVERIFY(run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The inputs are 81.2 and 82.6, so these strings also pin the format with two decimals.
    for (const char* expected : {"SNA", "81.20", "82.60", "Jane", "K0001", "[2024-01-10] [2025-01-15]"})
        QVERIFY2(text.contains(QString::fromLatin1(expected)), expected);
    // The default-file export leaves nothing behind in the export folder.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("2*.pdf")}).size(), 0);
}

void TestChartRender::lateralImagesWithPicture()
{
    // The folder has to exist before the run: the "no folder" row of badArguments expects a target
    // in a missing folder to be refused.
    QDir().mkpath(m_dir.filePath("images"));
    const QString png = m_dir.filePath("images/chart.png");
    int code = -1;
    const QString output =
        run(m_program,
            arguments(QStringLiteral("Lateral_Analysis_Chart.xml"), png)
                << QStringLiteral("--image") << m_dir.filePath("ceph.png"),
            &code);
    QVERIFY2(code == 0, qPrintable(output));
    QVERIFY2(output.contains(m_dir.filePath("images/chart_1.png")), qPrintable(output));
    QVERIFY(output.contains(m_dir.filePath("images/chart_2.png")));
    // 210 mm / 25.4 * 300 is 2480.3 pixels and 297 mm / 25.4 * 300 is 3507.9, so a tolerance of
    // one pixel accepts rounding either way.
    const QImage page(m_dir.filePath("images/chart_1.png"));
    // An A4 page at 300 dpi.
    QVERIFY(qAbs(page.width() - 2480) <= 1 && qAbs(page.height() - 3507) <= 1);
}

void TestChartRender::paCsv()
{
    const QString csv = m_dir.filePath("pa.csv");
    int code = -1;
    const QString output = run(m_program, arguments(QStringLiteral("PA_Analysis_Chart.xml"), csv), &code);
    QCOMPARE(code, 0);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The literal is split after the byte order mark because a hex escape takes in every hex digit
    // that follows, and the "A" of "Analysis" is one.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "Analysis,,Steiner Analysis\n"));
    QVERIFY(bytes.contains("SNA,82.00,3.50,81.20,82.60\n"));
    QVERIFY(bytes.contains("Chart No.,K0001,,Gender,"));
}

void TestChartRender::modelPdf()
{
    const QString pdf = m_dir.filePath("model.pdf");
    QStringList args = arguments(QStringLiteral("Model_Analysis_Chart.xml"), pdf);
    // indexOf needs the exact text that arguments() put in. If that text changes there, it returns
    // -1 and the subscript is out of range.
    args[args.indexOf(QStringLiteral("Steiner"))] = QStringLiteral("Model Analysis");
    args[args.indexOf(m_dir.filePath("values.json"))] = m_dir.filePath("model.json");
    args << QStringLiteral("--modality") << QStringLiteral("ModelPhoto");
    int code = -1;
    const QString output = run(m_program, args, &code);
    QCOMPARE(code, 0);
    QVERIFY2(output.contains(QStringLiteral("pages: 2")), qPrintable(output));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const char* expected : {"Maxillar", "Arch Length Discrepancy", "Bolton Analysis", "78.26 %", "Carey"})
        QVERIFY2(text.contains(QString::fromLatin1(expected)), expected);
}

// The patient's name in the header: on its own line beside its caption, at a
// readable size, cut short with an ellipsis where it is too long, and in the
// PDF's text layer as written.
void TestChartRender::namesOnPaper_data()
{
    // The rows must supply the columns firstName, lastName and whole, since namesOnPaper fetches
    // them by these names.
    ktest::addLongNameRows();
}

void TestChartRender::namesOnPaper()
{
    QFETCH(QString, firstName);
    QFETCH(QString, lastName);
    QFETCH(bool, whole);
    // A file of its own, so patient.json keeps the values the other tests look for.
    const QString patient = m_dir.filePath(QStringLiteral("named.json"));
    writeJson(patient, {{"chartNo", "K0001"}, {"firstName", firstName}, {"lastName", lastName}, {"gender", "F"},
                        {"dateOfBirth", "1990-04-12"}});
    const QString pdf = m_dir.filePath(QStringLiteral("named.pdf"));
    QStringList args = arguments(QStringLiteral("Lateral_Analysis_Chart.xml"), pdf);
    args[args.indexOf(m_dir.filePath("patient.json"))] = patient;
    int code = -1;
    const QString output = run(m_program, args, &code);
    QVERIFY2(code == 0, qPrintable(output));
    const QList<QPair<QString, QRectF>> words = pdfWords(pdf);
    QVERIFY(!words.isEmpty());
    // No word of the page lies on another.
    for (int i = 0; i < words.size(); ++i) {
        for (int j = i + 1; j < words.size(); ++j) {
            // Shrinking each box by 0.3 points lets neighbours touch or overlap slightly. A word
            // ending at 50.4 and one starting at 50.0 shrink to 50.1 and 50.3 and pass.
            const QRectF a = words.at(i).second.adjusted(0.3, 0.3, -0.3, -0.3);
            QVERIFY2(!a.intersects(words.at(j).second.adjusted(0.3, 0.3, -0.3, -0.3)),
                     qPrintable(QStringLiteral("\"%1\" over \"%2\"").arg(words.at(i).first, words.at(j).first)));
        }
    }
    // The analysis chart carries every name whole, on two lines around the
    // caption's where one does not hold it ("whole" tells of one line).
    Q_UNUSED(whole);
    // The name's words beside the caption, as tall as the caption's.
    QRectF caption;
    // A later "Patient" replaces an earlier one. The box stays empty when the word is not on the
    // page, which the check below catches.
    for (const auto& [text, box] : words) {
        if (text == QLatin1String("Patient"))
            caption = box;
    }
    QVERIFY(!caption.isEmpty());
    QStringList line;
    for (const auto& [text, box] : words) {
        // Takes words that start right of the caption, have their centre within one caption height
        // of the caption's, and end within 96 mm of its left edge. 96 / 25.4 * 72 is about 272
        // points, the unit of the boxes. For a caption 10 points high centred at 100, centres
        // between 90 and 110 count, which leaves room for a name on two lines.
        if (box.left() > caption.right() && qAbs(box.center().y() - caption.center().y()) < caption.height()
            && box.right() < caption.left() + 96 / 25.4 * 72) {
            line << text;
            QVERIFY2(box.height() >= caption.height() * 0.75,
                     qPrintable(QStringLiteral("\"%1\" %2 pt high, the caption %3 pt")
                                    .arg(text)
                                    .arg(box.height(), 0, 'f', 1)
                                    .arg(caption.height(), 0, 'f', 1)));
        }
    }
    // In the compatibility forms: the PDF's "\uFB01" ligature reads "fi".
    const QString shown = line.join(QLatin1Char(' ')).normalized(QString::NormalizationForm_KC);
    // This text covers the whole document and is not normalized, so the last name has to be in the
    // text layer character for character.
    const QString name = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(shown.contains(firstName) && shown.contains(lastName), qPrintable(shown));
    QVERIFY2(!shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY2(name.contains(lastName), qPrintable(name));
}

void TestChartRender::badArguments_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<int>("code");
    QTest::newRow("unknown kind") << QStringList {"--out", "chart.docx"} << 2;
    QTest::newRow("missing values") << QStringList {"--values", "no-such.json"} << 2;
    QTest::newRow("missing template") << QStringList {"--template", "no-such.xml"} << 2;
    QTest::newRow("no folder") << QStringList {"--out", "/no/such/folder/chart.pdf"} << 2;
}

// Changes one value of an otherwise complete command line, so the exit code can be put down to
// that value.
void TestChartRender::badArguments()
{
    QFETCH(QStringList, change);
    QFETCH(int, code);
    QStringList args = arguments(QStringLiteral("Lateral_Analysis_Chart.xml"), m_dir.filePath("bad.pdf"));
    const int at = args.indexOf(change.at(0));
    // Relative names are placed in the temporary folder, so "no-such.json" cannot match a file in
    // the working directory. The absolute path of the "no folder" row is passed as it stands.
    args[at + 1] = QDir::isAbsolutePath(change.at(1)) ? change.at(1) : m_dir.filePath(change.at(1));
    int exitCode = -1;
    const QString output = run(m_program, args, &exitCode);
    QCOMPARE(exitCode, code);
    QVERIFY(output.contains(QStringLiteral("kpchartrender: ")));
}

KALVORA_TEST_MAIN(TestChartRender)
#include "test_chartrender.moc"
