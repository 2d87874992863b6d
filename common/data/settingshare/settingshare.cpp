#include "settingshare.h"

#include "appfolders.h"
#include "chttpclient.h"
#include "creadresult.h"
#include "cwaits.h"
#include "fs/cgetsysfilesbytype.h"
#include "hub/ccommonstore.h"
#include "kpserverconfig.h"
#include "logsink.h"
#include "csettingreader.h"
#include "settingfields.h"
#include "settingfile.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"
#include "transfer/cblockingcall.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "transfer/cservercopyguard.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include "cdurablefile.h"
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
// are listed here with the same request and wait. *read: found when the list
// names `sought`, the server's "none" when the list read whole lacks it, else
// could not be read. 0, or the failing code.
int listSettingFilesOnServer(kprestclient::CHttpClient* client, const QString& sought, kprestclient::CReadState* read,
                             QVector<QString>* list = nullptr)
{
    *read = kprestclient::CReadState();
    const QString name = QStringLiteral("CGetSysFilesByType");
    auto* request = new kpquellarclient::fs::CGetSysFilesByType(client);
    request->fileType = CFileTransferHelper::fileTypeCode(kSettingSystemFileType);
    request->soughtName = sought;
    const kpquellarclient::CApiBase* sent = request;
    const int result = CBlockingCall::execute(request, name, CWaits::list(), [&](bool ok, int net, int errorCode) {
        if (ok) {
            *read = sent->readState();
            if (list)
                *list = request->fileList;
        } else {
            CBlockingCall::logFailure(name, net, errorCode);
        }
    });
    return result == 0 && read->isUnreadable() ? -1 : result;
}

// The local sharing file sent as a new one: only on the server's own word
// that it holds none.
int uploadNewSharingFile(kprestclient::CHttpClient* client, const kprestclient::CServerNone& /*none*/)
{
    QString stored;
    const int ret = CFileTransferHelper::uploadSystemFileToServer(client, kSettingSystemFileType, sharingFilePath(), &stored);
    logTransfer(QStringLiteral("Upload system file on server ret:%1").arg(ret));
    return ret;
}

// Lists the server's setting files, then overwrites the listed sharing file,
// or uploads it as new where the server lists none; 0 or the failing
// transfer's code. Only the store calls it, after the merge.
int uploadSharingFile()
{
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    // The settings type holds other files too (the visible layout list): only
    // the sharing setting file itself is overwritten.
    const QString serverName = QString::fromLatin1(kSharingFileName);
    kprestclient::CReadState listed;
    QVector<QString> list;
    const int code = listSettingFilesOnServer(client, serverName, &listed, &list);
    logTransfer(QStringLiteral("Get system file list form server ret:%1 - listSize:%2").arg(code).arg(list.size()));
    // Without the server's list it is not known whether the file is new there:
    // nothing is sent as new after a read that could not be read.
    if (code != 0)
        return code;
    if (listed.isFound()) {
        const int ret = CFileTransferHelper::overwriteSystemFileOnServer(client, kSettingSystemFileType, serverName,
                                                                         sharingFilePath());
        logTransfer(QStringLiteral("Overwrite system file on server ret:%1").arg(ret));
        return ret;
    }
    int ret = -1;
    listed.ifNone([&](const kprestclient::CServerNone& none) { ret = uploadNewSharingFile(client, none); });
    return ret;
}

// A change kept as unsent work: the server copy it was made on
// ("<file>.base"), and the outbox's mark, or "<file>.unsent" beside the file
// where the outbox cannot keep one.
QString keptBasePath() { return sharingFilePath() + QStringLiteral(".base"); }
QString besideMarkPath() { return sharingFilePath() + QStringLiteral(".unsent"); }

COutbox::SItem unsentItem()
{
    COutbox::SItem item;
    item.kind = COutbox::eSharingSetting;
    item.name = QString::fromLatin1(kSharingFileName);
    item.path = sharingFilePath();
    item.fileType = kSettingSystemFileType;
    return item;
}

QString describeUnsent(const COutbox::SItem& /*item*/)
{
    return msg("The clinic's shared settings (%1)").arg(QLatin1String(kSharingFileName));
}

// Keeps the sharing file as unsent work before it goes, with `base`, the
// server's copy the change was put onto (empty: every value is this
// computer's). False when it could not be kept; the user is told at once.
bool keepUnsent(const QByteArray& base)
{
    QString error;
    const bool baseKept = base.isEmpty() ? !QFile::exists(keptBasePath()) || QFile::remove(keptBasePath())
                                         : CDurableFile::writeWhole(keptBasePath(), base, &error);
    if (baseKept && COutbox::put(unsentItem()))
        return true;
    Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                               QStringLiteral("Cannot keep the sharing setting file unsent: %1").arg(error));
    if (!baseKept) {
        // The outbox tells of a mark it could not keep; this keep failed before it.
        const QString text = describeUnsent(unsentItem()) + QStringLiteral("\n\n") + COutbox::notKeptMessage();
        QMetaObject::invokeMethod(
            &COutbox::instance(), [text] { emit COutbox::instance().signalNotKept(text); }, Qt::QueuedConnection);
        return false;
    }
    if (CDurableFile::writeWhole(besideMarkPath(), QByteArray("{}"), &error))
        return true;
    Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                               QStringLiteral("Cannot mark the sharing setting file unsent beside it: %1").arg(error));
    return false;
}

void settleUnsent()
{
    COutbox::take(COutbox::eSharingSetting, QString::fromLatin1(kSharingFileName));
    QFile::remove(besideMarkPath());
    QFile::remove(keptBasePath());
}

// Sharing settings read from a document over the defaults.
bool readSharingBytes(const QByteArray& bytes, CSharingSettingData* settings)
{
    CSettingData parsed(nullptr);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CSettingReader reader(&parsed);
    if (!reader.read(&buffer))
        return false;
    *settings = parsed.refSharingSettingData();
    return true;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int sendUnsentSharing(const COutbox::SItem& item);

[[maybe_unused]] const bool kSendsSharingSettings =
    COutbox::setSender(COutbox::eSharingSetting, {&sendUnsentSharing, &describeUnsent, &getSettingFolder, {}, {}});

} // namespace

bool sharingSettingsUnsent()
{
    return COutbox::holds(COutbox::eSharingSetting, QString::fromLatin1(kSharingFileName))
           || QFile::exists(besideMarkPath());
}

namespace {

// The kept change sent as the Settings dialog's OK sends it: only the values
// changed since its base, put onto the server's copy as it is now; every
// other value goes back as the server stores it. A copy that holds the
// change already (a send that ended with the program) is not sent again.
int sendUnsentSharing(const COutbox::SItem& /*item*/)
{
    const QString path = sharingFilePath();
    const QByteArray localBytes = readBytes(path);
    CSharingSettingData local;
    if (localBytes.isEmpty() || !readSharingBytes(localBytes, &local)) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("The unsent sharing setting file %1 does not read").arg(path));
        return -1;
    }
    const QByteArray baseBytes = readBytes(keptBasePath());
    CSharingSettingData base;
    QByteArray document;
    if (!baseBytes.isEmpty() && readSharingBytes(baseBytes, &base)) {
        CSharingSettingData serverSettings = base;
        kprestclient::CReadState read;
        QByteArray onServer;
        const int code = readSharingSettingsOnServer(&serverSettings, &read, &onServer);
        if (code != 0)
            return code;
        if (read.isFound()) {
            QStringList fields = settingfields::changedSharingFields(local, base);
            for (const QString& field : settingfields::unencipherableSecrets(local, fields))
                fields.removeAll(field);
            QString error;
            if (!settingfields::patchSharingDocument(onServer, local, fields, &document, &error)) {
                Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                           QStringLiteral("The unsent change cannot be put onto the server's "
                                                          "sharing setting file: %1").arg(error));
                return kSharingUnreadable;
            }
            if (document == onServer) {
                // The server holds the change already.
                if (document != localBytes && !writeSettingBytes(path, document))
                    return -1;
                settleUnsent();
                return 0;
            }
            if (document != localBytes && !writeSettingBytes(path, document))
                return -1;
        }
    }
    const int sent = uploadSharingFile();
    logTransfer(QStringLiteral("Unsent sharing setting file sent ret:%1").arg(sent));
    if (sent != 0)
        return sent;
    settleUnsent();
    // The settings in force take what the server now holds, where they are the kept change.
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    CSharingSettingData stored;
    if (settings && readSharingBytes(readBytes(path), &stored)) {
        if (settings->refSharingSettingData() == local)
            *settings->getSharingSettingData() = stored;
        settings->setSharingBase(stored);
    }
    return 0;
}

} // namespace

int fetchSettingFileFromServer(const QString& name, const QString& folder, kprestclient::CReadState* read)
{
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    const int listed = listSettingFilesOnServer(client, name, read);
    if (listed != 0 || read->isNone())
        return listed;
    const int fetched = CFileTransferHelper::downloadSystemFileFromServer(client, kSettingSystemFileType, name, folder);
    if (fetched != 0)
        *read = kprestclient::CReadState();
    return fetched;
}

int readSharingSettingsOnServer(CSharingSettingData* onServer, kprestclient::CReadState* read, QByteArray* stored)
{
    *read = kprestclient::CReadState();
    const QTemporaryDir folder;
    if (!folder.isValid())
        return -1;
    const QString name = QString::fromLatin1(kSharingFileName);
    kprestclient::CReadState fetched;
    const int result = fetchSettingFileFromServer(name, folder.path(), &fetched);
    if (result != 0)
        return result;
    if (fetched.isNone()) {
        *read = fetched;
        return 0;
    }
    // Element by element over what it holds, as the start-up takes the server's file.
    CSettingData parsed(nullptr);
    *parsed.getSharingSettingData() = *onServer;
    QString error;
    if (!readSettingDocument(folder.filePath(name), &parsed, &error)) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Cannot read the server's sharing setting file: %1").arg(error));
        return kSharingUnreadable;
    }
    if (stored) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        *stored = file.readAll();
    }
    *onServer = parsed.refSharingSettingData();
    *read = fetched;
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

namespace {
QString& unreadableName()
{
    static QString name;
    return name;
}
} // namespace

QString unreadableServerSharingFile()
{
    return unreadableName();
}

int storeSharingSettings(CSettingData* settings, bool* written, EShareBy by, QWidget* askParent)
{
    if (written)
        *written = false;
    unreadableName().clear();
    setSharingSecretsKept({});
    const bool kept = by == EShareBy::eSettingsDialog
                      || settings->refLocalSettingData().getSettingLocation() == QLatin1String("Server");
    const bool toServer = kept && isServerOnThisComputer(configuredServerAddress());
    const CSharingSettingData before = settings->refSharingSettingData();
    const CSharingSettingData* base = settings->sharingBase();
    // The values changed here since the base; with none, the server's copy is
    // not this holder's to touch.
    const QStringList mine = base ? settingfields::changedSharingFields(before, *base) : QStringList();
    const bool changedHere = !base || !mine.isEmpty();

    const QString path = sharingFilePath();
    QFile current(path);
    const bool existed = current.open(QIODevice::ReadOnly);
    const QByteArray former = existed ? current.readAll() : QByteArray();
    current.close();

    kprestclient::CReadState serverRead;
    QByteArray onServer;
    QByteArray document;
    if (toServer && changedHere && base) {
        CSharingSettingData serverSettings = *base;
        const int read = readSharingSettingsOnServer(&serverSettings, &serverRead, &onServer);
        if (read != 0) {
            Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                       QStringLiteral("The server's sharing settings could not be read; nothing is stored"));
            if (read == kSharingUnreadable)
                unreadableName() = QString::fromLatin1(kSharingFileName);
            return read;
        }
        if (serverRead.isFound()) {
            // Only what changed here goes onto the server's text; every other
            // value stays as the server stores it, byte for byte.
            const QStringList theirs = settingfields::changedSharingFields(serverSettings, *base);
            QStringList clashing;
            for (const QString& field : mine) {
                if (theirs.contains(field)
                    && settingfields::sharingFieldValue(before, field)
                           != settingfields::sharingFieldValue(serverSettings, field))
                    clashing.append(field);
            }
            QStringList fields = mine;
            if (!clashing.isEmpty() && !CServerCopyGuard::askReplace(askParent, CServerCopyGuard::eSharedSettings)) {
                for (const QString& field : qAsConst(clashing))
                    fields.removeAll(field);
            }
            // A password the clinic's key is needed for keeps the server's text; the caller says why.
            const QStringList kept = settingfields::unencipherableSecrets(before, fields);
            for (const QString& field : kept)
                fields.removeAll(field);
            setSharingSecretsKept(kept);
            QString error;
            if (!settingfields::patchSharingDocument(onServer, before, fields, &document, &error)) {
                Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                           QStringLiteral("The change cannot be put onto the server's sharing "
                                                          "setting file: %1; nothing is stored")
                                               .arg(error));
                return kSharingUnreadable;
            }
            // The holder holds what the file now holds, read as the server's copy was.
            CSettingData result(nullptr);
            *result.getSharingSettingData() = *base;
            QBuffer buffer(&document);
            buffer.open(QIODevice::ReadOnly);
            CSettingReader reader(&result);
            if (!reader.read(&buffer)) {
                Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                           QStringLiteral("The merged sharing setting file does not read: %1")
                                               .arg(reader.errorString()));
                return -1;
            }
            *settings->getSharingSettingData() = result.refSharingSettingData();
        }
    }
    if (document.isEmpty() && !sharingDocumentForFile(path, settings, &document)) {
        *settings->getSharingSettingData() = before;
        return -1;
    }

    bool changed = false;
    if (!writeSettingBytes(path, document, &changed)) {
        *settings->getSharingSettingData() = before;
        return -1;
    }
    if (written)
        *written = changed;
    if (!toServer || !changedHere)
        return 0;
    // Without a base only a changed file is sent; with one, whatever the server lacks.
    const bool send = base ? serverRead.isNone() || document != onServer : changed;
    // With a base, nothing to send means the server holds all of it, a kept change too.
    if (!send && (base || !sharingSettingsUnsent())) {
        if (base)
            settleUnsent();
        settings->setSharingBase(settings->refSharingSettingData());
        return 0;
    }
    // Kept before it goes, so that a send the program does not live to end
    // is finished by the outbox after a restart; an earlier kept change goes with it.
    const bool unsent = keepUnsent(serverRead.isFound() ? onServer : QByteArray());
    const int uploaded = uploadSharingFile();
    if (uploaded == 0) {
        settleUnsent();
        settings->setSharingBase(settings->refSharingSettingData());
        return 0;
    }
    // A server that answers refused the file: this computer keeps what the
    // server keeps. One that stopped answering may take it later: the change
    // stays kept here and the outbox sends it.
    kprestclient::CReadState answered;
    if (unsent
        && listSettingFilesOnServer(CCommonstore::getInstance().getHttpClient(), QString::fromLatin1(kSharingFileName),
                                    &answered)
               != 0) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("The sharing setting file is kept unsent (%1)").arg(uploaded));
        return 0;
    }
    // The server keeps its copy, so this computer keeps what it held too.
    settleUnsent();
    *settings->getSharingSettingData() = before;
    kalvora::CDurableFile back(path);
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
