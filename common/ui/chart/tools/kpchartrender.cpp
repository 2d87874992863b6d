// Builds an analysis chart from a template file and JSON inputs and writes it
// as PDF, page images or CSV through the analysis chart manager's own output
// paths, then prints what was written.
//
//   kpchartrender --template FILE --analyses FILE --analysis NAME --values FILE
//                 [--patient FILE] [--modality NAME] [--image FILE] --out FILE
//
// --analyses is the server's reply of the analyses of all modalities.
// --values holds {"titles": [..], "columns": [[{"name", "value", "mean", "sd",
// "noNorm", "insufficient"}, ..], ..], "model": {"<value name>": mm, ..}}.
// --patient holds {"chartNo", "firstName", "lastName", "gender", "dateOfBirth"}.
// The output kind follows the suffix of --out: pdf, png, jpg, bmp or csv.
// Exit codes: 0 written, 1 not written, 2 bad arguments or input.

#include "canalysischartmanager.h"
#include "canalysischartview.h"
#include "cmodelanalyzing.h"

#include "analysis/canalysisdata.h"
#include "appfolders.h"
#include "cdurablefile.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "settings/csettingdata.h"
#include "useronly.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace {

// Returns true with `root` filled when the file parses to a JSON object. On failure `root` keeps
// its former content and `error` receives a text naming the file, which main() prints before it
// ends with code 2.
bool readJson(const QString& path, QJsonObject* root, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    QJsonParseError parseError {};
    // Broken JSON and valid JSON whose top level is an array both fail the isObject() test. For
    // the array the parser's own text in brackets reports no error, so the words before it carry
    // the reason.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        *error = QStringLiteral("%1: not a JSON object (%2)").arg(path, parseError.errorString());
        return false;
    }
    *root = document.object();
    return true;
}

// A missing key, null, a bool or a number written as a string such as "3.5" becomes kNoValue, so a
// gap in the input stays apart from a measured 0.
float number(const QJsonValue& value)
{
    return value.isDouble() ? float(value.toDouble()) : kalvora::kNoValue;
}

// Makes one list per column in input order. A column that is not an array gives an empty list
// instead of being dropped, so the columns after it keep their positions.
QList<kalvora::SMeasurementValueList> valueColumns(const QJsonArray& columns)
{
    QList<kalvora::SMeasurementValueList> lists;
    for (const QJsonValue& column : columns) {
        kalvora::SMeasurementValueList list;
        for (const QJsonValue& entry : column.toArray()) {
            // An entry that is not an object is read as an empty one and still yields a record:
            // empty name, kNoValue in the three numbers and both flags false.
            const QJsonObject object = entry.toObject();
            kalvora::SMeasurementValue record;
            record.name = object.value(QStringLiteral("name")).toString();
            record.value = number(object.value(QStringLiteral("value")));
            record.mean = number(object.value(QStringLiteral("mean")));
            record.sd = number(object.value(QStringLiteral("sd")));
            record.noNorm = object.value(QStringLiteral("noNorm")).toBool();
            record.insufficient = object.value(QStringLiteral("insufficient")).toBool();
            list.append(record);
        }
        lists.append(list);
    }
    return lists;
}

// The stream is a temporary destroyed at the end of the statement, and that flushes the line
// before the next one is produced.
void print(const QString& line)
{
    QTextStream(stdout) << line << '\n';
}

// Hands `code` straight back so that a caller can report and leave in one statement, as in return
// fail(text, 2). The text goes to stderr, apart from the result lines on stdout.
int fail(const QString& text, int code)
{
    QTextStream(stderr) << "kpchartrender: " << text << '\n';
    return code;
}

// Also called with an empty object when --patient is not given. The text fields are then empty and
// the date of birth is an invalid QDate, as it also is for a text that is not an ISO date like
// 1990-05-31.
kalvora::CPatientInfo patientInfo(const QJsonObject& json)
{
    kalvora::CPatientInfo info;
    info.setChartNo(json.value(QStringLiteral("chartNo")).toString());
    info.setFirstName(json.value(QStringLiteral("firstName")).toString());
    info.setLastName(json.value(QStringLiteral("lastName")).toString());
    info.setGender(json.value(QStringLiteral("gender")).toString());
    info.setDateOfBirth(QDate::fromString(json.value(QStringLiteral("dateOfBirth")).toString(), Qt::ISODate));
    return info;
}

// Writes the chart in the kind its file name asks for; `written` names the files it should have made.
bool exportChart(CAnalysisChartManager& manager, kalvora::CSettingData& settings, const QString& suffix,
                 const QFileInfo& out, const QString& imageName, QStringList* written)
{
    // main() passes the suffix in lower case and has refused kinds outside its list, so the last
    // branch receives png, jpg, jpeg and bmp. `written` is filled even when the export fails; the
    // caller judges by the returned flag together with the files on disk.
    bool ok = false;
    if (suffix == QLatin1String("csv")) {
        // No path is passed here. The save-file handler installed by main() answers with the --out
        // path, so it has to be in place before this call.
        ok = manager.exportToCSV();
        *written << out.absoluteFilePath();
    } else if (suffix == QLatin1String("pdf")) {
        // The default-file export writes into the remembered export folder.
        settings.getLocalSettingData()->getLocalSelectedPath()->setLastPDFExportPath(out.absolutePath());
        QString defaultFile;
        ok = manager.exportChartToDefaultFile(true, !imageName.isEmpty(), defaultFile, imageName);
        // The manager picks the file name and reports it in `defaultFile`; just the folder was
        // fixed above. If it reports report.pdf and --out is a.pdf, the file is moved to a.pdf.
        // Equal paths need no move, and a failed move makes the whole export fail.
        if (ok && defaultFile != out.absoluteFilePath()) {
            ok = kalvora::CDurableFile::move(defaultFile, out.absoluteFilePath());
        }
        *written << out.absoluteFilePath();
    } else {
        ok = manager.exportChartToFile(true, !imageName.isEmpty(), out.absoluteFilePath(), imageName);
        // Named as the manager names them: base_1, base_2 ... when there is more than one file.
        const int count = manager.pageCount() + (imageName.isEmpty() ? 0 : 1);
        // Two pages and an image make a count of 3, so chart.png is listed as chart_1.png,
        // chart_2.png and chart_3.png, while one page without an image is listed as chart.png.
        // main() looks for these names on disk, so a change in the manager's naming must be
        // repeated here or a good export is reported as not written.
        const QString stem = out.absolutePath() + QLatin1Char('/') + out.baseName();
        for (int i = 1; i <= count; ++i) {
            *written << (count == 1 ? stem : stem + QLatin1Char('_') + QString::number(i)) + QLatin1Char('.') +
                           out.suffix();
        }
    }
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    // Comes before the first file or folder is made, so that what it sets up holds for the private
    // folder, the copies and the output.
    kalvora::keepFilesToUser();
    // The chart view further down is a widget, and Qt needs a QApplication to exist before the
    // first widget is constructed.
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders an analysis chart into PDF, page images or CSV."));
    parser.addHelpOption();
    const QCommandLineOption templateOption(QStringLiteral("template"), QStringLiteral("Chart template file."),
                                            QStringLiteral("file"));
    const QCommandLineOption analysesOption(QStringLiteral("analyses"), QStringLiteral("Analyses reply (JSON)."),
                                            QStringLiteral("file"));
    const QCommandLineOption analysisOption(QStringLiteral("analysis"), QStringLiteral("Analysis name."),
                                            QStringLiteral("name"));
    const QCommandLineOption modalityOption(QStringLiteral("modality"), QStringLiteral("Modality of the analysis."),
                                            QStringLiteral("name"), QStringLiteral("Cephalo_Lateral"));
    const QCommandLineOption valuesOption(QStringLiteral("values"), QStringLiteral("Value columns (JSON)."),
                                          QStringLiteral("file"));
    const QCommandLineOption patientOption(QStringLiteral("patient"), QStringLiteral("Patient (JSON)."),
                                           QStringLiteral("file"));
    const QCommandLineOption imageOption(QStringLiteral("image"), QStringLiteral("Analysed image, printed with it."),
                                         QStringLiteral("file"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Output file (.pdf .png .jpg .bmp .csv)."),
                                       QStringLiteral("file"));
    parser.addOptions({templateOption, analysesOption, analysisOption, modalityOption, valuesOption, patientOption,
                       imageOption, outOption});
    // process() ends the program itself on --help or on an unknown option, so the code below runs
    // with arguments that could be parsed.
    parser.process(app);

    // --modality has a default, and --patient and --image may be left out. isSet() tells that an
    // option was given, not that its value is usable; a bad file name shows up when the file is
    // opened or copied.
    for (const QCommandLineOption* required : {&templateOption, &analysesOption, &analysisOption, &valuesOption,
                                               &outOption}) {
        if (!parser.isSet(*required))
            return fail(QStringLiteral("--%1 is required").arg(required->names().constFirst()), 2);
    }
    const QFileInfo out(parser.value(outOption));
    // Lower case is used for comparing kinds, so chart.PDF is accepted, while the output keeps the
    // spelling given in --out.
    const QString suffix = out.suffix().toLower();
    if (!QStringList {QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                      QStringLiteral("bmp"), QStringLiteral("csv")}
             .contains(suffix))
        return fail(QStringLiteral("unknown output kind: %1").arg(out.fileName()), 2);
    // Tested before any rendering, so a wrong folder counts as a bad argument (2) and not as a
    // failed write (1).
    if (!out.absoluteDir().exists())
        return fail(QStringLiteral("no folder %1").arg(out.absolutePath()), 2);

    QString error;
    QJsonObject analysesReply, values, patientJson;
    // The chain stops at the first file that fails, so `error` describes that one. Without
    // --patient the last part is skipped and `patientJson` stays empty.
    if (!readJson(parser.value(analysesOption), &analysesReply, &error) ||
        !readJson(parser.value(valuesOption), &values, &error) ||
        (parser.isSet(patientOption) && !readJson(parser.value(patientOption), &patientJson, &error)))
        return fail(error, 2);

    // A private application data folder: the template and the image are put
    // where the chart looks for them.
    QTemporaryDir appData;
    // The folder and its content are deleted when `appData` goes out of scope, so the copies made
    // below need no clean-up on the early returns.
    if (!appData.isValid())
        return fail(QStringLiteral("no temporary folder"), 1);
    // Both ways of asking for the data folder give the private one.
    qputenv("XDG_DATA_HOME", QFile::encodeName(appData.path()));
    kalvora::CCommonstore& store = kalvora::CCommonstore::getInstance();
    // The environment variable must be set before this line, because the location is looked up
    // here. The template and image folders are asked for after it, so that they lie in the private
    // folder too.
    store.setAppDataLocation(kalvora::getAppDataLocation());
    const QFileInfo templateFile(parser.value(templateOption));
    const QString templateName = templateFile.fileName();
    QDir().mkpath(CAnalysisChartManager::templateFolder());
    // The chart is later given the bare file name and finds the template in this folder. A missing
    // or unreadable source ends the run here, before a chart is attempted.
    if (!kalvora::CDurableFile::copy(templateFile.absoluteFilePath(),
                                     CAnalysisChartManager::templateFolder() + QLatin1Char('/') + templateName))
        return fail(QStringLiteral("cannot read template %1").arg(templateFile.filePath()), 2);
    // Stays empty without --image, and an empty name stands for "no image" from here on:
    // exportChart() then passes false for the image and adds no extra file to its count.
    QString imageName;
    if (parser.isSet(imageOption)) {
        const QFileInfo image(parser.value(imageOption));
        imageName = image.fileName();
        QDir().mkpath(kalvora::getImagesFolder());
        if (!kalvora::CDurableFile::copy(image.absoluteFilePath(), kalvora::getImagesFolder() + QLatin1Char('/') + imageName))
            return fail(QStringLiteral("cannot read image %1").arg(image.filePath()), 2);
    }

    // The store is handed plain pointers to this object and to the analyses and patient below, all
    // of them locals of main(). That is why they are taken out of the store again once the export
    // is done.
    kalvora::CSettingData settings(nullptr);
    settings.getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(false);
    store.setSettingData(&settings);
    kalvora::CAnalysisData analyses(nullptr);
    analyses.takeAnalysesReply(analysesReply);
    store.setAnalysisData(&analyses);
    kalvora::CPatientData patient(nullptr);
    patient.setPatientInfo(patientInfo(patientJson));
    store.setPatientData(&patient);

    // Every question the manager would ask is answered here; a warning is printed.
    int warnings = 0;
    // The handler answers with 0 at once, so no window waits for a user. It counts messages
    // whatever their level, and a single one is enough to make the run end with code 1, even if
    // the files exist.
    CChartManager::setMessageBoxHandler(
        [&warnings](const QString&, const QString& text, int, const kalvora::MessageButtons&, QWidget*) {
            ++warnings;
            QTextStream(stderr) << "kpchartrender: " << text << '\n';
            return 0;
        });
    // Captures `out` by reference, which is valid because `out` lives until main() ends and the
    // handler is replaced by an empty one after the export.
    CAnalysisChartManager::setSaveFileDialog(
        [&out](QWidget*, const QString&, const QString&, const QString&) { return out.absoluteFilePath(); });

    QStringList titles;
    for (const QJsonValue& title : values.value(QStringLiteral("titles")).toArray())
        titles << title.toString();
    const QList<kalvora::SMeasurementValueList> columns = valueColumns(values.value(QStringLiteral("columns")).toArray());
    kalvora::CModelAnalyzing model;
    const QJsonObject modelValues = values.value(QStringLiteral("model")).toObject();
    for (auto it = modelValues.constBegin(); it != modelValues.constEnd(); ++it)
        model.setValue(it.key(), float(it.value().toDouble()));

    // The view outlives the manager, which resets the view's cursor when it goes.
    auto owner = std::make_unique<CAnalysisChartManager>();
    CAnalysisChartManager& manager = *owner;
    CAnalysisChartView view(&manager);
    manager.setView(&view);
    const QString modality = parser.value(modalityOption);
    QElapsedTimer timer;
    timer.start();
    // A model chart takes its values from `model` and receives no image name; the other modalities
    // receive the image name and no model.
    if (modality == QLatin1String("ModelPhoto"))
        manager.makeModelAnalysisChart(2, templateName, modality, parser.value(analysisOption), columns, titles, &model);
    else
        manager.makeAnalysisChart(2, templateName, modality, parser.value(analysisOption), columns, titles, imageName);
    // restart() returns the time so far and sets the timer back to zero, so the later elapsed()
    // covers the export alone.
    const qint64 madeMs = timer.restart();
    // Making the chart returns no status here, so success is read from the manager: it must hold
    // chart information and at least one page.
    if (!manager.analysisChartInfo() || manager.pageCount() == 0)
        return fail(QStringLiteral("no chart was made from %1").arg(templateName), 1);

    QStringList written;
    bool ok = exportChart(manager, settings, suffix, out, imageName, &written);
    const qint64 writtenMs = timer.elapsed();
    // Read now because the manager is destroyed on the next line, while the page count is printed
    // at the end.
    const int pages = manager.pageCount();
    // The view needs the manager in its constructor and is therefore declared after it, which
    // means scope order would destroy the view first. Resetting by hand ends the manager while the
    // view still exists.
    owner.reset();
    CChartManager::setMessageBoxHandler({});
    CAnalysisChartManager::setSaveFileDialog({});
    store.setPatientData(nullptr);
    store.setAnalysisData(nullptr);
    store.setSettingData(nullptr);
    // A successful return from the export is not enough: each listed file must also exist. One
    // missing file turns the result to false, and it stays false for the rest of the loop.
    for (const QString& file : written)
        ok = ok && QFileInfo::exists(file);
    if (!ok || warnings > 0)
        return fail(QStringLiteral("the chart was not written"), 1);
    print(QStringLiteral("pages: %1").arg(pages));
    for (const QString& file : written)
        print(QStringLiteral("written: %1 (%2 bytes)").arg(file).arg(QFileInfo(file).size()));
    print(QStringLiteral("made in %1 ms, written in %2 ms").arg(madeMs).arg(writtenMs));
    return 0;
}
