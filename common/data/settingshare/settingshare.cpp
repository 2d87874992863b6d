#include "settingshare.h"

#include "appfolders.h"
#include "chttpclient.h"
#include "cwaits.h"
#include "fs/cgetsysfilesbytype.h"
#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "logsink.h"
#include "settingfile.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "transfer/cblockingcall.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/cservercopyguard.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTemporaryDir>
#include <QVector>

namespace kalvora {

namespace {

const char* const kComponent = "CommonModule";
const char* const kSharingFileName = "KalvoraSharingSetting.xml";

void logTransfer(const QString& text)
{
    Logsink::GetInstance().Log(kComponent, Logsink::Debug, text);
}

QString sharingFilePath()
{
    return QStringLiteral("%1/%2").arg(getSettingFolder(), QLatin1String(kSharingFileName));
}

// The transfer helper's list refuses the setting type, so the setting files
// are listed here with the same request and wait.
int listSettingFilesOnServer(kprestclient::CHttpClient* client, QVector<QString>* list)
{
    const QString name = QStringLiteral("CGetSysFilesByType");
    auto* request = new kpquellarclient::fs::CGetSysFilesByType(client);
    request->fileType = CFileTransferHelper::fileTypeCode(kSettingSystemFileType);
    return CBlockingCall::execute(request, name, CWaits::list(), [&](bool ok, int net, int errorCode) {
        if (ok)
            *list = request->fileList;
        else
            CBlockingCall::logFailure(name, net, errorCode);
    });
}

// Lists the server's setting files, then uploads the local sharing file as a
// new one or overwrites the listed one; 0 or the failing transfer's code.
// Only the store calls it, after the merge.
int uploadSharingFile()
{
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    QVector<QString> list;
    const int listed = listSettingFilesOnServer(client, &list);
    logTransfer(QStringLiteral("Get system file list form server ret:%1 - listSize:%2").arg(listed).arg(list.size()));
    // Without the server's list it is not known whether the file is new there:
    // nothing is sent as new after a failed read.
    if (listed != 0)
        return listed;

    const QString localFile = sharingFilePath();
    int ret = 0;
    // The settings type holds other files too (the visible layout list): only
    // the sharing setting file itself is overwritten.
    const QString serverName = QString::fromLatin1(kSharingFileName);
    if (!list.contains(serverName)) {
        QString stored;
        ret = CFileTransferHelper::uploadSystemFileToServer(client, kSettingSystemFileType, localFile, &stored);
        logTransfer(QStringLiteral("Upload system file on server ret:%1").arg(ret));
    } else {
        ret = CFileTransferHelper::overwriteSystemFileOnServer(client, kSettingSystemFileType, serverName, localFile);
        logTransfer(QStringLiteral("Overwrite system file on server ret:%1").arg(ret));
    }
    return ret;
}

} // namespace

int fetchSettingFileFromServer(const QString& name, const QString& folder, bool* absent)
{
    *absent = false;
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    QVector<QString> list;
    const int listed = listSettingFilesOnServer(client, &list);
    if (listed != 0)
        return listed;
    if (!list.contains(name)) {
        *absent = true;
        return 0;
    }
    return CFileTransferHelper::downloadSystemFileFromServer(client, kSettingSystemFileType, name, folder);
}

int readSharingSettingsOnServer(CSharingSettingData* onServer, bool* absent)
{
    const QTemporaryDir folder;
    if (!folder.isValid())
        return -1;
    const QString name = QString::fromLatin1(kSharingFileName);
    const int fetched = fetchSettingFileFromServer(name, folder.path(), absent);
    if (fetched != 0 || *absent)
        return fetched;
    // Element by element over what it holds, as the start-up takes the server's file.
    CSettingData read(nullptr);
    *read.getSharingSettingData() = *onServer;
    QString error;
    if (!readSettingDocument(folder.filePath(name), &read, &error)) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Cannot read the server's sharing setting file: %1").arg(error));
        return -1;
    }
    *onServer = read.refSharingSettingData();
    return 0;
}

SSharingMerge mergeSharingSettings(const CSharingSettingData& read, const CSharingSettingData& shown,
                                   const CSharingSettingData& edited, const CSharingSettingData& onServer)
{
    SSharingMerge merge;
    // Every value changed here over the server's copy.
    merge.mine = onServer;
    merge.mine.takeSharingChanges(edited, shown);
    // The same with the server's value wherever it changed since it was read.
    merge.theirs = read;
    merge.theirs.takeSharingChanges(edited, shown);
    merge.theirs.takeSharingChanges(onServer, read);
    // They differ only in a value both changed, each to its own.
    merge.clash = !(merge.mine == merge.theirs);
    return merge;
}

QString localIPv4Address()
{
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && address != QHostAddress(QHostAddress::LocalHost))
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

QString configuredServerAddress()
{
    SServerConf conf;
    if (readWebServerConfig(conf) == 0)
        return conf.strIPAddress;
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->getLocalSettingData()->getServerIPAddress() : QString();
}

bool isServerOnThisComputer(const QString& serverAddress)
{
    return serverAddress.compare(QLatin1String("127.0.0.1"), Qt::CaseInsensitive) == 0
           || serverAddress.compare(localIPv4Address(), Qt::CaseInsensitive) == 0;
}

int storeSharingSettings(CSettingData* settings, bool* written, EShareBy by, QWidget* askParent)
{
    if (written)
        *written = false;
    const bool kept = by == EShareBy::eSettingsDialog
                      || settings->refLocalSettingData().getSettingLocation() == QLatin1String("Server");
    const bool toServer = kept && isServerOnThisComputer(configuredServerAddress());
    const CSharingSettingData before = settings->refSharingSettingData();
    const CSharingSettingData* base = settings->sharingBase();
    // Nothing changed here since the base: the server's copy is not this holder's to touch.
    const bool changedHere = !base || !(before == *base);

    bool absent = true;
    CSharingSettingData onServer;
    if (toServer && changedHere && base) {
        onServer = *base;
        const int read = readSharingSettingsOnServer(&onServer, &absent);
        if (read != 0) {
            Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                       QStringLiteral("The server's sharing settings could not be read; nothing is stored"));
            return read;
        }
        if (!absent) {
            const SSharingMerge merged = mergeSharingSettings(*base, *base, before, onServer);
            const bool replace =
                !merged.clash || CServerCopyGuard::askReplace(askParent, CServerCopyGuard::eSharedSettings);
            *settings->getSharingSettingData() = replace ? merged.mine : merged.theirs;
        }
    }

    const QString path = sharingFilePath();
    QFile current(path);
    const bool existed = current.open(QIODevice::ReadOnly);
    const QByteArray former = existed ? current.readAll() : QByteArray();
    current.close();
    bool changed = false;
    if (!storeSharingSettingDocument(path, settings, &changed)) {
        *settings->getSharingSettingData() = before;
        return -1;
    }
    if (written)
        *written = changed;
    if (!toServer || !changedHere)
        return 0;
    // Without a base only a changed file is sent; with one, whatever the server lacks.
    const bool send = base ? absent || !(settings->refSharingSettingData() == onServer) : changed;
    const int uploaded = send ? uploadSharingFile() : 0;
    if (uploaded == 0) {
        settings->setSharingBase(settings->refSharingSettingData());
        return 0;
    }
    // The server keeps its copy, so this computer keeps what it held too.
    *settings->getSharingSettingData() = before;
    QSaveFile back(path);
    const bool restored = existed ? back.open(QIODevice::WriteOnly) && back.write(former) == former.size() && back.commit()
                                  : QFile::remove(path);
    if (!restored)
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Cannot put back the former sharing setting file %1").arg(path));
    if (written)
        *written = false;
    return uploaded;
}

bool publishSharingSettings(QWidget* askParent)
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    if (!settings)
        return false;
    if (!makeSettingFolder())
        return false;
    if (storeSharingSettings(settings, nullptr, EShareBy::eWhereKept, askParent) != 0)
        return false;
    // Listeners hear only of a change of state.
    settings->setState(AData::eNotLoaded, false);
    settings->setState(AData::eLoaded, true);
    return true;
}

} // namespace kalvora
