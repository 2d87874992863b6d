// Benchmark of the analysis chart output: a lateral chart of 84 measurements
// in six groups with three result columns and the analysed image, written by
// kpchartrender as a 1200 dpi PDF and as 300 dpi PNG pages. Prints the times
// and sizes against the limits (PDF within 2 s and below 5 MB, each PNG page
// within 1 s) and exits 1 when one is missed.
//
//   bench_chartrender [--template FILE] [--runs N]

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Builds a synthetic chart job in a temporary folder, runs kpchartrender on it several times per
// output kind and holds the fastest run against the limits. main writes the JSON inputs and the
// image, then calls runRenderer, which times the whole process and reads page and byte counts from
// its console text. A failed run ends the benchmark with 1, as a missed limit does at the end,
// while a missing program or template or inputs that cannot be written give 2.
bool writeJson(const QString& path, const QJsonObject& object)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(object).toJson()) > 0;
}

// Result of one renderer process. pages and bytes come from its printed text and stay 0 when the
// text does not name them.
struct SRun
{
    bool ok = false;
    qint64 ms = 0;
    int pages = 0;
    qint64 bytes = 0;
    QString output;
};

SRun runRenderer(const QString& program, const QStringList& arguments)
{
    SRun run;
    QProcess process;
    QElapsedTimer timer;
    // Started before the process, so the time includes program start and loading, as a user would
    // wait for it.
    timer.start();
    process.start(program, arguments);
    // The order matters: exit status and exit code are read only once the process has ended. A
    // failed start or a run of more than 120 seconds leaves ok false.
    run.ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.ms = timer.elapsed();
    run.output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    const QRegularExpression pages(QStringLiteral("pages: (\\d+)"));
    const QRegularExpression bytes(QStringLiteral("\\((\\d+) bytes\\)"));
    // Without a match the capture is empty and toInt gives 0.
    run.pages = pages.match(run.output).captured(1).toInt();
    // Adds up the sizes of the files reported: "(1200 bytes)" and "(800 bytes)" make 2000.
    auto it = bytes.globalMatch(run.output);
    while (it.hasNext())
        run.bytes += it.next().captured(1).toLongLong();
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption templateOption(QStringLiteral("template"), QStringLiteral("Lateral chart template."),
                                            QStringLiteral("file"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each output."),
                                        QStringLiteral("n"), QStringLiteral("3"));
    parser.addOptions({templateOption, runsOption});
    parser.process(app);
    QTextStream out(stdout);

    // The renderer is expected in the same folder as this executable.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/kpchartrender");
    QString templatePath = parser.value(templateOption);
    if (templatePath.isEmpty()) {
        templatePath = QStringLiteral(KALVORA_SOURCE_DIR) +
                       QStringLiteral("/testdata/chartfile/templates/Lateral_Analysis_Chart.xml");
    }
    QTemporaryDir work;
    if (!work.isValid() || !QFile::exists(program) || !QFile::exists(templatePath)) {
        out << "bench_chartrender: needs " << program << " and " << templatePath << '\n';
        return 2;
    }

    // Six groups of 14 measurements, three results each: three pages.
    QJsonArray groups;
    QJsonArray columns[3];
    for (int g = 0; g < 6; ++g) {
        QJsonArray measurements;
        for (int i = 0; i < 14; ++i) {
            // The name ties a measurement in the analysis to its value in each column, so both
            // must use the same text. It runs from "Measurement 1.1" to "Measurement 6.14" and is
            // unique.
            const QString name = QStringLiteral("Measurement %1.%2").arg(g + 1).arg(i + 1);
            measurements.append(QJsonObject {{"name", name}, {"displayedOrder", i + 1}, {"displayInfo", QJsonObject()}});
            for (int c = 0; c < 3; ++c) {
                // i % 7 spreads the first column over 77 to 83 and the third over 79 to 85, so
                // values fall on both sides of the mean of 80, at most 5 / 2.5 = 2 standard
                // deviations away.
                columns[c].append(QJsonObject {{"name", name}, {"value", 80.0 + (i % 7) - 3 + c},
                                               {"mean", 80.0}, {"sd", 2.5}});
            }
        }
        groups.append(QJsonObject {{"name", QStringLiteral("Group %1").arg(g + 1)}, {"measurements", measurements}});
    }
    // "Bench" is also the value given to --analysis below, and the two must stay equal.
    const QJsonObject analysis {{"analysisName", "Bench"}, {"analysisLabel", "Benchmark Analysis"},
                                {"measurementGroups", groups}};
    const QJsonObject analyses {
        {"errorCode", 0},
        {"modalities", QJsonArray {QJsonObject {{"modality", "Cephalo_Lateral"}, {"analyses", QJsonArray {analysis}}}}}};
    const QJsonObject values {{"titles", QJsonArray {"2024-01-10", "2024-07-02", "2025-01-15"}},
                              {"columns", QJsonArray {columns[0], columns[1], columns[2]}}};
    const QJsonObject patient {{"chartNo", "B0001"}, {"firstName", "Bench"}, {"lastName", "Mark"},
                               {"gender", "F"}, {"dateOfBirth", "2010-05-06"}};
    const QString dir = work.path();
    QImage image(2194, 2298, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Format_RGB32 stores four bytes a pixel, which is what allows a line to be written as an
        // array of QRgb. The exclusive-or in the blue channel makes neighbouring pixels differ, so
        // the picture compresses less well than a plain fill.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 255) / image.width(), (y * 255) / image.height(), (x ^ y) & 0xff);
    }
    if (!writeJson(dir + QStringLiteral("/analyses.json"), analyses) ||
        !writeJson(dir + QStringLiteral("/values.json"), values) ||
        !writeJson(dir + QStringLiteral("/patient.json"), patient) ||
        !image.save(dir + QStringLiteral("/ceph.png"))) {
        out << "bench_chartrender: cannot write the inputs into " << dir << '\n';
        return 2;
    }
    // Everything but --out, which is added for each run.
    const QStringList common {QStringLiteral("--template"), templatePath,
                              QStringLiteral("--analyses"), dir + QStringLiteral("/analyses.json"),
                              QStringLiteral("--analysis"), QStringLiteral("Bench"),
                              QStringLiteral("--values"), dir + QStringLiteral("/values.json"),
                              QStringLiteral("--patient"), dir + QStringLiteral("/patient.json"),
                              QStringLiteral("--image"), dir + QStringLiteral("/ceph.png")};

    // Text that is not a number reads as 0 and is raised to 1 along with negative counts, so the
    // loop below runs at least once and best and last are filled.
    const int runs = qMax(1, parser.value(runsOption).toInt());
    bool within = true;
    for (const QString& kind : {QStringLiteral("pdf"), QStringLiteral("png")}) {
        qint64 best = -1;
        SRun last;
        for (int r = 0; r < runs; ++r) {
            // A folder per kind and run, such as out_pdf_0, keeps a run from meeting the files of
            // an earlier one.
            const QString outFolder = dir + QStringLiteral("/out_%1_%2").arg(kind).arg(r);
            QDir().mkpath(outFolder);
            last = runRenderer(program, QStringList(common)
                                            << QStringLiteral("--out") << outFolder + QStringLiteral("/chart.") + kind);
            if (!last.ok) {
                out << "bench_chartrender: " << kind << " run failed\n" << last.output;
                return 1;
            }
            // The fastest run counts, which dampens the influence of other load on the machine.
            // Pages and bytes are taken from the last run.
            best = best < 0 ? last.ms : qMin(best, last.ms);
        }
        const int files = last.pages + 1; // the chart pages and the image page
        if (kind == QLatin1String("pdf")) {
            // A time of exactly 2000 ms still passes, while a size of exactly 5242880 bytes does
            // not.
            const bool ok = best <= 2000 && last.bytes < 5 * 1024 * 1024;
            // Combined with the earlier result, so a missed PDF limit is not lost when the PNG
            // pages pass.
            within = within && ok;
            out << QStringLiteral("pdf 1200 dpi: %1 pages + image, best %2 ms of %3 runs, %4 bytes  [%5]\n")
                       .arg(last.pages)
                       .arg(best)
                       .arg(runs)
                       .arg(last.bytes)
                       .arg(ok ? QStringLiteral("within 2 s and 5 MB") : QStringLiteral("OVER LIMIT"));
        } else {
            // An average over the whole run, program start included: 3200 ms for four files counts
            // as 800 ms a page.
            const double perPage = double(best) / files;
            const bool ok = perPage <= 1000;
            within = within && ok;
            out << QStringLiteral("png 300 dpi: %1 files, best %2 ms of %3 runs, %4 ms a page  [%5]\n")
                       .arg(files)
                       .arg(best)
                       .arg(runs)
                       .arg(perPage, 0, 'f', 0)
                       .arg(ok ? QStringLiteral("within 1 s a page") : QStringLiteral("OVER LIMIT"));
        }
        out << last.output;
    }
    return within ? 0 : 1;
}
