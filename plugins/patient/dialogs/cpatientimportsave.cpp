#include "cpatientimportsave.h"

#include "cdurablefile.h"
#include "chttpclient.h"
#include "cwaits.h"
#include "data/recordset/srecordsetkey.h"
#include "logsink.h"
#include "transfer/cblockingcall.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "x9ds/simageinfo.h"
#include "zezedor/cgetpatientcharts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

namespace kalvora {

namespace {

constexpr int kImageFileType = 0;

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Patient", level, text); }

const char* const kStepNames[] = {"recordset", "upload",  "image",   "chartFile", "chart",       "photo",
                                  "patient",   "entries", "removed", "fields",    "chartRemoved", "added"};

static_assert(sizeof(kStepNames) / sizeof(kStepNames[0]) == CPatientImportSave::eAdded + 1, "a name for every step");

QString stepKey(CPatientImportSave::EStep step, const QString& name)
{
    return QLatin1String(kStepNames[step]) + QLatin1Char('/') + name;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first of `names` (none of `taken`) whose file on the server holds the
// bytes of `path`; empty when none does. 0, or the failed download's code.
int findByBytes(kprestclient::CHttpClient* client, int fileType, const QString& path, const QStringList& names,
                const QSet<QString>& taken, QString* found)
{
    found->clear();
    const QByteArray own = fileBytes(path);
    const QTemporaryDir into;
    if (own.isEmpty() || !into.isValid())
        return CFileTransferHelper::kFailed;
    for (const QString& name : names) {
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || taken.contains(name))
            continue;
        const int read = CFileTransferHelper::downloadPatientFileFromServer(client, fileType, name, into.path());
        if (read != 0)
            return read;
        const bool same = fileBytes(into.filePath(name)) == own;
        QFile::remove(into.filePath(name));
        if (same) {
            *found = name;
            return 0;
        }
    }
    return 0;
}

} // namespace

QString CPatientImportSave::keep(const QString& folder, const QString& index, const QString& chartNo,
                                 const QString& patientName, QString* attemptId, const QJsonObject& merge,
                                 const QJsonObject& add)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString kept = COutbox::folder() + QStringLiteral("/patientimport/") + id + QStringLiteral(".package");
    if (chartNo.isEmpty() || !QDir().mkpath(kept))
        return QString();
    // The package's files, made durable by the unzip, move in one rename
    // each; the folder is synced with the last.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList moved;
    QString error;
    bool ok = !files.isEmpty();
    for (int i = 0; ok && i < files.size(); ++i) {
        const auto sync = i + 1 == files.size() ? CDurableFile::ESync::eNow : CDurableFile::ESync::eByCaller;
        ok = CDurableFile::move(files.at(i).absoluteFilePath(), kept + QLatin1Char('/') + files.at(i).fileName(), &error,
                                sync);
        if (ok)
            moved << files.at(i).fileName();
    }
    COutbox::SItem item;
    item.kind = COutbox::ePatientImport;
    item.name = id;
    item.path = kept + QLatin1Char('/') + QFileInfo(index).fileName();
    item.chartNo = chartNo;
    item.created = QDateTime::currentDateTime();
    item.details = QJsonObject {{QStringLiteral("package"), kept}, {QStringLiteral("patient"), patientName},
                                {QStringLiteral("steps"), QJsonObject()}};
    if (!merge.isEmpty())
        item.details.insert(QStringLiteral("merge"), merge);
    if (!add.isEmpty())
        item.details.insert(QStringLiteral("add"), add);
    if (ok && COutbox::keepHeld(item)) {
        *attemptId = id;
        return kept + QLatin1Char('/');
    }
    COutbox::releaseHeld(COutbox::ePatientImport, id);
    log(Logsink::Warning, QStringLiteral("The import into patient %1 could not be kept: %2").arg(chartNo, error));
    for (const QString& name : qAsConst(moved))
        CDurableFile::move(kept + QLatin1Char('/') + name, QDir(folder).filePath(name), nullptr,
                           CDurableFile::ESync::eByCaller);
    QDir(kept).removeRecursively();
    return QString();
}

QJsonObject CPatientImportSave::patientAdd(const QJsonObject& record, const QString& addId)
{
    return QJsonObject {{QStringLiteral("record"), record}, {QStringLiteral("attemptId"), addId}};
}

void CPatientImportSave::notePatientAdd(const QString& attemptId, const QString& chartNo, const QString& patientName,
                                        const QJsonObject& add)
{
    COutbox::SItem item;
    if (attemptId.isEmpty() || chartNo.isEmpty() || !COutbox::find(COutbox::ePatientImport, attemptId, &item))
        return;
    item.chartNo = chartNo;
    item.details.insert(QStringLiteral("patient"), patientName);
    item.details.insert(QStringLiteral("add"), add);
    COutbox::put(item);
}

QJsonObject CPatientImportSave::patientAddOf(const QJsonObject& details)
{
    return details.value(QStringLiteral("add")).toObject();
}

QJsonObject CPatientImportSave::details(const QString& attemptId)
{
    COutbox::SItem item;
    return !attemptId.isEmpty() && COutbox::find(COutbox::ePatientImport, attemptId, &item) ? item.details : QJsonObject();
}

QString CPatientImportSave::recordsetName(const SRecordsetKey& key)
{
    return key.createdDate.toString(Qt::ISODate) + QLatin1Char('_') + QString::number(key.number);
}

QJsonObject CPatientImportSave::mergePlan(const QJsonObject& details)
{
    return details.value(QStringLiteral("merge")).toObject();
}

bool CPatientImportSave::isNoted(const QJsonObject& details, EStep step, const QString& name)
{
    return details.value(QStringLiteral("steps")).toObject().contains(stepKey(step, name));
}

QString CPatientImportSave::noted(const QJsonObject& details, EStep step, const QString& name)
{
    return details.value(QStringLiteral("steps")).toObject().value(stepKey(step, name)).toString();
}

bool CPatientImportSave::note(const QString& attemptId, EStep step, const QString& name, const QString& value)
{
    if (attemptId.isEmpty())
        return false;
    return COutbox::noteHeld(COutbox::ePatientImport, attemptId, [&](QJsonObject& details) {
        QJsonObject steps = details.value(QStringLiteral("steps")).toObject();
        steps.insert(stepKey(step, name), value);
        details.insert(QStringLiteral("steps"), steps);
    });
}

void CPatientImportSave::take(const QString& attemptId)
{
    COutbox::SItem item;
    if (attemptId.isEmpty() || !COutbox::find(COutbox::ePatientImport, attemptId, &item))
        return;
    const QString package = item.details.value(QStringLiteral("package")).toString();
    // Only a package folder of the kind's own.
    if (package.startsWith(COutbox::folder() + QStringLiteral("/patientimport/")) && package.endsWith(QLatin1String(".package")))
        QDir(package).removeRecursively();
    COutbox::takeHeld(COutbox::ePatientImport, attemptId);
}

void CPatientImportSave::release(const QString& attemptId)
{
    COutbox::releaseHeld(COutbox::ePatientImport, attemptId);
}

QString CPatientImportSave::describe(const COutbox::SItem& item)
{
    const QString patient = item.details.value(QStringLiteral("patient")).toString();
    if (!mergePlan(item.details).isEmpty())
        return patient.isEmpty() ? msg("Merge of a package into patient %1").arg(item.chartNo)
                                 : msg("Merge of a package into patient %1 (%2)").arg(item.chartNo, patient);
    return patient.isEmpty() ? msg("Import of patient %1").arg(item.chartNo)
                             : msg("Import of patient %1 (%2)").arg(item.chartNo, patient);
}

bool CPatientImportSave::listCharts(kprestclient::CHttpClient* client, const QString& chartNo,
                                    QVector<kpquellarclient::zezedor::SPatientChartInfo>* charts)
{
    auto* request = new kpquellarclient::zezedor::CGetPatientCharts(client); // the wait disposes of it
    request->chartNo = chartNo;
    bool read = false;
    CBlockingCall::wait(request, CWaits::list(), [] {}, [&](bool ok, int, int) {
        read = ok;
        if (ok)
            *charts = request->patientCharts;
    });
    return read;
}

int CPatientImportSave::findUploaded(kprestclient::CHttpClient* client, const QString& chartNo, const QString& path,
                                     const QSet<QString>& taken, QString* found)
{
    found->clear();
    QVector<kpquellarclient::x9ds::SImageInfo> images;
    const int listed = CFileTransferHelper::getPatientImageList(client, chartNo, &images);
    if (listed != 0)
        return listed;
    QStringList names;
    for (const kpquellarclient::x9ds::SImageInfo& image : images)
        names << image.strImgFileName;
    return findByBytes(client, kImageFileType, path, names, taken, found);
}

int CPatientImportSave::findUploadedChart(kprestclient::CHttpClient* client, int fileType, const QString& path,
                                          const QVector<kpquellarclient::zezedor::SPatientChartInfo>& listed,
                                          const QSet<QString>& taken, QString* found)
{
    found->clear();
    QStringList names;
    for (const kpquellarclient::zezedor::SPatientChartInfo& chart : listed)
        names << chart.chartFileName;
    const int read = findByBytes(client, fileType, path, names, taken, found);
    if (found->endsWith(QLatin1String(".xml")))
        found->chop(4);
    return read;
}

} // namespace kalvora
