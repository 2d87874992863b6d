#include "tag/ctagfilemanager.h"

#include "appfolders.h"
#include "ctagbridge.h"
#include "ctaginforeader.h"
#include "ctaginfowriter.h"
#include "hub/ccommonstore.h"
#include "languagetable.h"
#include "logsink.h"
#include "tag/ctaginfo.h"
#include "tag/tagmerge.h"
#include "transfer/cdurablegroup.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/cservercopyguard.h"
#include "creadresult.h"
#include "creplybound.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include "cdurablefile.h"
#include <QSet>

namespace kalvora {

namespace {

const int kFailed = -1;

// The local path of a bare file name in the tag folder; false for a name that
// is empty or has a folder part.
bool localPath(const QString& fileName, QString* path)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return false;
    *path = CTagFileManager::getTagFolder() + QLatin1Char('/') + fileName;
    return true;
}

QString recordsetFileName(const QString& imageFileName, const QDate& date, int number, const QString& extension)
{
    return QStringLiteral("%1_rs%2_%3.%4")
        .arg(QFileInfo(imageFileName).baseName(), QLocale::c().toString(date, QStringLiteral("yyyyMMdd")),
             QString::number(number), extension);
}

// Writes the tag through a temporary file that replaces the real one only
// when everything was written; in `group`, made durable by its commit.
bool saveTag(CTagInfo* tagInfo, const QString& path, CDurableGroup* group)
{
    // Patched onto the document it was read from: what it did not change
    // stays as read, elements of other installations included.
    const QByteArray bytes = patchedTagText(*tagInfo);
    if (group) {
        if (bytes.isEmpty()) {
            group->setFailed();
            return false;
        }
        if (!group->write(path, bytes))
            return false;
        tagInfo->setReadText(bytes);
        return true;
    }
    kalvora::CDurableFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    tagInfo->setReadText(bytes);
    return true;
}

kprestclient::CHttpClient* httpClient() { return CCommonstore::getInstance().getHttpClient(); }

QByteArray fileDigest(const QString& path) { return CServerCopyGuard::baseOfFile(path); }

// What the ".server" record says when the server had no such file when read.
const QByteArray& kAbsentOnServer = CServerCopyGuard::absentBase();

// The tag files whose last download failed, the server not saying it has
// none, while their local copy stayed.
QSet<QString>& readWithoutServer()
{
    static QSet<QString> names;
    return names;
}

enum class ServerCopy { Unknown, Local, Absent };

// Remembers which server copy the local file is (its bytes now), that the
// server had none, or forgets it.
void recordServerCopy(const QString& fileName, ServerCopy copy)
{
    QString path;
    if (!localPath(fileName, &path))
        return;
    readWithoutServer().remove(fileName);
    const QByteArray digest = copy == ServerCopy::Local    ? fileDigest(path)
                              : copy == ServerCopy::Absent ? kAbsentOnServer
                                                           : QByteArray();
    // In the open group, so that the record is durable with the file it names.
    const QString record = path + CServerCopyGuard::recordSuffix();
    if (digest.isEmpty()) {
        QFile::remove(record);
        return;
    }
    if (!CDurableGroup::writeFile(CDurableGroup::current(), record, digest)) {
        QFile::remove(record);
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Cannot record the server copy of the tag file: %1").arg(fileName));
    }
}

// The tag files downloaded in the open read round, with their answers (0,
// or the code of a server that has none, with that read's state); empty
// outside a round.
struct SRoundDownload
{
    int result = 0;
    kprestclient::CReadState read;
};
int g_readRounds = 0;
QHash<QString, SRoundDownload>& roundDownloads()
{
    static QHash<QString, SRoundDownload> downloads;
    return downloads;
}

// The round's earlier answer for a tag file, when it still holds: the local
// file unchanged since the server gave it, or nothing sent to the server since
// it said it had none.
bool answeredInRound(const QString& fileName, const QString& path, kprestclient::CReadState* state, int* result)
{
    const auto it = roundDownloads().constFind(fileName);
    if (g_readRounds == 0 || it == roundDownloads().constEnd())
        return false;
    const QByteArray read = CTagFileManager::serverCopyRead(fileName);
    if (it->result == 0 ? read.isEmpty() || fileDigest(path) != read : read != kAbsentOnServer)
        return false;
    if (state)
        *state = it->read;
    *result = it->result;
    return true;
}

// Files whose last download failed without the server saying it has none.
QSet<QString>& unanswered()
{
    static QSet<QString> names;
    return names;
}

int download(int fileType, const QString& fileName, kprestclient::CReadState* state = nullptr)
{
    QString path;
    int result = CFileTransferHelper::kRefused;
    if (localPath(fileName, &path) && fileType == CTagFileManager::kTagFileType && CTagFileManager::isUnsent(fileName)
        && QFileInfo(path).isFile()) {
        // The local file is newer than the server's.
        Logsink::GetInstance().Log("Main", Logsink::Info,
                                   QStringLiteral("Tag file kept, not yet sent: %1").arg(fileName));
        return 0;
    }
    const bool tag = fileType == CTagFileManager::kTagFileType;
    if (localPath(fileName, &path) && tag && answeredInRound(fileName, path, state, &result)) {
        if (result != 0)
            QFile::remove(path);
        return result;
    }
    if (localPath(fileName, &path)) {
        kprestclient::CHttpClient* client = httpClient();
        kprestclient::CReadState read;
        result = client ? CFileTransferHelper::downloadPatientFileFromServer(
                              client, fileType, fileName, CTagFileManager::getTagFolder(), &read)
                        : kFailed;
        const bool absent = result != 0 && read.isNone();
        if (state)
            *state = read;
        // Only the server's word that it has no such file removes the local
        // copy; after a failed read it stays, with the record of the server
        // copy it was, for the next edit's base.
        if (result != 0 && absent)
            QFile::remove(path);
        if (result != 0 && !absent)
            unanswered().insert(fileName);
        else
            unanswered().remove(fileName);
        // A tag the server lacks is made here; one another workstation
        // stores meanwhile is then a change on the server as well.
        if (tag && (result == 0 || absent))
            recordServerCopy(fileName, result == 0 ? ServerCopy::Local : ServerCopy::Absent);
        if (tag && result != 0 && !absent && QFileInfo(path).isFile())
            readWithoutServer().insert(fileName);
        if (tag && g_readRounds > 0 && (result == 0 || absent))
            roundDownloads().insert(fileName, {result, read});
    }
    if (result != 0)
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Failed to download tag file: %1").arg(result));
    return result;
}

int overwrite(int fileType, const QString& fileName)
{
    QString path;
    if (!localPath(fileName, &path))
        return CFileTransferHelper::kRefused;
    kprestclient::CHttpClient* client = httpClient();
    const int result = client ? CFileTransferHelper::overwritePatientFile(client, fileType, fileName, path) : kFailed;
    if (result == 0 && fileType == CTagFileManager::kTagFileType)
        recordServerCopy(fileName, ServerCopy::Local);
    return result;
}

} // namespace

QString CTagFileManager::getTagFolder() { return getImagesFolder(); }

void CTagFileManager::setUnsent(const QString& fileName, bool unsent, const QByteArray& base)
{
    QString path;
    if (!localPath(fileName, &path))
        return;
    if (!unsent) {
        COutbox::take(COutbox::eTag, fileName);
        return;
    }
    COutbox::SItem item;
    if (!COutbox::find(COutbox::eTag, fileName, &item))
        item.base = serverCopyRead(fileName);
    item.kind = COutbox::eTag;
    item.name = fileName;
    item.path = path;
    item.fileType = kTagFileType;
    if (!base.isEmpty())
        item.base = base;
    if (!COutbox::put(item))
        Logsink::GetInstance().Log("Main", Logsink::Warning, QStringLiteral("Cannot mark the tag file unsent: %1").arg(fileName));
}

bool CTagFileManager::isUnsent(const QString& fileName)
{
    return COutbox::holds(COutbox::eTag, fileName);
}

bool CTagFileManager::holdsEdit(const QString& fileName)
{
    QString path;
    return isUnsent(fileName) || (localPath(fileName, &path) && CServerCopyGuard::isEdited(path));
}

int CTagFileManager::sendUnsentTagFiles()
{
    int left = 0;
    for (const COutbox::SItem& item : COutbox::items(COutbox::eTag)) {
        const int result = COutbox::send(item);
        if (result != 0 && result != COutbox::kRefused)
            ++left;
    }
    return left;
}

namespace {
// The outbox sends waiting tags through this.
[[maybe_unused]] const bool kSendsTags = COutbox::setSender(
    COutbox::eTag, {&CTagFileManager::sendOutboxItem, {}, {}, {}, [] { return QStringList {CTagFileManager::getTagFolder()}; }});
} // namespace

int CTagFileManager::sendOutboxItem(const COutbox::SItem& item)
{
    QString path;
    kprestclient::CHttpClient* client = httpClient();
    if (!localPath(item.name, &path) || !client)
        return kFailed;
    // One another workstation stored meanwhile is not replaced unasked:
    // it waits for the next save of its image, which asks.
    bool changed = false;
    bool fromHere = false;
    const int checked = checkServerCopy(item.name, item.base, &changed, &fromHere);
    if (checked != 0)
        return checked;
    if (changed)
        return COutbox::kChangedElsewhere;
    if (fromHere) {
        // Taken by an earlier send whose answer was lost.
        recordServerCopy(item.name, ServerCopy::Local);
        return 0;
    }
    // A tag the server had none of when it was read goes as new; any other replaces the server's.
    int result = item.base == kAbsentOnServer ? kFailed : overwriteTagFile(item.name);
    if (result != 0)
        result = CFileTransferHelper::uploadPatientFile(client, kTagFileType, QString(), path, item.name, nullptr);
    if (result == 0)
        recordServerCopy(item.name, ServerCopy::Local);
    return result;
}

QByteArray CTagFileManager::serverCopyRead(const QString& fileName)
{
    QString path;
    if (!localPath(fileName, &path))
        return {};
    return CServerCopyGuard::recordedCopy(path);
}

int CTagFileManager::checkServerCopy(const QString& fileName, bool* changedOnServer)
{
    return checkServerCopy(fileName, serverCopyRead(fileName), changedOnServer);
}

int CTagFileManager::checkServerCopy(const QString& fileName, const QByteArray& base, bool* changedOnServer)
{
    return checkServerCopy(fileName, base, changedOnServer, nullptr);
}

int CTagFileManager::checkServerCopy(const QString& fileName, const QByteArray& base, bool* changedOnServer,
                                     bool* fromHere)
{
    if (fromHere)
        *fromHere = false;
    kprestclient::CHttpClient* client = httpClient();
    if (!client) {
        *changedOnServer = false;
        return base.isEmpty() ? 0 : kFailed;
    }
    // Only a copy still waiting to be sent is this workstation's own: a local
    // copy read from the server (another workstation's save) is no send of ours.
    QString own;
    if (fromHere && (!isUnsent(fileName) || !localPath(fileName, &own) || !QFileInfo(own).isFile()))
        own.clear();
    return CServerCopyGuard::checkServerCopy(fileName, base,
                                    [client, fileName](const QString& folder, kprestclient::CReadState* read) {
                                        return CFileTransferHelper::downloadPatientFileFromServer(
                                            client, kTagFileType, fileName, folder, read);
                                    },
                                    changedOnServer, own, fromHere);
}

CTagFileManager::CReadRound::CReadRound() { ++g_readRounds; }

CTagFileManager::CReadRound::~CReadRound()
{
    if (--g_readRounds == 0)
        roundDownloads().clear();
}

void CTagFileManager::makeTagFolder()
{
    const QDir folder(getTagFolder());
    if (!folder.exists())
        QDir().mkpath(folder.absolutePath());
}

QString CTagFileManager::getKVATagFileName(const QDate& recordsetDate, int recordsetNumber,
                                           const QString& imageFileName)
{
    return recordsetFileName(imageFileName, recordsetDate, recordsetNumber, QStringLiteral("kavrtag"));
}

QString CTagFileManager::getKVATagBackupFileName(const QDate& recordsetDate, int recordsetNumber,
                                                 const QString& imageFileName)
{
    return recordsetFileName(imageFileName, recordsetDate, recordsetNumber, QStringLiteral(".bkg.kavrtag"));
}

QString CTagFileManager::getX9TagFileName(const QString& imageFileName)
{
    return QFileInfo(imageFileName).baseName() + QStringLiteral(".tag");
}

QSharedPointer<CTagInfo> CTagFileManager::createTagFile(const QString& fileName)
{
    QString path;
    if (!localPath(fileName, &path))
        return {};
    makeTagFolder();
    QSharedPointer<CTagInfo> tagInfo(new CTagInfo);
    tagInfo->setXmlVersion(QStringLiteral("1.0"));
    tagInfo->setVersion(CTagInfo::DATA_VERSION);
    tagInfo->setLocale(getLocaleName());
    return saveTag(tagInfo.data(), path, CDurableGroup::current()) ? tagInfo : QSharedPointer<CTagInfo>();
}

QSharedPointer<CTagInfo> CTagFileManager::readTagFile(const QString& fileName)
{
    QString path;
    if (!localPath(fileName, &path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QSharedPointer<CTagInfo> tagInfo(new CTagInfo);
    CTagReader reader(tagInfo.data());
    return reader.read(&file) ? tagInfo : QSharedPointer<CTagInfo>();
}

int CTagFileManager::writeTagFile(const QSharedPointer<CTagInfo>& tagInfo, const QString& fileName,
                                  CDurableGroup* group)
{
    QString path;
    if (!tagInfo || !localPath(fileName, &path))
        return kFailed;
    makeTagFolder();
    return saveTag(tagInfo.data(), path, group) ? 0 : kFailed;
}

QSharedPointer<CTagbridge> CTagFileManager::createX9TagFile(const QString& fileName)
{
    QString path;
    if (!localPath(fileName, &path))
        return {};
    makeTagFolder();
    QSharedPointer<CTagbridge> tag(new CTagbridge);
    return writeX9TagFile(tag, fileName) == 0 ? tag : QSharedPointer<CTagbridge>();
}

QSharedPointer<CTagbridge> CTagFileManager::readX9TagFile(const QString& fileName)
{
    QString path;
    if (!localPath(fileName, &path))
        return {};
    makeTagFolder();
    QSharedPointer<CTagbridge> tag(new CTagbridge);
    if (tag->readTag(path) == 0)
        return tag;
    // Larger than any tag (an earlier download the server sent without end):
    // no visit can read it, so the next one fetches the file again.
    if (QFileInfo(path).size() > kprestclient::CReplyBound::kDocumentBytes && !isUnsent(fileName)) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Tag file removed, larger than any tag: %1").arg(fileName));
        QFile::remove(path);
    }
    return {};
}

int CTagFileManager::writeX9TagFile(const QSharedPointer<CTagbridge>& tag, const QString& fileName,
                                    CDurableGroup* group)
{
    QString path;
    if (!tag || !localPath(fileName, &path))
        return kFailed;
    makeTagFolder();
    if (!group)
        return tag->writeTag(path);
    QByteArray bytes;
    if (tag->tagBytes(&bytes, path) != 0) {
        group->setFailed();
        return kFailed;
    }
    QString error;
    if (!group->write(path, bytes, &error)) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Failed to write the tag file. - %1: %2").arg(path, error));
        return kFailed;
    }
    return 0;
}

int CTagFileManager::downloadTagFile(const QString& fileName) { return download(kTagFileType, fileName); }

int CTagFileManager::downloadTagFile(const QString& fileName, kprestclient::CReadState* read)
{
    if (read)
        *read = kprestclient::CReadState();
    return download(kTagFileType, fileName, read);
}

bool CTagFileManager::isReadWithoutServer(const QString& fileName)
{
    QString path;
    return readWithoutServer().contains(fileName) && localPath(fileName, &path) && QFileInfo(path).isFile();
}

int CTagFileManager::downloadX9TagFile(const QString& fileName)
{
    QString path;
    if (localPath(fileName, &path) && QFileInfo(path).isFile())
        return 0;
    return download(kX9TagFileType, fileName);
}

int CTagFileManager::downloadX9TagFileOfImage(const QString& imageFileName)
{
    return downloadX9TagFile(getX9TagFileName(imageFileName));
}

bool CTagFileManager::isUnansweredDownload(const QString& fileName) { return unanswered().contains(fileName); }

int CTagFileManager::overwriteTagFile(const QString& fileName) { return overwrite(kTagFileType, fileName); }

int CTagFileManager::overwriteX9TagFile(const QString& fileName) { return overwrite(kX9TagFileType, fileName); }

int CTagFileManager::uploadTagFile(const QDate& recordsetDate, int recordsetNumber, const QString& imageFileName)
{
    const QString fileName = getKVATagFileName(recordsetDate, recordsetNumber, imageFileName);
    QString path;
    if (!localPath(fileName, &path))
        return CFileTransferHelper::kRefused;
    kprestclient::CHttpClient* client = httpClient();
    // The server keeps the file under the recordset's name for the image.
    const int result = client ? CFileTransferHelper::uploadPatientFile(client, kTagFileType, QString(), path, fileName,
                                                                       nullptr)
                              : kFailed;
    if (result == 0)
        recordServerCopy(fileName, ServerCopy::Local);
    return result;
}

int CTagFileManager::startTagFileUpload(const QDate& recordsetDate, int recordsetNumber,
                                        const QString& imageFileName, CRequestGroup* group,
                                        std::function<void(int)> done)
{
    const QString fileName = getKVATagFileName(recordsetDate, recordsetNumber, imageFileName);
    QString path;
    kprestclient::CHttpClient* client = httpClient();
    if (!localPath(fileName, &path) || !client)
        return -1;
    return CFileTransferHelper::startPatientFileUpload(client, kTagFileType, QString(), path, fileName, group,
                                                       [fileName, done](int result) {
                                                           if (result == 0)
                                                               recordServerCopy(fileName, ServerCopy::Local);
                                                           if (done)
                                                               done(result);
                                                       });
}

int CTagFileManager::uploadX9TagFile(const QString& imageFileName)
{
    const QString fileName = getX9TagFileName(imageFileName);
    QString path;
    if (!localPath(fileName, &path))
        return CFileTransferHelper::kRefused;
    kprestclient::CHttpClient* client = httpClient();
    return client ? CFileTransferHelper::uploadPatientFile(client, path, imageFileName, nullptr) : kFailed;
}

int CTagFileManager::startX9TagFileUpload(const QString& imageFileName, CRequestGroup* group,
                                          std::function<void(int)> done)
{
    QString path;
    kprestclient::CHttpClient* client = httpClient();
    if (!localPath(getX9TagFileName(imageFileName), &path) || !client)
        return -1;
    // As uploadX9TagFile: the server names the tag after the image.
    return CFileTransferHelper::startPatientFileUpload(client, kX9TagFileType, QString(), path, imageFileName, group,
                                                       std::move(done));
}

} // namespace kalvora
