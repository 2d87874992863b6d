/*
 * Turns measurement results and a template into chart pages, then writes those pages to a file or
 * printer. A make call stores the results in members, loads the template into the chart info and
 * runs the chart maker, which reads the results back through the source interface. The output
 * methods work on the pages and members left by the last make call, so one of those has to come
 * first. They share the grid flag, the busy state of the parent widget, the remembered export
 * folder and the anonymize flag, which is set back from the privacy setting when an output ends.
 */
#include "canalysischartmanager.h"

#include "pdftextlayer.h"
#include "analysischartcsv.h"
#include "canalysischartinforeader.h"
#include "canalysischartmaker.h"
#include "canalysischartpage.h"
#include "cchartitemimagebox.h"
#include "cchartview.h"

#include "analysis/canalysisdata.h"
#include "appfolders.h"
#include "cautoblocker.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "logsink.h"
#include "settings/csettingdata.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "userfolders.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include "cdurablefile.h"
#include <QWidget>

namespace {

const char* const kAnalysis = "Analysis";
const char* const kPatient = "Patient";
constexpr float kMmPerInch = 25.4f;
// System files of this type are the analysis chart templates.
constexpr int kTemplateFileType = 20;

// A function-local static is built on first use, so a setter called during static initialisation
// still finds a constructed object. The stored function is shared by every manager in the process,
// and while it is empty the callers fall back to the Qt dialog. printDialog() works the same way.
CAnalysisChartManager::FSaveFileDialog& saveFileDialog()
{
    static CAnalysisChartManager::FSaveFileDialog dialog;
    return dialog;
}

CAnalysisChartManager::FPrintDialog& printDialog()
{
    static CAnalysisChartManager::FPrintDialog dialog;
    return dialog;
}

using kalvora::msg;

kalvora::CSettingData* settingData()
{
    return kalvora::CCommonstore::getInstance().getSettingData();
}

QString imagePath(const QString& imageFileName)
{
    return QStringLiteral("%1/%2").arg(kalvora::getImagesFolder(), imageFileName);
}

// Either test is enough: a page size whose id is not A4 still passes if its name is "A4" in any
// letter case.
bool isA4(const QPrinter* printer)
{
    return printer->pageLayout().pageSize().name().compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0
        || printer->pageLayout().pageSize().id() == QPageSize::A4;
}

} // namespace

void CAnalysisChartManager::setSaveFileDialog(FSaveFileDialog dialog)
{
    saveFileDialog() = std::move(dialog);
}

void CAnalysisChartManager::setPrintDialog(FPrintDialog dialog)
{
    printDialog() = std::move(dialog);
}

CAnalysisChartManager::CAnalysisChartManager(QObject* parent)
    : CChartManager(parent)
{
}

// The base class holds a plain pointer to the chart info, which m_analysisChartInfo owns. That
// member is destroyed after this body but before the base destructor runs, so the pointer is
// cleared here to keep the base from seeing a dead object.
CAnalysisChartManager::~CAnalysisChartManager()
{
    setChartInfo(nullptr);
}

QString CAnalysisChartManager::templateFolder()
{
    return kalvora::CCommonstore::getInstance().getAppDataLocation() + QStringLiteral("/Layouts/AnalysisChart");
}

// Accepts a bare file name that lands directly in the template folder. The name becomes part of a
// local path and of a server request, so loadChart() calls this before using it for either.
bool CAnalysisChartManager::isSafeTemplateName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Both slash styles are refused on every platform, so "sub/a.xml" and "sub\a.xml" fail alike.
    // The colon rules out drive prefixes such as "C:a.xml", which contain no separator.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return false;
    if (QDir::isAbsolutePath(name))
        return false;
    // Last check on the resolved path: the directory that would hold the file must equal the
    // template folder itself, so a file in a subfolder or a parent folder does not pass.
    return QFileInfo(QDir(templateFolder()).filePath(name)).absoluteDir() == QDir(templateFolder());
}

void CAnalysisChartManager::makeAnalysisChart(int nType, const QString& templateName, const QString& modality,
                                              const QString& analysisName,
                                              const QList<kalvora::SMeasurementValueList>& values,
                                              const QStringList& titles, const QString& recordsetImageFileName)
{
    // The old pages go first, while the chart info they were built from still exists; loadChart()
    // replaces that info further down.
    deletePages();
    m_chartType = nType;
    m_templateName = templateName;
    m_modality = modality;
    m_analysisName = analysisName;
    m_valueLists = values;
    m_resultTitles = titles;
    m_recordsetImageFileName = recordsetImageFileName;
    // The two make methods exclude each other's source: this one clears the model analysis, the
    // other clears the recordset image name. Without that, the chart maker could pick up a
    // leftover from the previous chart.
    m_modelAnalysis = nullptr;
    // Has to follow the assignments above, because loadChart() takes the template name from
    // m_templateName and not from a parameter.
    loadChart(nType);
    runChartMaker();
}

void CAnalysisChartManager::makeModelAnalysisChart(int nType, const QString& templateName, const QString& modality,
                                                   const QString& analysisName,
                                                   const QList<kalvora::SMeasurementValueList>& values,
                                                   const QStringList& titles, kalvora::CModelAnalyzing* modelAnalysis)
{
    deletePages();
    m_chartType = nType;
    m_templateName = templateName;
    m_modality = modality;
    m_analysisName = analysisName;
    m_valueLists = values;
    m_resultTitles = titles;
    m_recordsetImageFileName.clear();
    // Kept as a plain pointer that this class does not delete. The caller keeps ownership, and the
    // object has to outlive its use through modelAnalysis().
    m_modelAnalysis = modelAnalysis;
    loadChart(nType);
    runChartMaker();
}

// Fills the chart from m_analysisChartInfo. The manager passes itself to the maker twice, once as
// chart manager and once as the source of the values. The inner block ends the maker's life before
// the first page is selected and fitted.
void CAnalysisChartManager::runChartMaker()
{
    {
        kalvora::CAnalysisChartMaker maker(this, this);
        maker.makeChart(m_analysisChartInfo.get());
    }
    setCurrentPage(0);
    fitPage();
}

void CAnalysisChartManager::loadChart(int nType)
{
    const QString folder = templateFolder();
    // An unsupported type leaves before anything is replaced, so the chart info from an earlier
    // load stays as it was.
    if (nType != kalvora::eAnalysisChart) {
        Logsink::GetInstance().Log(kAnalysis, Logsink::Warning, QStringLiteral("Unsupported chart type(%1)").arg(nType));
        return;
    }
    // Detach before reset(): resetting destroys the old info while the base class would still
    // point to it. The new object is attached right afterwards, before the reader fills it.
    setChartInfo(nullptr);
    m_analysisChartInfo.reset(new kalvora::CAnalysisChartInfo);
    setChartInfo(m_analysisChartInfo.get());
    kalvora::CAnalysisChartReader reader(m_analysisChartInfo.get());

    Inputguard::CAutoBlocker blocker;
    // The blocker spans the download, the parsing and the label translation. The code runs
    // straight through to end(); a return added in between would skip that call.
    blocker.begin(60000, QString());
    if (!isSafeTemplateName(m_templateName)) {
        Logsink::GetInstance().Log(kAnalysis, Logsink::Warning,
                                   QStringLiteral("Analysis Chart template name refused(%1)").arg(m_templateName));
    } else {
        const QString path = folder + QLatin1Char('/') + m_templateName;
        // A usable cached copy avoids the server request. Otherwise the folder is created first,
        // since on a fresh installation it may not exist when the download wants to write into it.
        if (!kalvora::CFileTransferHelper::isCacheUsable(path)) {
            QDir().mkpath(folder);
            kalvora::CFileTransferHelper::downloadSystemFileFromServer(
                kalvora::CCommonstore::getInstance().getHttpClient(), kTemplateFileType, m_templateName, folder);
        }
        QFile file(path);
        // The result of the download is not looked at; whether the file opens decides. If it does
        // not open or cannot be parsed, loading still goes on to buildChart() with whatever the
        // info holds by then, and the caller gets no return value telling so.
        if (file.open(QIODevice::ReadOnly)) {
            if (!reader.read(&file))
                Logsink::GetInstance().Log(kAnalysis, Logsink::Warning,
                                           QStringLiteral("Analysis Chart template load failed(%1)").arg(m_templateName));
            file.close();
        }
    }
    buildChart(kalvora::eAnalysisChart);
    blocker.end();
}

// Translates the header and footer labels in place, so it is meant to run once per loaded info; a
// second run would feed already translated text to translateText(). loadChart() ensures this by
// creating a new info each time. The type argument is not used.
void CAnalysisChartManager::buildChart(int)
{
    if (!m_analysisChartInfo)
        return;
    for (QVector<kalvora::SChartItemRecord>* labels :
         {&m_analysisChartInfo->getHeader()->labels, &m_analysisChartInfo->getFooter()->labels}) {
        for (kalvora::SChartItemRecord& label : *labels) {
            // Labels with another item type keep their content untouched. The type is stored as a
            // float, and zero is represented exactly, so the direct comparison holds.
            if (label.itemType == 0.0f)
                label.content = translateText(label.content);
        }
    }
}

CChartPage* CAnalysisChartManager::createPage()
{
    auto* page = new CAnalysisChartPage(this, m_view); // the view owns it; the list refers to it
    appendPage(page);
    return page;
}

// Looks up one measurement in up to three value lists and appends exactly three entries to out,
// one slot per list, whether or not anything is found. Callers can therefore rely on position:
// with two lists and a match only in the second, out gains empty, value, empty and the result is
// true. Lists after the third are ignored.
bool CAnalysisChartManager::getMeasurementValues(const QString& name, QList<kalvora::SMeasurementValue>& out) const
{
    // out may already hold entries from earlier calls, so the slots are addressed relative to its
    // old size. With 6 entries present, the new ones are 6, 7 and 8.
    const int first = out.size();
    for (int i = 0; i < 3; ++i) {
        kalvora::SMeasurementValue empty;
        // Marks the placeholder as having no norm, so that a slot without a match is not taken for
        // a value with a norm to compare against.
        empty.noNorm = true;
        out.append(empty);
    }
    bool found = false;
    for (int i = 0; i < m_valueLists.size() && i < 3; ++i) {
        for (const kalvora::SMeasurementValue& value : m_valueLists.at(i)) {
            if (value.name == name) {
                out[first + i] = value;
                found = true;
                // The first entry with the name wins; a later duplicate in the same list is
                // ignored.
                break;
            }
        }
    }
    return found;
}

// The C locale keeps the digits plain ASCII whatever language the user runs, so the name is valid
// in any file system and sorts by time.
QString CAnalysisChartManager::proposedFile(const QString& suffix) const
{
    return QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd_HHmmss")) + suffix;
}

// Stores the folder, not the file. PDF, image and CSV exports share this one setting, so each of
// them starts where the last one was saved.
void CAnalysisChartManager::rememberExportFolder(const QString& filePath)
{
    if (kalvora::CSettingData* settings = settingData())
        settings->getLocalSettingData()->getLocalSelectedPath()->setLastPDFExportPath(
            QFileInfo(filePath).absolutePath());
}

void CAnalysisChartManager::showFailure(const QString& text)
{
    messageBox(msg("WARNING"), text, 2, {{msg("OK"), QDialogButtonBox::AcceptRole}}, m_view);
}

// Disables the parent widget so the user cannot start another action during an output. Does
// nothing when the parent is not a widget. The state is not counted: one endBusy() enables the
// widget again however often this was called.
void CAnalysisChartManager::beginBusy()
{
    if (auto* widget = qobject_cast<QWidget*>(parent())) {
        widget->setCursor(Qt::WaitCursor);
        widget->setEnabled(false);
    }
}

void CAnalysisChartManager::endBusy()
{
    if (auto* widget = qobject_cast<QWidget*>(parent())) {
        widget->setEnabled(true);
        widget->unsetCursor();
    }
}

// Sets the flag back to what the privacy setting says, or to false when there are no settings. A
// different choice made for one output thus does not carry over to the next. It must run after the
// output has used the flag. Pass true when chart labels may show the old state and need a refresh.
void CAnalysisChartManager::resetAnonymize(bool refreshLabels)
{
    kalvora::CSettingData* settings = settingData();
    m_anonymize = settings && settings->getSharingSettingData()->getPrivacyPolicy()->isUsePrivacyPolicySetting();
    if (refreshLabels)
        updateLabels();
}

bool CAnalysisChartManager::exportChart(bool withChart, bool withImage, const QString& imageFileName)
{
    Logsink::GetInstance().Log(kPatient, Logsink::Debug,
                               QStringLiteral("export chart to pdf  - use anonymization:(%1)").arg(m_anonymize ? 1 : 0));
    QString folder;
    if (kalvora::CSettingData* settings = settingData())
        folder = settings->getLocalSettingData()->getLocalSelectedPath()->getLastPDFExportPath();
    folder = kalvora::getFileDialogStartFolder(folder);
    const QString proposal = folder + QDir::separator() + proposedFile(QStringLiteral(".pdf"));
    const QString caption = msg("Export");
    const QString filter = QStringLiteral("PDF (*.pdf);;JPEG (*.jpg);;PNG (*.png);;BMP (*.bmp);;");
    // The suffix of the returned name, not the chosen filter, later decides the format in
    // outputToFile().
    const QString chosen = saveFileDialog() ? saveFileDialog()(m_view, caption, proposal, filter)
                                            : QFileDialog::getSaveFileName(m_view, caption, proposal, filter);
    if (chosen.isEmpty())
        return false;
    rememberExportFolder(chosen);
    return outputToFile(withChart, withImage, chosen, imageFileName);
}

// filePath is an output parameter: it is filled with the generated name before writing starts, so
// it is also set when the method returns false.
bool CAnalysisChartManager::exportChartToDefaultFile(bool withChart, bool withImage, QString& filePath,
                                                     const QString& imageFileName)
{
    Logsink::GetInstance().Log(kPatient, Logsink::Debug,
                               QStringLiteral("export chart to pdf  - use anonymization:(%1)").arg(m_anonymize ? 1 : 0));
    QString folder;
    if (kalvora::CSettingData* settings = settingData())
        folder = settings->getLocalSettingData()->getLocalSelectedPath()->getLastPDFExportPath();
    // Without a remembered folder the file goes to our own temporary folder,
    // which is always writable and not remembered as the user's choice.
    const bool remembered = !folder.isEmpty();
    if (!remembered) {
        folder = kalvora::CCommonstore::getInstance().getAppDataLocation() + QStringLiteral("/temp");
        QDir().mkpath(folder);
    }
    filePath = folder + QDir::separator() + proposedFile(QStringLiteral(".pdf"));
    if (remembered)
        rememberExportFolder(filePath);
    return outputToFile(withChart, withImage, filePath, imageFileName);
}

bool CAnalysisChartManager::exportChartToFile(bool withChart, bool withImage, const QString& filePath,
                                              const QString& imageFileName)
{
    return outputToFile(withChart, withImage, filePath, imageFileName);
}

// Common end of the three export methods. The suffix picks the writer: "pdf" in any letter case
// goes to outputPdf(), everything else is treated as an image format. withImage is merely stored
// as the user's preference; the image itself is written whenever imageFileName is not empty.
bool CAnalysisChartManager::outputToFile(bool withChart, bool withImage, const QString& filePath,
                                         const QString& imageFileName)
{
    emit signalExportingToPDF(true);
    beginBusy();
    QString failure;
    const bool pdf = QFileInfo(filePath).suffix().compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0;
    const bool ok = pdf ? outputPdf(withChart, filePath, imageFileName, &failure)
                        : outputImages(withChart, filePath, imageFileName, &failure);
    // The parent is enabled again before a failure message can appear, so the user does not return
    // from the message to a blocked window.
    endBusy();
    if (kalvora::CSettingData* settings = settingData()) {
        settings->getLocalSettingData()->setPrintAnalysisWithChart(withChart);
        settings->getLocalSettingData()->setPrintAnalysisWithImage(withImage);
    }
    resetAnonymize(true);
    if (!ok)
        showFailure(msg("The chart could not be exported.") + QLatin1Char('\n') + failure);
    return ok;
}

// Writes one file per chart page and, if named, one for the analysed image. On failure, failure
// holds the path of the last file that went wrong, while files committed earlier stay on disk.
bool CAnalysisChartManager::outputImages(bool withChart, const QString& filePath, const QString& imageFileName,
                                         QString* failure)
{
    const QSizeF mm = currentPaperSizeMm();
    // Page size in pixels at 300 dpi, cut down to whole pixels. A page 210 mm by 297 mm gives 210
    // * 300 / 25.4 = 2480 and 297 * 300 / 25.4 = 3507.
    const QSize size(int(mm.width() * 300 / kMmPerInch), int(mm.height() * 300 / kMmPerInch));
    const QFileInfo info(filePath);
    const QString folder = info.absolutePath();
    const QString base = info.baseName();
    const QString suffix = info.suffix();
    const int n = withChart ? pageCount() : 0;
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        QString name = base;
        // A number is added as soon as more than one file is expected. Three pages and an image
        // for "x.png" give x_1, x_2, x_3 and x_4, the last being the image; a single page without
        // an image stays x.png.
        if (n > 1 || !imageFileName.isEmpty())
            name += QLatin1Char('_') + QString::number(i + 1);
        const QString path = folder + QLatin1Char('/') + name + QLatin1Char('.') + suffix;
        kalvora::CDurableFile file(path);
        // A file that cannot be opened is skipped and the next page is still tried, whereas a page
        // that fails to render ends the loop. In both cases the image step below still runs, and
        // ok stays false.
        if (!file.open(QIODevice::WriteOnly)) {
            *failure = path;
            ok = false;
            continue;
        }
        if (!renderPageToDevice(&file, i, size, suffix, true)) {
            // Drops the partly written page, so that no broken picture ends up under the final
            // name.
            file.cancelWriting();
            Logsink::GetInstance().Log(kAnalysis, Logsink::Warning, QStringLiteral("page capture failed :%1").arg(i));
            *failure = path;
            ok = false;
            break;
        }
        if (!file.commit()) {
            *failure = path;
            ok = false;
        }
    }
    if (!imageFileName.isEmpty()) {
        const QString source = imagePath(imageFileName);
        const QImage image = kalvora::loadImageFile(source);
        if (image.isNull()) {
            Logsink::GetInstance().Log(kAnalysis, Logsink::Warning, QStringLiteral("Image decode failed:%1").arg(source));
            *failure = source;
            return false;
        }
        const QString name = withChart ? base + QLatin1Char('_') + QString::number(n + 1) : base;
        const QString path = folder + QLatin1Char('/') + name + QLatin1Char('.') + suffix;
        kalvora::CDurableFile file(path);
        // The order matters: commit() is reached only after save() has succeeded. The suffix
        // doubles as the Qt format name, so an unknown suffix makes save() fail.
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, suffix.toUtf8().constData()) || !file.commit()) {
            *failure = path;
            ok = false;
        }
    }
    return ok;
}

bool CAnalysisChartManager::outputPdf(bool withChart, const QString& filePath, const QString& imageFileName,
                                      QString* failure)
{
    *failure = filePath;
    // The printer writes by name only: a temporary name, kept whole or not at all.
    return kalvora::CDurableFile::writeByName(filePath, [&](const QString& temporary) {
        // The printer is declared before the painter, so the painter is destroyed first if the
        // lambda leaves early.
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(1200);
        printer.setPageOrder(QPrinter::FirstPageFirst);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(currentPaperSizeMm(), QPageSize::Millimeter));
        // Without a chart info, or with any other orientation text, the page is portrait.
        const bool landscape = m_chartInfo
                               && m_chartInfo->getPaperSetting().orientation.compare(QLatin1String("Landscape"),
                                                                                     Qt::CaseInsensitive) == 0;
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setOutputFileName(temporary);
        // The document name is set explicitly, because the output file name is the temporary one
        // and should not show up as the title.
        printer.setDocName(filePath);

        QPainter painter;
        if (!painter.begin(&printer))
            return false;
        bool ok = true;
        if (withChart) {
            // The grid is an aid on screen and stays out of the output. The previous state is put
            // back even if print() fails.
            const bool grid = isGridVisible();
            setGridVisible(false);
            ok = print(&printer, &painter);
            setGridVisible(grid);
        }
        if (ok && !imageFileName.isEmpty()) {
            // The printer starts with a first page already open. A new page is needed only after
            // chart pages; without them the image goes on page one and no blank page precedes it.
            if (withChart)
                ok = printer.newPage();
            if (ok && !drawAnalysisImage(&painter, imageFileName, SImagePrintSize()))
                ok = false;
        }
        // end() stands on the left so that it runs even after a failure. The PDF is complete only
        // once the painter has ended, which is why the size check and the text layer step come
        // after it.
        ok = painter.end() && ok;
        return ok && QFileInfo(temporary).size() > 0 && kalvora::mendPdfTextLayer(temporary);
    });
}

// Draws the image at its physical size or fitted to the page. An empty name or a missing painter
// counts as nothing to do and returns true. The painter's viewport and window are changed and not
// restored, so further drawing has to set its own.
bool CAnalysisChartManager::drawAnalysisImage(QPainter* painter, const QString& imageFileName,
                                              const SImagePrintSize& size)
{
    if (imageFileName.isEmpty() || !painter)
        return true;
    const QString path = imagePath(imageFileName);
    const QImage image = kalvora::loadImageFile(path);
    if (image.isNull()) {
        Logsink::GetInstance().Log(kAnalysis, Logsink::Warning, QStringLiteral("Image decode failed:%1").arg(path));
        return false;
    }
    const QRect viewport = painter->viewport();
    if (size.realSize) {
        // Physical size needs a device resolution, so it works only on a printer, and only with A4
        // paper.
        auto* printer = dynamic_cast<QPrinter*>(painter->device());
        if (!printer || !isA4(printer))
            return false;
        const int resolution = printer->resolution();
        // Millimetres become device dots: 127 mm at 1200 dpi is 127 / 25.4 * 1200 = 6000. The
        // aspect ratio is kept, so if the given width and height do not match the image, one side
        // comes out shorter than asked.
        const QImage scaled = image.scaled(int(size.widthMm / 25.4 * resolution), int(size.heightMm / 25.4 * resolution),
                                           Qt::KeepAspectRatio, Qt::FastTransformation);
        const int x0 = scaled.width() > viewport.width() ? scaled.width() - viewport.width() : 0;
        const int y0 = scaled.height() > viewport.height() ? (scaled.height() - viewport.height()) / 2 : 0;
        const QImage copy = scaled.copy(x0, y0, qMin(viewport.width(), scaled.width()),
                                        qMin(viewport.height(), scaled.height()));
        // An image smaller than the page is centred: with a viewport 9000 wide and an image 6000
        // wide, x is 1500.
        const int x = scaled.width() > viewport.width() ? 0 : (viewport.width() - scaled.width()) / 2;
        const int y = scaled.height() > viewport.height() ? 0 : (viewport.height() - scaled.height()) / 2;
        // Viewport and window get the same size, so one image pixel maps to one device dot. Any
        // difference between them would scale the picture and spoil the physical size.
        painter->setViewport(x, y, copy.width(), copy.height());
        painter->setWindow(copy.rect());
        painter->drawImage(0, 0, copy);
        return true;
    }
    // The margin is a twentieth of the width on all four sides. For a viewport of 10000 by 14000
    // it is 500, leaving 9000 by 13000; an image of 2000 by 1000 is then fitted to 9000 by 4500
    // and placed at x 500, y 4750.
    const int m = viewport.width() / 20;
    const QRect rect = viewport.adjusted(m, m, -m, -m);
    const QSize fitted = image.size().scaled(rect.size(), Qt::KeepAspectRatio);
    painter->setViewport(rect.x() + (rect.width() - fitted.width()) / 2, rect.y() + (rect.height() - fitted.height()) / 2,
                         fitted.width(), fitted.height());
    // The window takes the image's own pixel size, so the painter does the scaling and the image
    // data is handed over in full resolution.
    painter->setWindow(image.rect());
    painter->drawImage(0, 0, image);
    return true;
}

bool CAnalysisChartManager::printChart(bool withChart, bool withImage, const SImagePrintSize& size,
                                       const QString& imageFileName)
{
    Logsink::GetInstance().Log(kPatient, Logsink::Debug,
                               QStringLiteral("print chart  - use anonymization:(%1)").arg(m_anonymize ? 1 : 0));
    // Paper, orientation and margins are set before the dialog opens, so they are its starting
    // values. The user may change them there, which is why the A4 check further down asks the
    // printer again.
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(1200);
    printer.setPageOrder(QPrinter::FirstPageFirst);
    printer.setPageSize(QPageSize(currentPaperSizeMm(), QPageSize::Millimeter));
    const bool landscape =
        m_chartInfo && m_chartInfo->getPaperSetting().orientation.compare(QLatin1String("Landscape"), Qt::CaseInsensitive) == 0;
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);

    bool accepted = false;
    if (printDialog()) {
        accepted = printDialog()(&printer, m_view);
    } else {
        QPrintDialog dialog(&printer, m_view);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, false);
        dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // Cancelling leaves the stored print choices alone and shows no failure message; just the
    // anonymize flag is set back.
    if (!accepted) {
        resetAnonymize(true);
        return false;
    }

    beginBusy();
    bool ok = true;
    QPainter painter;
    if (!painter.begin(&printer)) {
        ok = false;
    } else {
        if (withChart) {
            const bool grid = isGridVisible();
            setGridVisible(false);
            ok = print(&printer, &painter);
            setGridVisible(grid);
        }
        if (ok && !imageFileName.isEmpty()) {
            if (size.realSize && !isA4(&printer)) {
                // The pages are out; the image cannot be printed at its real size.
                messageBox(msg("WARNING"), msg("Please use A4 paper to print the real size image"), 2,
                           {{msg("OK"), QDialogButtonBox::AcceptRole}}, nullptr);
            } else {
                if (withChart)
                    ok = printer.newPage();
                ok = ok && drawAnalysisImage(&painter, imageFileName, size);
            }
        }
    }
    if (kalvora::CSettingData* settings = settingData()) {
        settings->getLocalSettingData()->setPrintAnalysisWithChart(withChart);
        settings->getLocalSettingData()->setPrintAnalysisWithImage(withImage);
    }
    endBusy();
    // The painter is inactive when begin() failed, and ending it then would only produce a Qt
    // warning. It must be ended before the text layer step, which needs the finished output.
    if (painter.isActive())
        ok = painter.end() && ok;
    ok = ok && kalvora::mendPdfTextLayer(printer);
    resetAnonymize(true);
    if (!ok)
        showFailure(msg("The chart could not be printed."));
    return ok;
}

bool CAnalysisChartManager::exportToCSV()
{
    Logsink::GetInstance().Log(kPatient, Logsink::Debug, QStringLiteral("export chart to csv"));
    QString folder;
    if (kalvora::CSettingData* settings = settingData())
        folder = settings->getLocalSettingData()->getLocalSelectedPath()->getLastPDFExportPath();
    folder = kalvora::getFileDialogStartFolder(folder);
    const QString proposal = folder + QDir::separator() + proposedFile(QStringLiteral(".csv"));
    const QString caption = msg("Export");
    const QString filter = QStringLiteral("CSV (*.csv);;");
    const QString chosen = saveFileDialog() ? saveFileDialog()(m_view, caption, proposal, filter)
                                            : QFileDialog::getSaveFileName(m_view, caption, proposal, filter);
    if (chosen.isEmpty()) {
        resetAnonymize(false);
        return false;
    }
    rememberExportFolder(chosen);
    beginBusy();
    kalvora::CAnalysis* analysis = nullptr;
    // Without analysis data the pointer stays null and is passed on like that; the values are
    // still written.
    if (kalvora::CAnalysisData* data = kalvora::CCommonstore::getInstance().getAnalysisData())
        analysis = data->getAnalysisByModalityAndName(m_modality, m_analysisName);
    // Uses the anonymize flag, so the reset has to wait until after this call. The reset passes
    // false there, because writing a CSV does not touch the chart labels.
    const bool ok = kalvora::writeAnalysisChartCSV(chosen, m_dentalAgeText, m_valueLists, m_resultTitles, analysis,
                                                   m_anonymize);
    endBusy();
    resetAnonymize(false);
    if (!ok)
        showFailure(msg("The values could not be exported.") + QLatin1Char('\n') + chosen);
    return ok;
}

// Swaps the picture of the analysed image in the finished chart without rebuilding it. Does
// nothing when no chart is loaded or the template has no canvas named RecordsetImage; the canvas
// record itself is needed only for that test.
void CAnalysisChartManager::updateChartImage(const QString& newFileName)
{
    if (newFileName.isEmpty() || !m_analysisChartInfo || m_pages.isEmpty())
        return;
    kalvora::SChartCanvasRecord canvas;
    if (!m_analysisChartInfo->getPageContent()->findCanvas(QStringLiteral("RecordsetImage"), canvas))
        return;
    // The picture may have a page of its own after the tables.
    for (CChartPage* page : qAsConst(m_pages)) {
        if (!page)
            continue;
        for (QGraphicsItem* item : page->items()) {
            CChartItem* chartItem = chartItemFromGraphicsItem(item);
            if (!chartItem || chartItem->getType() != CChartItem::eTypeImageBox)
                continue;
            auto* box = dynamic_cast<CChartItemImageBox*>(chartItem);
            if (!box)
                continue;
            Logsink::GetInstance().Log(kAnalysis, Logsink::Info, QStringLiteral("Update chart image (%1)").arg(newFileName));
            const QString current = box->getImagePath();
            // The box is recognised by its current file name, in any letter case: "chart_7.BMP"
            // matches, "logo.bmp" does not, and neither does a name with a folder in front. Other
            // pictures on the page are left alone, and the search stops at the first match. A new
            // name that does not follow this pattern would keep a later call from finding the box
            // again.
            if (!current.isEmpty() && current.startsWith(QLatin1String("CHART_"), Qt::CaseInsensitive)
                && current.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
                box->setImagePath(newFileName);
                return;
            }
        }
    }
}

// Empty on purpose of the override: double clicks on items have no effect in this chart, and
// neither do context menu requests below.
void CAnalysisChartManager::slotItemDoubleClicked(CChartItem*)
{
}

void CAnalysisChartManager::slotItemContextMenu(CChartItem*, QPoint)
{
}
