// Moving patient charts between the server, the disk and documents.

#include "cpatientchartmaker.h"

#include "cchartmanager.h"
#include "chistoryinforeader.h"
#include "chistoryinfowriter.h"
#include "ctreatmentinforeader.h"
#include "ctreatmentinfowriter.h"

#include "chttpclient.h"
#include "creplybound.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "transfer/cfiletransferhelper.h"
#include "patient/cunsentcharts.h"
#include "transfer/coutbox.h"
#include "transfer/cservercopyguard.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryFile>

#include <memory>

namespace kalvora {

namespace {

const char* const kPatient = "Patient";
constexpr int kTreatmentFile = 7;
constexpr int kHistoryFile = 8;
constexpr int kThumbnailFile = 9;
constexpr int kHistoryTemplate = 18;
constexpr int kTreatmentTemplate = 19;

void warn(const QString& text)
{
    Logsink::GetInstance().Log(kPatient, Logsink::Warning, text);
}

QString appData()
{
    return CCommonstore::getInstance().getAppDataLocation();
}

QString chartNo()
{
    CPatientData* data = CCommonstore::getInstance().getPatientData();
    return data ? data->getPatientInfo().getChartNo() : QString();
}

} // namespace

bool CPatientChartMaker::isBareFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String("..")) && !name.contains(QLatin1Char(':'));
}

CPatientChartInfo* CPatientChartMaker::fetchChart(int chartType, const QString& fileName, QByteArray* chartFile)
{
    if (chartType != eTreatmentChart && chartType != eHistoryChart)
        return nullptr;
    if (!isBareFileName(fileName)) {
        warn(QStringLiteral("Download Patient chart file from server failed %1 : %2").arg(fileName).arg(-1));
        return nullptr;
    }
    const QString folder = appData() + QDir::separator() + QStringLiteral("Charts");
    const QString path = folder + QDir::separator() + fileName;
    const int type = chartType == eTreatmentChart ? kTreatmentFile : kHistoryFile;
    // A chart kept unsent is read as this computer holds it: no download
    // replaces it. So is an edit whose mark could not be kept, marked now.
    const bool unmarkedEdit = !CUnsentCharts::isKept(fileName) && CServerCopyGuard::isEdited(path);
    if (unmarkedEdit) {
        warn(QStringLiteral("Chart file %1 holds an edit without its mark: kept").arg(fileName));
        COutbox::markUnsentEdit(COutbox::eChart, path);
    }
    const int result = CUnsentCharts::isKept(fileName) || unmarkedEdit
        ? 0
        : CFileTransferHelper::downloadPatientFileFromServer(CCommonstore::getInstance().getHttpClient(), type,
                                                             fileName, folder);
    if (result != 0) {
        warn(QStringLiteral("Download Patient chart file from server failed %1 : %2").arg(fileName).arg(result));
        return nullptr;
    }
    if (!unmarkedEdit)
        CUnsentCharts::recordDownload(fileName, chartNo(), type);
    std::unique_ptr<CPatientChartInfo> info;
    std::unique_ptr<CPatientChartReader> reader;
    if (chartType == eHistoryChart) {
        auto* history = new CHistoryInfo;
        info.reset(history);
        reader.reset(new CHistoryInfoReader(history));
    } else {
        auto* treatment = new CTreatmentInfo;
        info.reset(treatment);
        reader.reset(new CTreatmentInfoReader(treatment));
    }
    QFile file(path);
    // A chart that cannot be opened is no chart: an empty one saved later would replace it.
    // A chart is kilobytes: a file larger than any download of one is not
    // read, and the reader refuses what is left empty.
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly) && file.size() <= kprestclient::CReplyBound::kDocumentBytes)
        bytes = file.readAll();
    QBuffer buffer(&bytes);
    if (file.error() != QFileDevice::NoError || !buffer.open(QIODevice::ReadOnly) || !reader->read(&buffer)) {
        warn(QStringLiteral("Chart file read failed %1").arg(QFileInfo(path).fileName()));
        return nullptr;
    }
    if (chartFile)
        *chartFile = bytes;
    return info.release();
}

namespace {

// The chart reader of the kind, reading into `info`.
std::unique_ptr<CPatientChartReader> chartReader(int chartType, CPatientChartInfo* info)
{
    if (chartType == eTreatmentChart) {
        if (auto* treatment = dynamic_cast<CTreatmentInfo*>(info))
            return std::make_unique<CTreatmentInfoReader>(treatment);
    } else if (chartType == eHistoryChart) {
        if (auto* history = dynamic_cast<CHistoryInfo*>(info))
            return std::make_unique<CHistoryInfoReader>(history);
    }
    return nullptr;
}

// Reads the chart or template file at `path` into `info`: a file larger than
// any chart download or one the reader refuses reads as nothing.
bool readChartFile(int chartType, const QString& path, CPatientChartInfo* info)
{
    const std::unique_ptr<CPatientChartReader> reader = chartReader(chartType, info);
    QFile file(path);
    if (!reader || !file.open(QIODevice::ReadOnly) || file.size() > kprestclient::CReplyBound::kDocumentBytes)
        return false;
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    return file.error() == QFileDevice::NoError && !bytes.isEmpty() && buffer.open(QIODevice::ReadOnly)
           && reader->read(&buffer);
}

// Whether the cached template reads as one of its kind.
bool templateReads(int chartType, const QString& path)
{
    std::unique_ptr<CPatientChartInfo> probe;
    if (chartType == eTreatmentChart)
        probe = std::make_unique<CTreatmentInfo>();
    else
        probe = std::make_unique<CHistoryInfo>();
    return QFile::exists(path) && readChartFile(chartType, path, probe.get());
}

} // namespace

QString CPatientChartMaker::fetchTemplate(int chartType)
{
    const bool treatment = chartType == eTreatmentChart;
    if (!treatment && chartType != eHistoryChart)
        return QString();
    const QString folder = appData() + (treatment ? QStringLiteral("/Layouts/TreatmentChart")
                                                  : QStringLiteral("/Layouts/HistoryChart"));
    const QString name = treatment ? QStringLiteral("TreatmentChart.tpl") : QStringLiteral("HistoryChart.tpl");
    const QString path = folder + QDir::separator() + name;
    // A cached template is used only when it reads: one left empty or cut by
    // a full disk is fetched again, never taken as present by its name.
    if (!templateReads(chartType, path)) {
        QDir().mkpath(folder);
        CFileTransferHelper::downloadSystemFileFromServer(CCommonstore::getInstance().getHttpClient(),
                                                          treatment ? kTreatmentTemplate : kHistoryTemplate, name,
                                                          folder);
    }
    return path;
}

bool CPatientChartMaker::readTemplate(int chartType, CPatientChartInfo* info)
{
    if (!chartReader(chartType, info))
        return false;
    const QString path = fetchTemplate(chartType);
    if (!readChartFile(chartType, path, info)) {
        warn(QStringLiteral("Patient chart - read template open failed(%1)").arg(path));
        return false;
    }
    return true;
}

bool CPatientChartMaker::writeChartFile(int chartType, CPatientChartInfo* info, QByteArray* chartFile)
{
    std::unique_ptr<CPatientChartWriter> writer;
    if (chartType == eHistoryChart) {
        if (auto* history = dynamic_cast<CHistoryInfo*>(info))
            writer.reset(new CHistoryInfoWriter(history));
    } else if (chartType == eTreatmentChart) {
        if (auto* treatment = dynamic_cast<CTreatmentInfo*>(info))
            writer.reset(new CTreatmentInfoWriter(treatment));
    }
    chartFile->clear();
    QBuffer buffer(chartFile);
    return writer && buffer.open(QIODevice::WriteOnly) && writer->write(&buffer);
}

bool CPatientChartMaker::storeChart(int chartType, CPatientChartInfo* info, QString& fileName)
{
    if (chartType != eHistoryChart && chartType != eTreatmentChart)
        return false;
    QByteArray chartFile;
    if (!writeChartFile(chartType, info, &chartFile)) {
        warn(QStringLiteral("Chart file write failed %1").arg(fileName));
        return false;
    }
    return storeChartFile(chartType, chartFile, fileName) == EStoreResult::eStored;
}

EStoreResult CPatientChartMaker::storeChartFile(int chartType, const QByteArray& chartFile, QString& fileName,
                                                const QByteArray& base, bool replace, const QString& attempt,
                                                bool* sentUnkept)
{
    if (sentUnkept)
        *sentUnkept = false;
    int type = 0;
    if (chartType == eHistoryChart)
        type = kHistoryFile;
    else if (chartType == eTreatmentChart)
        type = kTreatmentFile;
    else
        return EStoreResult::eFailed;
    if (!fileName.isEmpty() && !isBareFileName(fileName))
        return EStoreResult::eFailed;
    // A chart kept under a local name is new to the server, unless it went out meanwhile.
    fileName = CUnsentCharts::sentAs(fileName);
    const QString kept = fileName;
    const QString serverName = CUnsentCharts::isLocalName(fileName) ? QString() : fileName;
    // Another workstation's chart stored since this one was opened is replaced only when the user says so.
    if (!serverName.isEmpty() && !replace) {
        bool changed = false;
        if (CUnsentCharts::checkServerCopy(type, serverName, base, &changed) == 0 && changed) {
            warn(QStringLiteral("Chart %1 changed on another workstation since it was opened").arg(serverName));
            return EStoreResult::eChangedElsewhere;
        }
    }
    const QString folder = appData() + QStringLiteral("/Temp");
    QDir().mkpath(folder);
    QTemporaryFile xml(folder + QStringLiteral("/CTXXXXXXXX.xml"));
    if (!xml.open() || xml.write(chartFile) != chartFile.size() || !xml.flush()) {
        warn(QStringLiteral("Chart file write failed %1").arg(xml.fileName()));
        return EStoreResult::eFailed;
    }
    xml.close();
    QTemporaryFile thumbnail(folder + QStringLiteral("/CTHXXXXXXXX.jpg"));
    const QPixmap picture = m_pChartManager ? m_pChartManager->renderPage(0, QSize(160, 160), false) : QPixmap();
    if (!thumbnail.open() || picture.isNull() || !picture.save(&thumbnail, "JPG")) {
        warn(QStringLiteral("chart thumbnail write failed %1").arg(thumbnail.fileName()));
        return EStoreResult::eFailed;
    }
    thumbnail.close();

    // Kept on this computer, in the outbox, before it is sent: a send that
    // dies leaves it to the next start, and the outbox takes it only when
    // the server has it. A new chart keeps the outbox's record of its sends.
    const QString name = CUnsentCharts::keep(kept, chartNo(), type, xml.fileName(), thumbnail.fileName(),
                                             serverName.isEmpty() ? QByteArray() : base);
    if (name.isEmpty()) {
        // The outbox cannot take it: with the server answering it goes as it
        // is, kept nowhere on this computer; otherwise nothing was saved.
        if (!COutbox::instance().isServerReachable())
            return EStoreResult::eFailed;
        QString stored;
        const int result = CUnsentCharts::sendUnkept(serverName, attempt.isEmpty() ? kept : attempt, chartNo(), type,
                                                     xml.fileName(), thumbnail.fileName(), &stored);
        if (result != 0) {
            warn(QStringLiteral("Chart %1 not kept and not sent: %2").arg(kept, QString::number(result)));
            return EStoreResult::eFailed;
        }
        warn(QStringLiteral("Chart %1 stored on the server without a copy kept on this computer").arg(stored));
        if (sentUnkept)
            *sentUnkept = true;
        fileName = stored;
        return EStoreResult::eStored;
    }
    fileName = name;
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    if (!serverName.isEmpty()) {
        int result = CFileTransferHelper::overwritePatientFile(client, type, serverName, xml.fileName());
        if (result != 0) {
            warn(QStringLiteral("overwritePatientFileOnServer failed %1 : %2").arg(serverName).arg(result));
            return EStoreResult::eKeptUnsent;
        }
        // A change the server did not take is a failed save: the pages stay modified.
        result = CFileTransferHelper::updatePatientChart(client, chartNo(), serverName, QString());
        if (result != 0) {
            warn(QStringLiteral("updatePatientChart failed %1 : %2").arg(serverName).arg(result));
            return EStoreResult::eKeptUnsent;
        }
        const QString baseName = QFileInfo(serverName).completeBaseName();
        result = CFileTransferHelper::overwritePatientFile(client, kThumbnailFile, baseName + QStringLiteral(".jpg"),
                                                           thumbnail.fileName());
        if (result != 0) {
            warn(QStringLiteral("overwritePatientFileOnServer failed %1.jpg : %2").arg(baseName).arg(result));
            return EStoreResult::eKeptUnsent;
        }
        CUnsentCharts::forget(serverName);
        return EStoreResult::eStored;
    }
    // Sent as the outbox sends it: an earlier send whose answer was lost is found, not repeated.
    const int result = CUnsentCharts::send(name);
    if (result != 0) {
        warn(QStringLiteral("uploadChartFileToServer failed %1 : %2").arg(name, QString::number(result)));
        return EStoreResult::eKeptUnsent;
    }
    fileName = CUnsentCharts::sentAs(name);
    return EStoreResult::eStored;
}

} // namespace kalvora
