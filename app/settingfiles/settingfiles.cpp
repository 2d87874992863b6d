/*
 * Carries the hub's settings between memory, the two XML files of the setting folder and the
 * server's copy of the sharing file. The load and save functions for a single file end in
 * loadSettingFile or writeSettingFile, which fetch the settings from the common store and leave
 * parsing, merging and writing to the document functions. Taking the server's copy goes through a
 * staging folder and a second settings object, so the local file and then the memory change at the
 * very end. The settings are shared state that may be absent, which is why they are fetched again
 * on each call.
 */
#include "settingfiles.h"

#include "appfolders.h"
#include "creadresult.h"
#include "settingfiles/brandingconfig.h"
#include "csettingreader.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "settingfile.h"
#include "settings/csettingdata.h"
#include "transfer/cfiletransferhelper.h"

#include <QDir>
#include <QFile>
#include "cdurablefile.h"
#include <QTemporaryDir>

namespace kalvora {

const char* const kSharingSettingFileName = "KalvoraSharingSetting.xml";
const char* const kLocalSettingFileName = "KalvoraLocalSetting.xml";

namespace {

const char* const kTransferComponent = "CommonModule";

// May return null. The functions below that use the settings themselves test for it first;
// readSettingFile passes the pointer on as it is.
CSettingData* hubSettings()
{
    return CCommonstore::getInstance().getSettingData();
}

void logTransfer(const QString& text)
{
    Logsink::GetInstance().Log(kTransferComponent, Logsink::Debug, text);
}

// mkpath also creates missing parent folders. A failure is logged and not returned, so callers
// learn of it through the read or write that follows.
void ensureSettingFolder()
{
    const QString folder = getSettingFolder();
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Cannot create the setting folder %1").arg(folder));
}

// `sharing` must agree with the file name: it tells the document function which part of the
// settings the file fills.
void loadSettingFile(const char* fileName, bool sharing)
{
    CSettingData* settings = hubSettings();
    if (!settings)
        return;
    ensureSettingFolder();
    loadSettingDocumentOrDefaults(settingFilePath(QLatin1String(fileName)), settings, sharing);
}

} // namespace

QString settingFilePath(const QString& fileName)
{
    // The two-argument arg() replaces both places in one pass, so a folder whose own name contains
    // "%2" is not altered, as it would be with two chained calls.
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
    const QString path = settingFilePath(fileName);
    // Each file takes only what the settings changed: every other byte (comments,
    // elements this program does not know, secrets it cannot read) stays.
    return sharing ? storeSharingSettingDocument(path, settings) : storeLocalSettingDocument(path, settings);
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
    // eNone and eKeptUnsent give false as well as a failed read; a caller that has to tell them
    // apart uses takeSharingSettingsFromServer.
    return takeSharingSettingsFromServer() == EServerSharing::eTaken;
}

EServerSharing takeSharingSettingsFromServer()
{
    CSettingData* settings = hubSettings();
    if (!settings)
        return EServerSharing::eUnreadable;
    ensureSettingFolder();
    const QString fileName = QLatin1String(kSharingSettingFileName);
    // A change kept unsent stays; the outbox puts it onto the server's copy.
    if (sharingSettingsUnsent()) {
        logTransfer(QStringLiteral("The sharing setting file holds a change not sent yet; the server's copy is not taken"));
        return EServerSharing::eKeptUnsent;
    }

    // The copy lands beside the local file and replaces it only once it has
    // downloaded and read completely.
    QTemporaryDir staging(QStringLiteral("%1/.download-XXXXXX").arg(getSettingFolder()));
    // This value stands when the staging folder could not be created, so that case takes the same
    // path as a failed download.
    int ret = CFileTransferHelper::kRefused;
    if (staging.isValid())
        ret = CFileTransferHelper::downloadSystemFileFromServer(CCommonstore::getInstance().getHttpClient(),
                                                                kSettingSystemFileType, fileName, staging.path());
    logTransfer(QStringLiteral("Download sharing setting file on server ret:%1").arg(ret));
    if (ret != 0) {
        // Only the server's list tells that it has none yet.
        QTemporaryDir none;
        // A failed download alone does not prove that the server has no file. The fetch into a
        // scratch folder must succeed and report "none" for eNone; any other outcome counts as
        // unreadable.
        kprestclient::CReadState read;
        const bool listed = none.isValid() && fetchSettingFileFromServer(fileName, none.path(), &read) == 0;
        return listed && read.isNone() ? EServerSharing::eNone : EServerSharing::eUnreadable;
    }

    const QString downloaded = QStringLiteral("%1/%2").arg(staging.path(), fileName);
    // Starts from the settings in force, so what the sharing file does not set, such as the local
    // part, survives the assignment of the whole object below.
    CSettingData received(settings->getHttpClient(), *settings);
    QString error;
    if (!readSettingDocument(downloaded, &received, &error)) {
        Logsink::GetInstance().Log(kTransferComponent, Logsink::Warning,
                                   QStringLiteral("The server's sharing setting file does not read: %1").arg(error));
        return EServerSharing::eUnreadable;
    }
    QString kept;
    // The file is replaced before the memory: when the move fails, the settings in force are still
    // those of the old file.
    if (!CDurableFile::move(downloaded, settingFilePath(fileName), &kept)) {
        Logsink::GetInstance().Log(kTransferComponent, Logsink::Warning,
                                   QStringLiteral("Cannot store the server's sharing setting file in %1: %2")
                                       .arg(getSettingFolder(), kept));
        return EServerSharing::eUnreadable;
    }
    // The base is set on `received` first, so the assignment brings values and base into force
    // together.
    received.setSharingBase(received.refSharingSettingData());
    *settings = received;
    return EServerSharing::eTaken;
}

bool applySettings(const CLocalSettingData* pSince)
{
    CSettingData* settings = hubSettings();
    if (!settings)
        return false;
    ensureSettingFolder();
    // A sharing file that already holds these settings is neither written nor
    // sent; one the server refused keeps what it held, and then nothing else
    // is saved or announced.
    if (storeSharingSettings(settings) != 0)
        return false;
    // Reached once the sharing part is stored, so `ok` speaks of the local file alone.
    const bool ok =
        storeLocalSettingDocument(settingFilePath(QLatin1String(kLocalSettingFileName)), settings, pSince);
    settings->setState(AData::eLoaded, true);
    return ok;
}

} // namespace kalvora
