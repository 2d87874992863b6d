/*
 * Keeps charts that have not reached the server in the Charts folder and sends them later. A kept
 * chart is a chart file with a small JSON mark beside it, and the pair counts only while both
 * exist; the mark carries the chart number and file type that a later send needs. Keeping writes
 * the mark, then the chart, then an optional thumbnail, and a successful send forgets the pair. A
 * chart without a server name gets a local one, and a map in memory leads from it to the server's
 * name once it is uploaded.
 */
#include "cunsentcharts.h"

#include "cfiletransferhelper.h"
#include "hub/ccommonstore.h"
#include "logsink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace kalvora {

namespace {

constexpr int kThumbnailFile = 9;
// Marks a name made up by keep; send uploads such a chart as a new one and overwrites in place
// under any other name.
const QString kLocalPrefix = QStringLiteral("UNSENT_");
const QString kMark = QStringLiteral(".unsent");

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Patient", level, text); }

// Names are joined straight onto the folder path, and the result is written, renamed or removed,
// so separators, colons and ".." are refused to stay inside the folder.
bool isBareName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QLatin1String("..")) && !name.contains(QLatin1Char(':'));
}

QString markPath(const QString& name) { return CUnsentCharts::chartPath(name) + kMark; }

// Copies through a temporary name, so a failed copy leaves no part of a file.
bool copyInto(const QString& from, const QString& to)
{
    QFile source(from);
    QSaveFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)) {
        log(Logsink::Warning, QStringLiteral("Cannot keep %1 as %2").arg(from, to));
        return false;
    }
    const QByteArray bytes = source.readAll();
    // readAll reports no failure itself, so the source's error state is asked after it. Returning
    // before commit drops the temporary file, and an earlier copy at the target stays as it was.
    if (source.error() != QFileDevice::NoError || target.write(bytes) != bytes.size() || !target.commit()) {
        log(Logsink::Warning, QStringLiteral("Cannot keep %1 as %2: %3").arg(from, to, target.errorString()));
        return false;
    }
    return true;
}

// A damaged or empty mark parses to an empty object, so the chart number is empty, the file type
// 0, and the last test fails. The created time is not tested and may be invalid on success.
bool readMark(const QString& name, CUnsentCharts::SKept* kept)
{
    QFile file(markPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject mark = QJsonDocument::fromJson(file.read(4096)).object();
    kept->name = name;
    kept->chartNo = mark.value(QStringLiteral("chartNo")).toString();
    kept->fileType = mark.value(QStringLiteral("fileType")).toInt();
    kept->created = QDateTime::fromString(mark.value(QStringLiteral("created")).toString(), Qt::ISODate);
    return !kept->chartNo.isEmpty() && (kept->fileType == 7 || kept->fileType == 8);
}

// Filled by send and held for this run only; after a restart sentAs returns every name unchanged.
QHash<QString, QString>& sentNames()
{
    static QHash<QString, QString> names;
    return names;
}

} // namespace

QString CUnsentCharts::folder()
{
    return CCommonstore::getInstance().getAppDataLocation() + QStringLiteral("/Charts");
}

QString CUnsentCharts::chartPath(const QString& name) { return folder() + QLatin1Char('/') + name; }

QString CUnsentCharts::thumbnailPath(const QString& name)
{
    // Only the last suffix is cut: "a.b.xml" gives "a.b.jpg".
    return folder() + QLatin1Char('/') + QFileInfo(name).completeBaseName() + QStringLiteral(".jpg");
}

bool CUnsentCharts::isLocalName(const QString& name) { return name.startsWith(kLocalPrefix); }

bool CUnsentCharts::isKept(const QString& name)
{
    return isBareName(name) && QFileInfo::exists(markPath(name)) && QFileInfo::exists(chartPath(name));
}

// Returns the name the chart is kept under, or an empty string when it was not kept. An empty name
// asks for a new local one. A thumbnail that cannot be copied does not fail the call.
QString CUnsentCharts::keep(const QString& name, const QString& chartNo, int fileType, const QString& chartFile,
                            const QString& thumbnailFile)
{
    if ((!name.isEmpty() && !isBareName(name)) || chartNo.isEmpty() || (fileType != 7 && fileType != 8))
        return QString();
    QDir().mkpath(folder());
    QString kept = name;
    QDateTime created = QDateTime::currentDateTime();
    SKept before;
    if (kept.isEmpty()) {
        // The clock in milliseconds makes the name and counts up while a chart file has it: if
        // UNSENT_1000.xml exists, the next try is UNSENT_1001.xml.
        for (qint64 stamp = QDateTime::currentMSecsSinceEpoch(); kept.isEmpty() || QFileInfo::exists(chartPath(kept));
             ++stamp)
            kept = kLocalPrefix + QString::number(stamp) + QStringLiteral(".xml");
    } else if (readMark(kept, &before) && before.created.isValid()) {
        // Keeping a chart again retains the time it was first kept.
        created = before.created;
    }
    // The mark first: a chart file without its mark would be taken for a downloaded copy.
    QJsonObject mark;
    mark.insert(QStringLiteral("chartNo"), chartNo);
    mark.insert(QStringLiteral("fileType"), fileType);
    mark.insert(QStringLiteral("created"), created.toString(Qt::ISODate));
    QSaveFile markFile(markPath(kept));
    const QByteArray text = QJsonDocument(mark).toJson(QJsonDocument::Compact);
    if (!markFile.open(QIODevice::WriteOnly) || markFile.write(text) != text.size() || !markFile.commit()) {
        log(Logsink::Warning, QStringLiteral("Cannot mark the chart unsent: %1").arg(kept));
        return QString();
    }
    if (!copyInto(chartFile, chartPath(kept))) {
        QFile::remove(markPath(kept));
        return QString();
    }
    if (!thumbnailFile.isEmpty())
        copyInto(thumbnailFile, thumbnailPath(kept));
    log(Logsink::Info, QStringLiteral("Chart kept unsent: %1 (%2)").arg(kept, chartNo));
    return kept;
}

QList<CUnsentCharts::SKept> CUnsentCharts::kept(const QString& chartNo)
{
    QList<SKept> found;
    const QDir charts(folder());
    for (const QString& mark : charts.entryList({QStringLiteral("*.xml") + kMark}, QDir::Files, QDir::Name)) {
        SKept entry;
        // "UNSENT_1000.xml.unsent" gives back the chart name "UNSENT_1000.xml".
        const QString name = mark.chopped(kMark.size());
        if (isKept(name) && readMark(name, &entry) && (chartNo.isEmpty() || entry.chartNo == chartNo))
            found << entry;
    }
    return found;
}

void CUnsentCharts::forget(const QString& name)
{
    if (!isBareName(name))
        return;
    QFile::remove(markPath(name));
    QFile::remove(chartPath(name));
    // The thumbnail of a server-named chart has the path of that chart's cached one, so it stays.
    if (isLocalName(name))
        QFile::remove(thumbnailPath(name));
}

QString CUnsentCharts::sentAs(const QString& name) { return sentNames().value(name, name); }

int CUnsentCharts::send(const QString& name)
{
    SKept entry;
    if (!isKept(name) || !readMark(name, &entry)) {
        // Half a chart (a mark without its file or the other way round) is nothing to send.
        if (isBareName(name))
            QFile::remove(markPath(name));
        return CFileTransferHelper::kRefused;
    }
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    if (!client)
        return CFileTransferHelper::kFailed;
    const QString thumbnail = QFileInfo::exists(thumbnailPath(name)) ? thumbnailPath(name) : QString();
    int result = 0;
    if (isLocalName(name)) {
        QString stored;
        result = CFileTransferHelper::uploadChartFileToServer(client, entry.fileType, entry.chartNo, chartPath(name),
                                                              thumbnail, &stored);
        // The stored name becomes part of local paths below, so an empty or unusable one turns the
        // result into a failure before a file is renamed.
        if (result == 0 && !isBareName(stored))
            result = CFileTransferHelper::kFailed;
        if (result == 0) {
            const QString serverName = stored + QStringLiteral(".xml");
            // The thumbnail becomes the stored chart's cached one.
            if (!thumbnail.isEmpty()) {
                // QFile::rename does not replace an existing file, so an older thumbnail must go
                // first.
                QFile::remove(thumbnailPath(serverName));
                QFile::rename(thumbnail, thumbnailPath(serverName));
            }
            sentNames().insert(name, serverName);
        }
    } else {
        // Each step runs only after the one before gave 0. A failure keeps the mark, so the next
        // send starts again from the file.
        result = CFileTransferHelper::overwritePatientFile(client, entry.fileType, name, chartPath(name));
        if (result == 0)
            result = CFileTransferHelper::updatePatientChart(client, entry.chartNo, name, QString());
        if (result == 0 && !thumbnail.isEmpty())
            result = CFileTransferHelper::overwritePatientFile(client, kThumbnailFile,
                                                               QFileInfo(name).completeBaseName() + QStringLiteral(".jpg"),
                                                               thumbnail);
    }
    log(result == 0 ? Logsink::Info : Logsink::Warning,
        QStringLiteral("Unsent chart sent again: %1 (%2)").arg(name).arg(result));
    if (result == 0)
        forget(name);
    return result;
}

// Works through a list taken beforehand, so forgetting sent charts does not disturb the loop, and
// one failure does not stop the rest. Returns how many were not sent.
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
