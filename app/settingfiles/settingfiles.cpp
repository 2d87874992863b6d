#include "settingfiles.h"

#include "appfolders.h"
#include "settingfiles/brandingconfig.h"
#include "chttpclient.h"
#include "csettingreader.h"
#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "logsink.h"
#include "settingfile.h"
#include "settings/csettingdata.h"
#include "fs/cgetsysfilesbytype.h"
#include "transfer/cblockingcall.h"
#include "transfer/cfiletransferhelper.h"
#include "cwaits.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QVector>

namespace kalvora {

const char* const kSharingSettingFileName = "KalvoraSharingSetting.xml";
const char* const kLocalSettingFileName = "KalvoraLocalSetting.xml";

namespace {

const char* const kTransferComponent = "CommonModule";

CSettingData* hubSettings()
{
    return CCommonstore::getInstance().getSettingData();
}

void logTransfer(const QString& text)
{
    Logsink::GetInstance().Log(kTransferComponent, Logsink::Debug, text);
}

void ensureSettingFolder()
{
    const QString folder = getSettingFolder();
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Cannot create the setting folder %1").arg(folder));
}

void loadSettingFile(const char* fileName, bool sharing)
{
    CSettingData* settings = hubSettings();
    if (!settings)
        return;
    ensureSettingFolder();
    loadSettingDocumentOrDefaults(settingFilePath(QLatin1String(fileName)), settings, sharing);
}

// Replaces `target` with the bytes of `source` in one step.
bool replaceFile(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(in.readAll()) < 0 || in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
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

} // namespace

QString settingFilePath(const QString& fileName)
{
    return QStringLiteral("%1/%2").arg(getSettingFolder(), fileName);
}

bool isSharingSettingFileExist()
{
    return QFile::exists(settingFilePath(QLatin1String(kSharingSettingFileName)));
}

void loadSettings()
{
    loadSharingSettings();
    loadLocalSettings();
    loadOemConfig();
    loadDoviDadaConfig();
}

void loadSharingSettings()
{
    loadSettingFile(kSharingSettingFileName, true);
}

void loadLocalSettings()
{
    loadSettingFile(kLocalSettingFileName, false);
}

bool readSettingFile(const QString& fileName)
{
    return readSettingFileTo(settingFilePath(fileName), hubSettings());
}

bool readSettingFileTo(const QString& path, CSettingData* pSettingData)
{
    return readSettingDocument(path, pSettingData);
}

bool writeSettingFile(const QString& fileName, bool sharing)
{
    CSettingData* settings = hubSettings();
    if (!settings)
        return false;
    ensureSettingFolder();
    return writeSettingDocument(settingFilePath(fileName), settings, sharing);
}

bool saveSharingSettings()
{
    return writeSettingFile(QLatin1String(kSharingSettingFileName), true);
}

bool saveLocalSettings()
{
    return writeSettingFile(QLatin1String(kLocalSettingFileName), false);
}

bool saveSettings()
{
    return writeSettingFiles();
}

bool loadAnalysisEditPathFromLocalSetting()
{
    CSettingData* settings = hubSettings();
    if (!settings)
        return false;
    QFile file(settingFilePath(QLatin1String(kLocalSettingFileName)));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    CSettingReader reader(settings);
    return reader.readAnalysisEditExpImpPath(&file);
}

bool loadSharingSettingsFromServer()
{
    CSettingData* settings = hubSettings();
    if (!settings)
        return false;
    ensureSettingFolder();
    const QString fileName = QLatin1String(kSharingSettingFileName);

    // The copy lands beside the local file and replaces it only once it has
    // downloaded and read completely.
    QTemporaryDir staging(QStringLiteral("%1/.download-XXXXXX").arg(getSettingFolder()));
    int ret = CFileTransferHelper::kRefused;
    if (staging.isValid())
        ret = CFileTransferHelper::downloadSystemFileFromServer(CCommonstore::getInstance().getHttpClient(),
                                                                kSettingSystemFileType, fileName, staging.path());
    logTransfer(QStringLiteral("Download sharing setting file on server ret:%1").arg(ret));
    if (ret != 0)
        return false;

    const QString downloaded = QStringLiteral("%1/%2").arg(staging.path(), fileName);
    CSettingData received(settings->getHttpClient(), *settings);
    QString error;
    if (!readSettingDocument(downloaded, &received, &error)) {
        Logsink::GetInstance().Log(kTransferComponent, Logsink::Warning,
                                   QStringLiteral("The server's sharing setting file does not read: %1").arg(error));
        return false;
    }
    if (!replaceFile(downloaded, settingFilePath(fileName))) {
        Logsink::GetInstance().Log(kTransferComponent, Logsink::Warning,
                                   QStringLiteral("Cannot store the server's sharing setting file in %1")
                                       .arg(getSettingFolder()));
        return false;
    }
    *settings = received;
    return true;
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
    CSettingData* settings = hubSettings();
    return settings ? settings->getLocalSettingData()->getServerIPAddress() : QString();
}

bool isServerOnThisComputer(const QString& serverAddress)
{
    return serverAddress.compare(QLatin1String("127.0.0.1"), Qt::CaseInsensitive) == 0
           || serverAddress.compare(localIPv4Address(), Qt::CaseInsensitive) == 0;
}

int uploadSharingSettingsToServer()
{
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    QVector<QString> list;
    const int listed = listSettingFilesOnServer(client, &list);
    logTransfer(QStringLiteral("Get system file list form server ret:%1 - listSize:%2").arg(listed).arg(list.size()));

    const QString localFile = settingFilePath(QLatin1String(kSharingSettingFileName));
    int ret = 0;
    // The settings type holds other files too (the visible layout list): only
    // the sharing setting file itself is overwritten.
    const QString serverName = QString::fromLatin1(kSharingSettingFileName);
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

bool applySettings()
{
    bool ok = saveSettings();
    if (isServerOnThisComputer(configuredServerAddress()))
        ok = uploadSharingSettingsToServer() == 0 && ok;
    if (CSettingData* settings = hubSettings())
        settings->setState(AData::eLoaded, true);
    return ok;
}

} // namespace kalvora
