/*
 * Moves layout files, their thumbnails and the visible layout list between the local folders and
 * the server. Missing files come down as one archive that is unpacked entry by entry, while the
 * visible layout list is merged by name with the server's before it replaces it. Work that can
 * wait lives in COutbox under the file name: joinOutbox registers sendOutboxItem, and
 * sendUnsentLayouts hands the waiting items to COutbox::send in a fixed order. CServerCopyGuard
 * keeps a record of each custom layout as the server last held it, so a successful transfer or
 * deletion has to update that record too.
 */
#include "clayoutfilemanager.h"

#include "creadresult.h"
#include "cvisiblelayoutlist.h"
#include "cziphelper.h"
#include "chttpclient.h"
#include "localcopyname.h"
#include "hub/ccommonstore.h"
#include "layoutkeys.h"
#include "logsink.h"
#include "programfolders.h"
#include "settingshare.h"
#include "translation.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/cservercopyguard.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include "cdurablefile.h"
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace kalvora {

namespace {

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Main", level, text); }

// The flag `read` tells a list that is really empty from one that could not be read. The callers
// check it before they use the names.
struct SVisibleList
{
    QStringList defaults;
    QStringList customs;
    bool read = false;
};

SVisibleList readVisibleList(const QByteArray& bytes)
{
    SVisibleList list;
    // Empty bytes leave `read` false. A missing file and an unknown merge base both arrive here
    // that way, so both count as "no list" and not as a list without names.
    if (bytes.isEmpty())
        return list;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    CVisibleLayoutListReader reader;
    list.read = reader.read(&buffer);
    list.defaults = reader.getDefaultLayouts();
    list.customs = reader.getCustomLayouts();
    return list;
}

// A file that cannot be opened gives the same empty result as an empty file; readVisibleList turns
// both into an unread list.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The server's names with the ones `mine` shows or hides since `base`.
QStringList mergedNames(const QStringList& base, const QStringList& mine, const QStringList& server)
{
    // With base {A, B}, mine {A, C} and server {A, B, D}: A stays because mine has it, B goes
    // because it was in the base and mine dropped it, D stays because the base never had it, and C
    // is appended as new here. The result is {A, D, C}, in the server's order with the local
    // additions last.
    QStringList merged;
    for (const QString& name : server) {
        if (mine.contains(name) || !base.contains(name))
            merged << name;
    }
    for (const QString& name : mine) {
        // A name in both base and mine but not on the server was hidden by another workstation, so
        // it is not brought back. The check on `merged` keeps a name that both sides added from
        // appearing twice.
        if (!base.contains(name) && !merged.contains(name))
            merged << name;
    }
    return merged;
}

// Names of `mine` the server has too: the base of a list whose base is not
// known, so that the merge hides nothing and shows the rest of both.
QStringList common(const QStringList& mine, const QStringList& server)
{
    // With mine {A, C} and server {A, B} the base becomes {A}. The merge then keeps A and B and
    // appends C, so without a known base names are only added.
    QStringList both;
    for (const QString& name : mine) {
        if (server.contains(name))
            both << name;
    }
    return both;
}

// The outbox keeps the list's base as its bytes (the merge needs the names, not a digest).
const QByteArray kListBasePrefix = QByteArrayLiteral("list:");
QByteArray encodedListBase(const QByteArray& bytes)
{
    // Empty bytes stay empty instead of becoming a bare prefix, so an unknown base is still
    // unknown after it has been through the outbox.
    return bytes.isEmpty() ? QByteArray() : kListBasePrefix + bytes.toBase64();
}
QByteArray decodedListBase(const QByteArray& base)
{
    // A base without the prefix was not written by encodedListBase. It decodes to nothing, and the
    // merge then falls back to the names both lists share.
    return base.startsWith(kListBasePrefix) ? QByteArray::fromBase64(base.mid(kListBasePrefix.size())) : QByteArray();
}

// A custom layout file as the server holds it now (downloaded or sent):
// recorded beside it, so that a change whose mark was lost is found as
// unsent work at start-up (COutbox::markUnsentEdits).
void recordCustomLayout(const QString& path)
{
    // Thumbnails and viewer layouts are passed over silently, so callers may hand in any file they
    // have just stored. The folder must be the custom folder itself, not one below it.
    const QFileInfo file(path);
    if (file.suffix().compare(QLatin1String("lay"), Qt::CaseInsensitive) == 0
        && file.absolutePath() == QFileInfo(getCustomLayoutFolder()).absoluteFilePath())
        CServerCopyGuard::recordCopy(path, CServerCopyGuard::baseOfFile(path));
}

// The item of a custom layout of the custom folder, from its name.
bool customLayoutItem(const QString& name, COutbox::SItem* item)
{
    // The item is written only once the name has passed. Names beginning with "VWR" are turned
    // down because layoutPath would place them in the viewer folder, outside the custom folder
    // this item stands for.
    if (!CLayoutFileManager::isBareFileName(name) || name.startsWith(QLatin1String("VWR"))
        || !name.endsWith(QLatin1String(".lay"), Qt::CaseInsensitive))
        return false;
    item->kind = COutbox::eLayout;
    item->name = name;
    item->path = CLayoutFileManager::layoutPath(name);
    item->fileType = CLayoutFileManager::kCustomLayouts;
    return true;
}

// A layout's deletion kept in the outbox (its item's details).
const QString kDeletion = QStringLiteral("deletion");

// A missing key reads as false, so an item without details counts as a file to send.
bool isDeletion(const COutbox::SItem& item) { return item.details.value(kDeletion).toBool(); }

QString describeLayoutItem(const COutbox::SItem& item)
{
    if (!isDeletion(item))
        return msg("Layout %1").arg(item.name);
    // runDeletion adds "refused" with the name of the file the server turned down; its presence
    // alone switches the text from a waiting deletion to a failed one.
    if (item.details.contains(QStringLiteral("refused")))
        return msg("The layout %1 was not deleted on the server: the server refused to delete %2. It may show "
                   "again on other workstations; delete it again there.")
            .arg(item.name, item.details.value(QStringLiteral("refused")).toString());
    // The list of files includes the layout itself, so three files are told as two thumbnails. The
    // lower bound of 0 covers details without any files.
    return msg("Deletion of layout %1 and its %2 thumbnails")
        .arg(item.name)
        .arg(std::max(0, int(item.details.value(QStringLiteral("files")).toArray().size()) - 1));
}

// The deletion's files from its "done" on (the layout, then its
// thumbnails), each noted done while it is kept: the names not deleted.
// A file the server refuses for good (COutbox::ERemoval::eRefused) ends
// the deletion: noted as "refused", *refused set.
QStringList runDeletion(const QString& name, const QJsonObject& details, bool kept, bool* refused = nullptr)
{
    const QJsonArray files = details.value(QStringLiteral("files")).toArray();
    QStringList left;
    for (const QJsonValue& file : files)
        left << file.toString();
    // `done` counts the files already gone. With files {P.lay, P_1.png, P_2.png} and done 1,
    // `left` starts as the two pictures and the loop begins at step 1. A count past the end leaves
    // nothing, which the callers take as finished.
    const int done = std::max(0, details.value(QStringLiteral("done")).toInt());
    left = left.mid(done);
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    // `step` indexes the full list even when resuming, since index 0 alone marks the layout.
    // Without a client the loop does not run and all remaining names are returned as not deleted.
    for (int step = done; step < files.size() && client; ++step) {
        const QString file = files.at(step).toString();
        if (!CLayoutFileManager::isBareFileName(file))
            return left;
        const int type = step == 0 ? CLayoutFileManager::kCustomLayouts : CLayoutFileManager::kCustomThumbnails;
        // Starts as an ordinary failure, so the deletion is given up for good only when the
        // outcome is set to eRefused. After other failures the remaining names can be tried again.
        COutbox::ERemoval end = COutbox::ERemoval::eFailed;
        if (COutbox::removeSystemFile(CFileTransferHelper::fileTypeCode(type), file, &end) != 0) {
            if (end == COutbox::ERemoval::eRefused) {
                if (refused)
                    *refused = true;
                if (kept)
                    COutbox::noteHeld(COutbox::eLayout, name,
                                      [file](QJsonObject& held) { held.insert(QStringLiteral("refused"), file); });
            }
            return left;
        }
        // The server holds no copy of it now.
        if (type == CLayoutFileManager::kCustomLayouts)
            CServerCopyGuard::recordCopy(CLayoutFileManager::layoutPath(file), QByteArray());
        // `left` and the stored "done" advance together after each confirmed file: step 0 stores
        // 1. A run that is cut off can therefore resume at the first file not yet noted.
        left.removeFirst();
        if (kept)
            COutbox::noteHeld(COutbox::eLayout, name,
                              [step](QJsonObject& held) { held.insert(QStringLiteral("done"), step + 1); });
    }
    return left;
}

} // namespace

// Records the deletion in the outbox, runs it at once and then settles the record by the outcome.
// The returned names are those still on the server as far as is known; an empty list means
// everything went.
QStringList CLayoutFileManager::deleteLayout(const QString& fileName, const QStringList& thumbnails)
{
    // The name is handed back as not deleted, and no outbox item is made for it.
    if (!isBareFileName(fileName))
        return QStringList {fileName};
    COutbox::SItem item;
    item.kind = COutbox::eLayout;
    item.name = fileName;
    // The mark holds the whole deletion: it is the item's file.
    item.path = COutbox::markPath(COutbox::eLayout, fileName);
    // The layout must stay first: runDeletion deletes index 0 as a custom layout and everything
    // after it as a thumbnail.
    item.details = QJsonObject {{kDeletion, true},
                                {QStringLiteral("files"), QJsonArray::fromStringList(QStringList {fileName} + thumbnails)},
                                {QStringLiteral("done"), 0}};
    // Kept before the first request goes out, so the remaining work is not lost if the program
    // ends halfway. While the item is held, sendOutboxItem answers kUnderWay instead of starting a
    // second run.
    const bool kept = COutbox::keepHeld(item);
    if (!kept)
        log(Logsink::Warning, QStringLiteral("The deletion of layout %1 is not kept on this computer").arg(fileName));
    bool refused = false;
    // The item is taken out when all files are gone, when it was never kept or when the server
    // refused. Otherwise it is released, and a later pass of the outbox resumes it from its "done"
    // count.
    const QStringList left = runDeletion(fileName, item.details, kept, &refused);
    // A refusal is the server's for good: told by the caller, nothing waits.
    if (left.isEmpty() || !kept || refused)
        COutbox::takeHeld(COutbox::eLayout, fileName);
    else
        COutbox::releaseHeld(COutbox::eLayout, fileName);
    return left;
}

bool CLayoutFileManager::isBareFileName(const QString& name)
{
    // On Windows "C:a.lay" holds no separator but still points to the current folder of drive C,
    // so the separator checks alone would let it through. Both kinds of slash are rejected on
    // every platform.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !drive.match(name).hasMatch();
}

QString CLayoutFileManager::layoutPath(const QString& fileName)
{
    // The prefix is matched with its case, so "vwr1.lay" counts as a custom layout. The name is
    // only joined to the folder; callers check it with isBareFileName beforehand.
    const QString folder = fileName.startsWith(QLatin1String("VWR")) ? getViewerLayoutFolder() : getCustomLayoutFolder();
    return folder + QLatin1Char('/') + fileName;
}

// The visible layout list is fetched as a single file and replaces the local one. The other types
// are listed first, and only names with no local file are downloaded.
int CLayoutFileManager::downloadLayouts(int type)
{
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    if (type == kVisibleLayoutList) {
        // The folder has to exist before the staging folder can be created inside it.
        QDir().mkpath(getViewerLayoutFolder());
        // A list the server refused stays this workstation's until it is taken.
        const QString local = getViewerLayoutFolder() + QLatin1Char('/') + layoutkeys::VISIBLE_LAYOUT_LIST_FILE;
        // Local changes go up first, because the download below would otherwise overwrite a list
        // that has not been sent.
        sendUnsentLayouts();
        // A waiting item protects the local list only while the file exists. If it is gone, the
        // server's list is taken after all.
        if (COutbox::holds(COutbox::eLayout, layoutkeys::VISIBLE_LAYOUT_LIST_FILE) && QFileInfo::exists(local)) {
            log(Logsink::Warning, QStringLiteral("The server still refuses the visible layout list; the local one is kept"));
            return 0;
        }
        // The server's list replaces the local one only once it came and reads.
        const QTemporaryDir staging(getViewerLayoutFolder() + QStringLiteral("/.download-XXXXXX"));
        const QString name = layoutkeys::VISIBLE_LAYOUT_LIST_FILE;
        if (!staging.isValid()
            || CFileTransferHelper::downloadSystemFileFromServer(client, kVisibleLayoutList, name, staging.path()) != 0) {
            log(Logsink::Warning, QStringLiteral("Failed to download KalvoraVisibleLayoutList file"));
            return -1;
        }
        const QByteArray bytes = fileBytes(staging.filePath(name));
        if (!readVisibleList(bytes).read) {
            log(Logsink::Warning,
                QStringLiteral("The server's visible layout list could not be read; the local one is kept"));
            return -1;
        }
        kalvora::CDurableFile target(local);
        // The order matters: a short write ends the condition before commit() is reached, and the
        // method returns -1.
        if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit()) {
            log(Logsink::Warning, QStringLiteral("Cannot store the visible layout list %1").arg(local));
            return -1;
        }
        return 0;
    }

    QString folder = getViewerLayoutFolder();
    if (type == kCustomLayouts || type == kCustomThumbnails)
        folder = getCustomLayoutFolder();
    else if (type != kViewerLayouts && type != kViewerThumbnails)
        LOGSINK_ASSERT(0);

    QVector<QString> listed;
    const int listResult = CFileTransferHelper::getSystemFileList(client, type, &listed);
    if (listResult != 0)
        return listResult;
    if (listed.isEmpty())
        return 0;
    // mkpath also creates missing parents, so the viewer folder above the custom one comes into
    // being with it.
    QDir().mkpath(getCustomLayoutFolder());

    // The two vectors run in parallel: the type at an index belongs to the name at the same index.
    QVector<int> types;
    QVector<QString> names;
    for (const QString& name : qAsConst(listed)) {
        if (!isBareFileName(name)) {
            log(Logsink::Warning, QStringLiteral("Skipped the listed layout file name \"%1\"").arg(name));
            continue;
        }
        // A file that is already here is not fetched again, even when the server's differs, so a
        // local edit is not overwritten by this download.
        if (!QFileInfo::exists(folder + QLatin1Char('/') + name)) {
            types.append(type);
            names.append(name);
        }
    }
    if (names.isEmpty())
        return 0;

    const QString archive = QStringLiteral("ViewerLayouts.zip");
    const int result = CFileTransferHelper::downloadMultiFilesFromServer(client, types, names, folder, archive);
    if (result != 0) {
        log(Logsink::Warning, QStringLiteral("Failed to download viewer layout thumbnail files: %1").arg(result));
        return result;
    }
    // The requested names go along as a filter, so an entry the archive holds beyond them is
    // skipped instead of being written into the folder.
    return unzipLayouts(folder + QLatin1Char('/') + archive, folder, QStringList(names.cbegin(), names.cend()));
}

int CLayoutFileManager::unzipLayouts(const QString& archivePath, const QString& folder, const QStringList& onlyNames)
{
    unzFile handle = nullptr;
    if (CZipHelper::openZip(QFile::encodeName(archivePath).constData(), &handle) != 0)
        return -1;
    // A refused archive goes too: kept, it would only fill the folder.
    const auto refuse = [&](const QString& why) {
        log(Logsink::Warning, QStringLiteral("Cannot unpack %1: %2").arg(archivePath, why));
        // The handle is closed before the file is removed, since Windows does not normally delete
        // a file that is still open.
        CZipHelper::closeZip(handle);
        QFile::remove(archivePath);
        return -1;
    };
    unz_global_info global {};
    if (unzGetGlobalInfo(handle, &global) == UNZ_OK && global.number_entry == 0) {
        CZipHelper::closeZip(handle);
        return 0; // no entries is no error
    }
    QDir().mkpath(folder);
    // Checked before the entries are listed, so a listing never outgrows the bound.
    const int checked = CZipHelper::checkEntries(handle, QFile::encodeName(folder).constData(), kLayoutZipBound);
    if (checked != CZipHelper::eOk)
        return refuse(QString::number(checked));
    std::vector<SZipEntryInfo> entries;
    if (CZipHelper::listEntries(handle, &entries) != 0)
        return refuse(QStringLiteral("its entries cannot be listed"));
    QStringList written;
    for (const SZipEntryInfo& entry : entries) {
        const QString entryName = QString::fromLocal8Bit(entry.name.c_str());
        // The server packs custom layouts under "Custom/"; an entry in any
        // other folder gets a name of its own, never the one asked for.
        const QString custom = QStringLiteral("Custom/");
        // Only the leading "Custom/" is cut off: "Custom/A.lay" goes on as "A.lay", while
        // "Other/A.lay" is passed whole to localCopyName.
        const QString name = localCopyName(entryName.startsWith(custom) ? entryName.mid(custom.size()) : entryName);
        if (!isBareFileName(name)) // folder entries and "." or ".." stay out
            continue;
        // An empty filter lets every entry through. Names are compared without case, so "a.LAY" in
        // the archive answers a request for "A.lay".
        if (!onlyNames.isEmpty() && !onlyNames.contains(name, Qt::CaseInsensitive)) {
            log(Logsink::Warning, QStringLiteral("Skipped %1 of %2: it was not asked for").arg(entryName, archivePath));
            continue;
        }
        const QString target = folder + QLatin1Char('/') + name;
        // Looked up before extraction, because afterwards the file exists either way. Only files
        // this call created enter `written`, so the clean-up after a failure does not delete one
        // that was here before.
        const bool there = QFileInfo::exists(target);
        const int result = CZipHelper::extractEntry(handle, entry, QFile::encodeName(target).constData(), nullptr,
                                                    kLayoutZipBound);
        // This result costs only the one entry and the loop goes on. Any other failure gives up
        // the whole archive and removes the files it had newly created.
        if (result == CZipHelper::eBadArgument) {
            log(Logsink::Warning, QStringLiteral("Skipped %1 of %2: it leaves its folder").arg(entryName, archivePath));
            continue;
        }
        if (result != 0) {
            for (const QString& file : qAsConst(written))
                QFile::remove(file);
            return refuse(QStringLiteral("%1 failed (%2); the %3 files written are removed")
                              .arg(entryName).arg(result).arg(written.size()));
        }
        if (!there)
            written << target;
        // Recorded straight after unpacking, while the file still equals what the server sent; a
        // later edit then differs from the record.
        recordCustomLayout(target);
    }
    CZipHelper::closeZip(handle);
    return 0;
}

// A failed send of a layout or thumbnail is only returned, not queued: setUnsent is what puts such
// a file into the outbox. The visible layout list queues itself in storeVisibleLayoutList.
int CLayoutFileManager::uploadSystemFile(int type, const QString& localFilePath, const QString& name)
{
    // The visible layout list is shared by every workstation: it goes up only merged.
    if (type == kVisibleLayoutList)
        return storeVisibleLayoutList(localFilePath, QByteArray());
    QString serverName = name;
    const int result = CFileTransferHelper::uploadSystemFileToServer(CCommonstore::getInstance().getHttpClient(), type,
                                                                     localFilePath, &serverName);
    log(Logsink::Debug, QStringLiteral("Upload system file on server ret:%1").arg(result));
    if (result == 0 && type == kCustomLayouts)
        recordCustomLayout(localFilePath);
    return result;
}

QByteArray CLayoutFileManager::visibleLayoutListBytes(const QStringList& defaults, const QStringList& customs)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly | QIODevice::Text);
    CVisibleLayoutListWriter writer(defaults, customs);
    // A failed write gives empty bytes, which storeVisibleLayoutList treats as an unknown base.
    // Text mode matches the mode readVisibleList opens its buffer with.
    return writer.write(&buffer) ? buffer.data() : QByteArray();
}

// Fetches the server's list, merges the local changes since the base into it, writes the result to
// the local file and uploads that file. Every failure on the way ends at the bottom, where the
// list is put into the outbox for another attempt.
int CLayoutFileManager::storeVisibleLayoutList(const QString& localFilePath, const QByteArray& base)
{
    const QString name = layoutkeys::VISIBLE_LAYOUT_LIST_FILE;
    // A list still unsent was changed from the base it waits with.
    QByteArray from = base;
    COutbox::SItem item;
    // Suppose the list went from X to Y without being sent and now goes from Y to Z. The caller
    // passes Y, but the server never saw Y, so merging from X is what carries both changes over.
    if (COutbox::find(COutbox::eLayout, name, &item))
        from = decodedListBase(item.base);

    const QTemporaryDir folder;
    kprestclient::CReadState read;
    int result = folder.isValid() ? fetchSettingFileFromServer(name, folder.path(), &read) : -1;
    // A result of 0 says only that the request worked. Whether the server holds a list is a
    // separate answer in `read`.
    if (result == 0 && read.isFound()) {
        const SVisibleList server = readVisibleList(fileBytes(folder.filePath(name)));
        const SVisibleList mine = readVisibleList(fileBytes(localFilePath));
        if (!server.read || !mine.read) {
            log(Logsink::Warning, QStringLiteral("Cannot read the visible layout list %1")
                                      .arg(server.read ? localFilePath : QStringLiteral("of the server")));
            result = -1;
        } else {
            SVisibleList was = readVisibleList(from);
            if (!was.read) {
                was.defaults = common(mine.defaults, server.defaults);
                was.customs = common(mine.customs, server.customs);
            }
            const QStringList defaults = mergedNames(was.defaults, mine.defaults, server.defaults);
            const QStringList customs = mergedNames(was.customs, mine.customs, server.customs);
            // The local file is written before the upload because the upload sends that very file.
            // With base {A}, mine {A} and server {A, B} the merge gives {A, B}: the local file is
            // rewritten, and nothing is sent because the server's list is already the same.
            if ((defaults != mine.defaults || customs != mine.customs)
                && !CVisibleLayoutListWriter(defaults, customs).writeFile(localFilePath)) {
                log(Logsink::Warning, QStringLiteral("Cannot write the visible layout list %1").arg(localFilePath));
                result = -1;
            } else if (defaults == server.defaults && customs == server.customs) {
                // The server holds it already.
                COutbox::take(COutbox::eLayout, name);
                return 0;
            }
        }
        // Skipped when a list could not be read or the merge could not be written; `result` is -1
        // then and the list goes to the outbox.
        if (result == 0) {
            // The merge onto the list the server holds.
            QString serverName = name;
            result = CFileTransferHelper::uploadSystemFileToServer(CCommonstore::getInstance().getHttpClient(),
                                                                   kVisibleLayoutList, localFilePath, &serverName);
            log(Logsink::Debug, QStringLiteral("Upload system file on server ret:%1").arg(result));
        }
    } else if (result == 0) {
        // Only the server's word that it holds no list sends this one as new.
        result = -1;
        // Without that answer `result` stays -1, so an unclear reply queues the list instead of
        // overwriting one that may exist.
        read.ifNone([&](const kprestclient::CServerNone& none) { result = uploadNewVisibleList(localFilePath, none); });
    }
    if (result == 0) {
        COutbox::take(COutbox::eLayout, name);
        return 0;
    }
    item.kind = COutbox::eLayout;
    item.name = name;
    item.path = localFilePath;
    item.fileType = kVisibleLayoutList;
    // `from` and not `base` is stored, so the first base survives repeated failures and the next
    // merge still covers every change made since.
    item.base = encodedListBase(from);
    if (!COutbox::put(item))
        log(Logsink::Warning, QStringLiteral("Cannot keep the visible layout list unsent"));
    return result;
}

// No merge happens on this path, so it would replace another workstation's list if there were one.
// The parameter is not read; it obliges the caller to have the server's answer in hand.
int CLayoutFileManager::uploadNewVisibleList(const QString& localFilePath, const kprestclient::CServerNone& /*none*/)
{
    QString serverName = layoutkeys::VISIBLE_LAYOUT_LIST_FILE;
    const int result = CFileTransferHelper::uploadSystemFileToServer(CCommonstore::getInstance().getHttpClient(),
                                                                     kVisibleLayoutList, localFilePath, &serverName);
    log(Logsink::Debug, QStringLiteral("Upload the new visible layout list on server ret:%1").arg(result));
    return result;
}

QString CLayoutFileManager::unsentMarkerPath()
{
    return COutbox::markPath(COutbox::eLayout, layoutkeys::VISIBLE_LAYOUT_LIST_FILE);
}

// The outbox key is the bare file name; the folder is kept only in the item's path. Clearing
// removes both possible marks, the outbox item and the file beside the layout.
void CLayoutFileManager::setUnsent(const QString& localFilePath, bool unsent, const QByteArray& base)
{
    const QString name = QFileInfo(localFilePath).fileName();
    // A mark beside the file, where the outbox could not take it: the next
    // pass of the outbox takes it in ("<file>.unsent"), so that a send the
    // program did not live to end is not lost.
    const QString beside = localFilePath + QStringLiteral(".unsent");
    if (!unsent) {
        COutbox::take(COutbox::eLayout, name);
        QFile::remove(beside);
        return;
    }
    COutbox::SItem item;
    // A copy to send again replaces a deletion of the same name kept before.
    if (COutbox::find(COutbox::eLayout, name, &item) && isDeletion(item))
        item = COutbox::SItem();
    // A base passed in replaces the stored one; without one, the base of the earlier unsent copy
    // stays in force.
    if (!base.isEmpty())
        item.base = base;
    item.kind = COutbox::eLayout;
    item.name = name;
    item.path = localFilePath;
    item.fileType = name.endsWith(QLatin1String(".png")) ? kCustomThumbnails : kCustomLayouts;
    if (COutbox::put(item))
        return;
    log(Logsink::Warning, QStringLiteral("Cannot mark the layout file unsent: %1").arg(localFilePath));
    QJsonObject mark;
    // An unknown base is left out, so the mark is then an empty JSON object and its existence
    // alone says that the file is unsent.
    if (!item.base.isEmpty())
        mark.insert(QStringLiteral("base"), QString::fromLatin1(item.base));
    QString error;
    if (!CDurableFile::writeWhole(beside, QJsonDocument(mark).toJson(QJsonDocument::Compact), &error))
        log(Logsink::Warning, QStringLiteral("Cannot mark the layout file unsent beside it: %1").arg(error));
}

int CLayoutFileManager::checkServerCopy(const QString& name, const QByteArray& base, bool* changed)
{
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    // A kept layout sent before, its answer lost, is this workstation's own.
    COutbox::SItem kept;
    // The path of the waiting copy lets the guard recognise the server's file as this
    // workstation's own. It is empty when nothing waits under the name.
    const QString own = COutbox::find(COutbox::eLayout, name, &kept) ? kept.path : QString();
    return CServerCopyGuard::checkServerCopy(name, base,
                                    [client, name](const QString& folder, kprestclient::CReadState*) {
                                        return CFileTransferHelper::downloadSystemFileFromServer(client, kCustomLayouts,
                                                                                                 name, folder);
                                    },
                                    changed, own);
}

bool CLayoutFileManager::isUnsent(const QString& localFilePath)
{
    return COutbox::holds(COutbox::eLayout, QFileInfo(localFilePath).fileName());
}

QStringList CLayoutFileManager::unsentLayouts()
{
    QStringList names;
    for (const COutbox::SItem& item : COutbox::items(COutbox::eLayout)) {
        // Thumbnails, deletions and items whose file no longer exists are left out, so each name
        // returned stands for a layout file present here.
        if (item.fileType == kCustomLayouts && !isDeletion(item) && QFileInfo(item.path).isFile())
            names << item.name;
    }
    return names;
}

// Called through COutbox::send once joinOutbox has registered it. The result steers what becomes
// of the item: 0 is done, kUnderWay, kRefused and kChangedElsewhere name special outcomes, and -1
// is a plain failure.
int CLayoutFileManager::sendOutboxItem(const COutbox::SItem& item)
{
    if (isDeletion(item)) {
        if (COutbox::heldBySave(item))
            return COutbox::kUnderWay;
        bool refused = false;
        // Passing true for `kept` makes runDeletion note its progress on the item, so each attempt
        // starts where the last one stopped.
        const bool deleted = runDeletion(item.name, item.details, true, &refused).isEmpty();
        return deleted ? 0 : refused ? COutbox::kRefused : -1;
    }
    if (item.fileType == kCustomThumbnails) {
        // A thumbnail goes after its layout: without it, it would be an orphan on the server.
        const QString layout = item.name.section(QLatin1Char('_'), 0, -2) + QStringLiteral(".lay");
        if (COutbox::holds(COutbox::eLayout, layout))
            return -1;
    }
    if (item.fileType != kCustomLayouts && item.fileType != kCustomThumbnails && item.fileType != kVisibleLayoutList)
        return -1;
    if (item.fileType == kCustomLayouts) {
        // Another workstation's layout stored since is not replaced unasked: it waits for the next save.
        bool changed = false;
        const int checked = checkServerCopy(item.name, item.base, &changed);
        if (checked == 0 && changed)
            return COutbox::kChangedElsewhere;
    }
    if (item.fileType == kVisibleLayoutList)
        return storeVisibleLayoutList(item.path, QByteArray());
    return uploadSystemFile(item.fileType, item.path, item.name);
}

void CLayoutFileManager::joinOutbox()
{
    // The folder comes from a function and not a fixed value, so it is worked out when the outbox
    // asks for it.
    COutbox::setSender(COutbox::eLayout, {&CLayoutFileManager::sendOutboxItem, &describeLayoutItem, {}, &customLayoutItem,
                                          [] { return QStringList {getCustomLayoutFolder()}; }});
}

int CLayoutFileManager::sendUnsentLayouts()
{
    // Registered first, so that the sends below find their sender. Repeating it on each call just
    // sets the same functions again.
    joinOutbox();
    // The loop runs over this copy of the items, because successful sends take entries out of the
    // outbox meanwhile.
    QList<COutbox::SItem> waiting = COutbox::items(COutbox::eLayout);
    // Layouts, then their thumbnails, then the list.
    const auto rank = [](const COutbox::SItem& item) {
        return item.fileType == kCustomLayouts ? 0 : item.fileType == kCustomThumbnails ? 1 : 2;
    };
    // sendOutboxItem turns a thumbnail away while its layout still waits, so with layouts in front
    // both can go in one pass. The stable sort keeps the outbox's own order within each rank.
    std::stable_sort(waiting.begin(), waiting.end(),
                     [&rank](const COutbox::SItem& a, const COutbox::SItem& b) { return rank(a) < rank(b); });
    int left = 0;
    for (const COutbox::SItem& item : qAsConst(waiting)) {
        const int result = COutbox::send(item);
        // A refused item is not counted, as trying again would not help. Results of 0, -1,
        // kRefused and kChangedElsewhere from four items give 2.
        if (result != 0 && result != COutbox::kRefused)
            ++left;
    }
    return left;
}

// Deletes a single file at once, without an outbox item: a failure is only returned and nothing is
// kept to be tried again.
int CLayoutFileManager::deleteSystemFile(int type, const QString& name)
{
    const int result =
        CFileTransferHelper::deleteSystemFileFromServer(CCommonstore::getInstance().getHttpClient(), type, name);
    // The server holds no copy of it now.
    if (result == 0 && type == kCustomLayouts && isBareFileName(name))
        CServerCopyGuard::recordCopy(layoutPath(name), QByteArray());
    return result;
}

} // namespace kalvora
