#include "cunsentcharts.h"

#include "cdurablefile.h"
#include "appfolders.h"
#include "transfer/cblockingcall.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/cservercopyguard.h"
#include "chttpclient.h"
#include "creplyshare.h"
#include "cwaits.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "requestdispatch.h"
#include "translation.h"
#include "zezedor/cgetpatientcharts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace kalvora {

namespace {

constexpr int kThumbnailFile = 9;
const QString kLocalPrefix = QStringLiteral("UNSENT_");

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Patient", level, text); }

bool isBareName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QLatin1String("..")) && !name.contains(QLatin1Char(':'));
}

// Copies through a temporary name made durable, so a failed copy (a full
// disk too) leaves no part of a file and says so.
bool copyInto(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        log(Logsink::Warning, QStringLiteral("Cannot keep %1 as %2").arg(from, to));
        return false;
    }
    const QByteArray bytes = source.readAll();
    QString error = source.errorString();
    if (source.error() != QFileDevice::NoError || !CDurableGroup::writeFile(nullptr, to, bytes, &error)) {
        log(Logsink::Warning, QStringLiteral("Cannot keep %1 as %2: %3").arg(from, to, error));
        return false;
    }
    return true;
}

// Beside the kept chart file, what its mark says of it: a mark that cannot
// be read is made again from it.
QString recordPath(const QString& chartPath) { return chartPath + QStringLiteral(".kept"); }

bool writeRecord(const COutbox::SItem& item)
{
    QJsonObject record;
    record.insert(QStringLiteral("chartNo"), item.chartNo);
    record.insert(QStringLiteral("fileType"), item.fileType);
    return CDurableGroup::writeFile(nullptr, recordPath(item.path), QJsonDocument(record).toJson(QJsonDocument::Compact));
}

// A chart sent without being kept: its copy waits beside a mark of the
// outbox's earlier form ("<chart>.unsent"), taken in at the next start.
QString leftoverPath(const QString& chartPath) { return chartPath + QStringLiteral(".unsent"); }

bool writeLeftover(const COutbox::SItem& item, const QByteArray& sent = QByteArray())
{
    QJsonObject mark;
    mark.insert(QStringLiteral("chartNo"), item.chartNo);
    mark.insert(QStringLiteral("fileType"), item.fileType);
    mark.insert(QStringLiteral("created"), QDateTime::currentDateTime().toString(Qt::ISODate));
    if (!sent.isEmpty())
        mark.insert(QStringLiteral("base"), QString::fromLatin1(sent));
    return CDurableGroup::writeFile(nullptr, leftoverPath(item.path), QJsonDocument(mark).toJson(QJsonDocument::Compact));
}

// Such copies of this run by patient and file type, until their send ends.
QHash<QString, QString>& leftovers()
{
    static QHash<QString, QString> names;
    return names;
}

QString leftoverKey(const QString& chartNo, int fileType) { return chartNo + QLatin1Char('/') + QString::number(fileType); }

void dropLeftover(const QString& name)
{
    const QString path = CUnsentCharts::chartPath(name);
    QFile::remove(leftoverPath(path));
    if (COutbox::holds(COutbox::eChart, name))
        return;
    QFile::remove(path);
    QFile::remove(recordPath(path));
    CServerCopyGuard::recordCopy(path, QByteArray());
    if (CUnsentCharts::isLocalName(name))
        QFile::remove(CUnsentCharts::thumbnailPath(name));
}

bool repairChart(const QString& name, COutbox::SItem* item)
{
    QFile file(recordPath(CUnsentCharts::chartPath(name)));
    if (!isBareName(name) || !file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject record = QJsonDocument::fromJson(file.read(4096)).object();
    item->kind = COutbox::eChart;
    item->name = name;
    item->path = CUnsentCharts::chartPath(name);
    item->chartNo = record.value(QStringLiteral("chartNo")).toString();
    item->fileType = record.value(QStringLiteral("fileType")).toInt();
    // The server copy its edit was made on is not known: another
    // workstation's chart stored since is not told apart.
    return !item->chartNo.isEmpty() && (item->fileType == 7 || item->fileType == 8);
}

bool readMark(const QString& name, CUnsentCharts::SKept* kept)
{
    COutbox::SItem item;
    if (!COutbox::find(COutbox::eChart, name, &item))
        return false;
    kept->name = name;
    kept->chartNo = item.chartNo;
    kept->fileType = item.fileType;
    kept->created = item.created;
    kept->base = item.base;
    return !kept->chartNo.isEmpty() && (kept->fileType == 7 || kept->fileType == 8);
}

QHash<QString, QString>& sentNames()
{
    static QHash<QString, QString> names;
    return names;
}

// What this workstation sent of each server chart this run, as digests.
QHash<QString, QByteArray>& sentCopies()
{
    static QHash<QString, QByteArray> copies;
    return copies;
}

// New charts sent without being kept, by patient, file type and the
// caller's name of the new chart: the digests of the copies sent, so that a
// send after a lost answer finds the first.
QHash<QString, QList<QByteArray>>& unkeptSends()
{
    static QHash<QString, QList<QByteArray>> sends;
    return sends;
}

// The patient chart list's type of a chart file type (7 treatment, 8 history).
int listedType(int fileType) { return fileType == 8 ? 1 : 0; }

// This workstation's earlier send of a new chart among the patient's charts
// on the server: the newest of its kind whose file has one of `digests`
// (*found its name, *digest which one; empty when none). 0, or the code of
// the read that failed: then nobody can tell, and nothing is sent.
int findSentChart(kprestclient::CHttpClient* client, const QString& chartNo, int fileType,
                  const QList<QByteArray>& digests, QString* found, QByteArray* digest)
{
    found->clear();
    const QString path = QStringLiteral("/api/v1/zezedor/patientcharts/chartno/")
                         + QString::fromLatin1(QUrl::toPercentEncoding(chartNo));
    // A list kept from before the send would not hold it.
    if (kprestclient::CReplyShare* share = client->replyShare())
        share->dropFor(kprestclient::requestUrl(client, path));
    auto* request = new kpquellarclient::zezedor::CGetPatientCharts(client); // the call disposes of it
    request->chartNo = chartNo;
    QVector<kpquellarclient::zezedor::SPatientChartInfo> charts;
    const int listed = CBlockingCall::execute(request, QStringLiteral("CGetPatientCharts"), CWaits::list(),
                                              [&](bool ok, int, int) {
                                                  if (ok)
                                                      charts = request->patientCharts;
                                              });
    if (listed != 0)
        return listed;
    const QTemporaryDir into;
    if (!into.isValid())
        return CFileTransferHelper::kFailed;
    for (int i = charts.size() - 1; i >= 0; --i) {
        const QString name = charts.at(i).chartFileName;
        if (charts.at(i).chartType != listedType(fileType) || !isBareName(name))
            continue;
        const int read = CFileTransferHelper::downloadPatientFileFromServer(client, fileType, name, into.path());
        if (read != 0)
            return read;
        const QByteArray stored = CServerCopyGuard::baseOfFile(into.filePath(name));
        QFile::remove(into.filePath(name));
        if (!stored.isEmpty() && digests.contains(stored)) {
            *found = name;
            *digest = stored;
            return 0;
        }
    }
    return 0;
}

// The kept chart `path` over the server's chart `name`: file, list entry, thumbnail.
int overwriteStored(kprestclient::CHttpClient* client, const CUnsentCharts::SKept& entry, const QString& name,
                    const QString& path, const QString& thumbnail, bool fileStored)
{
    int result = fileStored ? 0 : CFileTransferHelper::overwritePatientFile(client, entry.fileType, name, path);
    if (result == 0)
        result = CFileTransferHelper::updatePatientChart(client, entry.chartNo, name, QString());
    if (result == 0 && !thumbnail.isEmpty())
        result = CFileTransferHelper::overwritePatientFile(client, kThumbnailFile,
                                                           QFileInfo(name).completeBaseName() + QStringLiteral(".jpg"),
                                                           thumbnail);
    return result;
}

} // namespace

QString CUnsentCharts::folder()
{
    QString base = CCommonstore::getInstance().getAppDataLocation();
    if (base.isEmpty())
        base = getAppDataLocation();
    return base + QStringLiteral("/Charts");
}

QString CUnsentCharts::chartPath(const QString& name) { return folder() + QLatin1Char('/') + name; }

QString CUnsentCharts::thumbnailPath(const QString& name)
{
    return folder() + QLatin1Char('/') + QFileInfo(name).completeBaseName() + QStringLiteral(".jpg");
}

bool CUnsentCharts::isLocalName(const QString& name) { return name.startsWith(kLocalPrefix); }

bool CUnsentCharts::isKept(const QString& name)
{
    return isBareName(name) && COutbox::holds(COutbox::eChart, name) && QFileInfo::exists(chartPath(name));
}

QString CUnsentCharts::keep(const QString& name, const QString& chartNo, int fileType, const QString& chartFile,
                            const QString& thumbnailFile, const QByteArray& base)
{
    if ((!name.isEmpty() && !isBareName(name)) || chartNo.isEmpty() || (fileType != 7 && fileType != 8))
        return QString();
    QDir().mkpath(folder());
    QString kept = name;
    COutbox::SItem item;
    if (kept.isEmpty()) {
        for (qint64 stamp = QDateTime::currentMSecsSinceEpoch(); kept.isEmpty() || QFileInfo::exists(chartPath(kept));
             ++stamp)
            kept = kLocalPrefix + QString::number(stamp) + QStringLiteral(".xml");
    } else if (COutbox::find(COutbox::eChart, kept, &item) && base.isEmpty()) {
        // Kept again: still made on the copy the first change was made on.
    } else {
        item.base = base;
    }
    // The item first: a chart file without it would be taken for a downloaded copy.
    item.kind = COutbox::eChart;
    item.name = kept;
    item.path = chartPath(kept);
    item.chartNo = chartNo;
    item.fileType = fileType;
    if (!COutbox::put(item)) {
        log(Logsink::Warning, QStringLiteral("Cannot mark the chart unsent: %1").arg(kept));
        // The save sends it without keeping it. Meanwhile its copy and a
        // mark beside it, which the next start takes into the outbox, hold
        // it where that folder can be written: a send that ends with the
        // program is not lost. The send removes them.
        if (COutbox::instance().isServerReachable() && copyInto(chartFile, chartPath(kept)) && writeRecord(item)
            && writeLeftover(item)) {
            if (!thumbnailFile.isEmpty())
                copyInto(thumbnailFile, thumbnailPath(kept));
            leftovers().insert(leftoverKey(chartNo, fileType), kept);
        } else if (!COutbox::holds(COutbox::eChart, kept)) {
            dropLeftover(kept);
        }
        return QString();
    }
    if (!copyInto(chartFile, chartPath(kept)) || !writeRecord(item)) {
        COutbox::take(COutbox::eChart, kept);
        QFile::remove(recordPath(chartPath(kept)));
        return QString();
    }
    if (!thumbnailFile.isEmpty())
        copyInto(thumbnailFile, thumbnailPath(kept));
    // Kept before its send: whether it stays unsent, the send tells.
    log(Logsink::Info, QStringLiteral("Chart kept before its send: %1 (%2)").arg(kept, chartNo));
    return kept;
}

QList<CUnsentCharts::SKept> CUnsentCharts::kept(const QString& chartNo)
{
    QList<SKept> found;
    for (const COutbox::SItem& item : COutbox::items(COutbox::eChart)) {
        SKept entry;
        if (isKept(item.name) && readMark(item.name, &entry) && (chartNo.isEmpty() || entry.chartNo == chartNo))
            found << entry;
    }
    return found;
}

void CUnsentCharts::forget(const QString& name)
{
    if (!isBareName(name))
        return;
    COutbox::take(COutbox::eChart, name);
    QFile::remove(chartPath(name));
    QFile::remove(recordPath(chartPath(name)));
    CServerCopyGuard::recordCopy(chartPath(name), QByteArray());
    if (isLocalName(name))
        QFile::remove(thumbnailPath(name));
}

void CUnsentCharts::recordDownload(const QString& name, const QString& chartNo, int fileType)
{
    if (!isBareName(name) || chartNo.isEmpty() || (fileType != 7 && fileType != 8) || isKept(name))
        return;
    COutbox::SItem item;
    item.path = chartPath(name);
    item.chartNo = chartNo;
    item.fileType = fileType;
    // Without what the chart is, a change to it could not be sent: no server copy is known then.
    const QByteArray copy = writeRecord(item) ? CServerCopyGuard::baseOfFile(item.path) : QByteArray();
    CServerCopyGuard::recordCopy(item.path, copy);
}

QString CUnsentCharts::sentAs(const QString& name) { return sentNames().value(name, name); }

int CUnsentCharts::checkServerCopy(int fileType, const QString& name, const QByteArray& base, bool* changed)
{
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    if (!client) {
        *changed = false;
        return base.isEmpty() ? 0 : CFileTransferHelper::kFailed;
    }
    // A kept change sent before, its answer lost, is this workstation's own.
    bool fromHere = false;
    return CServerCopyGuard::checkServerCopy(name, base,
                                    [client, fileType, name](const QString& into, kprestclient::CReadState* read) {
                                        return CFileTransferHelper::downloadPatientFileFromServer(client, fileType,
                                                                                                  name, into, read);
                                    },
                                    changed, isKept(name) ? chartPath(name) : QString(), &fromHere);
}

int CUnsentCharts::send(const QString& name)
{
    COutbox::SItem item;
    if (!isKept(name) || !COutbox::find(COutbox::eChart, name, &item)) {
        // Half a chart (a mark without its file or the other way round) is nothing to send.
        if (isBareName(name))
            COutbox::take(COutbox::eChart, name);
        return CFileTransferHelper::kRefused;
    }
    return COutbox::send(item);
}

namespace {

QString describeChart(const COutbox::SItem& item)
{
    // A new chart has only this computer's name yet.
    return CUnsentCharts::isLocalName(item.name)
               ? msg("New chart of patient %1").arg(item.chartNo)
               : msg("Chart %1 of patient %2").arg(item.name, item.chartNo);
}

// The outbox sends waiting charts through this; their marks of earlier
// versions are in the charts folder.
[[maybe_unused]] const bool kSendsCharts = COutbox::setSender(
    COutbox::eChart, {&CUnsentCharts::sendOutboxItem, &describeChart, &CUnsentCharts::folder, &repairChart,
                     [] { return QStringList {CUnsentCharts::folder()}; }});

} // namespace

int CUnsentCharts::sendOutboxItem(const COutbox::SItem& item)
{
    const QString name = item.name;
    SKept entry;
    if (!isKept(name) || !readMark(name, &entry))
        return CFileTransferHelper::kRefused;
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    if (!client)
        return CFileTransferHelper::kFailed;
    const QString thumbnail = QFileInfo::exists(thumbnailPath(name)) ? thumbnailPath(name) : QString();
    int result = 0;
    if (isLocalName(name)) {
        const QByteArray own = CServerCopyGuard::baseOfFile(chartPath(name));
        // A send whose answer was lost may have stored it (as the copy last
        // sent, or as this one): looked for first, so that it is not stored twice.
        QString serverName;
        QByteArray found;
        if (!entry.base.isEmpty()) {
            result = findSentChart(client, entry.chartNo, entry.fileType, {own, entry.base}, &serverName, &found);
            if (result != 0)
                return result;
        }
        if (!serverName.isEmpty()) {
            log(Logsink::Info, QStringLiteral("Chart %1 found on the server as %2").arg(name, serverName));
            result = overwriteStored(client, entry, serverName, chartPath(name), thumbnail, found == own);
        } else {
            // This send is recorded before it goes: the next one looks for it.
            COutbox::SItem sending = item;
            sending.base = own;
            if (own.isEmpty() || !COutbox::put(sending))
                return CFileTransferHelper::kFailed;
            QString stored;
            result = CFileTransferHelper::uploadChartFileToServer(client, entry.fileType, entry.chartNo,
                                                                  chartPath(name), thumbnail, &stored);
            if (result == 0 && !isBareName(stored))
                result = CFileTransferHelper::kFailed;
            serverName = stored + QStringLiteral(".xml");
        }
        if (result == 0) {
            sentCopies().insert(serverName, own);
            // The thumbnail becomes the stored chart's cached one.
            if (!thumbnail.isEmpty())
                CDurableFile::move(thumbnail, thumbnailPath(serverName));
            sentNames().insert(name, serverName);
        }
    } else {
        // Another workstation's chart stored since this change was made is not replaced unasked.
        bool changed = false;
        bool fromHere = false;
        result = CServerCopyGuard::checkServerCopy(name, entry.base,
                                          [client, &entry, &name](const QString& into, kprestclient::CReadState* read) {
                                              return CFileTransferHelper::downloadPatientFileFromServer(
                                                  client, entry.fileType, name, into, read);
                                          },
                                          &changed, chartPath(name), &fromHere);
        if (result == 0 && changed)
            return COutbox::kChangedElsewhere;
        if (result == 0)
            result = overwriteStored(client, entry, name, chartPath(name), thumbnail, fromHere);
        if (result == 0)
            sentCopies().insert(name, CServerCopyGuard::baseOfFile(chartPath(name)));
    }
    if (result == 0) {
        // The outbox takes the item; the chart's local copy goes with it.
        QFile::remove(chartPath(name));
        QFile::remove(recordPath(chartPath(name)));
        if (isLocalName(name))
            QFile::remove(thumbnailPath(name));
    } else if (result != COutbox::kChangedElsewhere) {
        log(Logsink::Info, QStringLiteral("Chart kept unsent: %1 (%2)").arg(name, QString::number(result)));
    }
    return result;
}

QByteArray CUnsentCharts::sentCopy(const QString& name) { return sentCopies().value(name); }

int CUnsentCharts::sendUnkept(const QString& serverName, const QString& attempt, const QString& chartNo,
                              int fileType, const QString& chartFile, const QString& thumbnailFile, QString* stored)
{
    stored->clear();
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    if (!client || chartNo.isEmpty() || (fileType != 7 && fileType != 8)
        || (!serverName.isEmpty() && !isBareName(serverName)))
        return CFileTransferHelper::kFailed;
    const QByteArray own = CServerCopyGuard::baseOfFile(chartFile);
    if (own.isEmpty())
        return CFileTransferHelper::kFailed;
    // The copy kept beside its mark while this send is on its way goes
    // once the send ended, whichever way; before a new chart goes, its mark
    // records the copy sent, so that a start after a send that ended with
    // the program looks for it first.
    const QString leftover = leftovers().take(leftoverKey(chartNo, fileType));
    struct SDrop
    {
        QString name;
        ~SDrop()
        {
            if (!name.isEmpty())
                dropLeftover(name);
        }
    } drop {leftover};
    if (!leftover.isEmpty() && serverName.isEmpty()) {
        COutbox::SItem sending;
        sending.path = chartPath(leftover);
        sending.chartNo = chartNo;
        sending.fileType = fileType;
        writeLeftover(sending, own);
    }
    SKept entry;
    entry.chartNo = chartNo;
    entry.fileType = fileType;
    QString name = serverName;
    bool fileStored = false;
    int result = 0;
    if (name.isEmpty()) {
        // An earlier send of this run whose answer was lost is looked for first.
        const QString key = chartNo + QLatin1Char('/') + QString::number(fileType) + QLatin1Char('/') + attempt;
        QList<QByteArray>& sends = unkeptSends()[key];
        if (!sends.isEmpty()) {
            QByteArray found;
            result = findSentChart(client, chartNo, fileType, sends + QList<QByteArray> {own}, &name, &found);
            if (result != 0)
                return result;
            fileStored = !name.isEmpty() && found == own;
            if (!name.isEmpty())
                log(Logsink::Info, QStringLiteral("New chart of %1 found on the server as %2").arg(chartNo, name));
        }
        if (name.isEmpty()) {
            // Recorded before it goes: the next send looks for it.
            sends << own;
            QString created;
            result = CFileTransferHelper::uploadChartFileToServer(client, fileType, chartNo, chartFile, thumbnailFile,
                                                                  &created);
            if (result == 0 && !isBareName(created))
                result = CFileTransferHelper::kFailed;
            if (result != 0)
                return result;
            *stored = created + QStringLiteral(".xml");
            sends.clear();
            sentCopies().insert(*stored, own);
            return 0;
        }
    }
    result = overwriteStored(client, entry, name, chartFile, thumbnailFile, fileStored);
    if (result != 0)
        return result;
    // Found and overwritten: nothing of this patient's new charts is left to look for.
    if (serverName.isEmpty())
        unkeptSends().remove(chartNo + QLatin1Char('/') + QString::number(fileType) + QLatin1Char('/') + attempt);
    *stored = name;
    sentCopies().insert(name, own);
    return 0;
}

int CUnsentCharts::sendAll()
{
    int left = 0;
    for (const SKept& entry : kept()) {
        if (send(entry.name) != 0)
            ++left;
    }
    return left;
}

} // namespace kalvora
