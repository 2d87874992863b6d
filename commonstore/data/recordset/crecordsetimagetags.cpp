// The two tags of a recordset image: reading, creating and uploading them.
#include "data/recordset/crecordsetimage.h"

#include "appfolders.h"
#include "cdurablefile.h"
#include "creadresult.h"
#include "ctagbridge.h"
#include "ctaginfowriter.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "languagetable.h"
#include "logsink.h"
#include "tag/ctagfilemanager.h"
#include "transfer/coutbox.h"
#include "tag/ctaginfo.h"
#include "tag/tagmerge.h"
#include "transfer/cservercopyguard.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace kalvora {

namespace {

// Passed to both the download of the plain thumbnail and the upload of the recordset's copy, so
// the two requests must agree on it.
constexpr int kThumbnailFileType = 1;

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Main", level, text); }
void logWarning(const QString& text) { log(Logsink::Warning, text); }

// The outbox marks, the copy guard and the thumbnail transfer take this full path, while the
// CTagFileManager calls take the bare name; don't mix the two.
QString localPath(const QString& name) { return getImagesFolder() + QLatin1Char('/') + name; }

// Exists in memory only, with no file behind it. The KVA tag methods put it in m_tagInfo with an
// invalid key before they begin, so an early return leaves an empty tag rather than the previous
// recordset's.
QSharedPointer<CTagInfo> newEmptyTagInfo()
{
    QSharedPointer<CTagInfo> tagInfo(new CTagInfo);
    tagInfo->setXmlVersion(QStringLiteral("1.0"));
    tagInfo->setVersion(QStringLiteral("1"));
    tagInfo->setLocale(getLocaleName());
    return tagInfo;
}

// Runs the tag through the writer into memory, so that two tags can be compared byte for byte
// whatever the layout of the file they came from. A null tag or a failed write gives an empty
// array, which hasKVATagToSend takes as nothing stored.
QByteArray serializedTag(const QSharedPointer<CTagInfo>& tagInfo)
{
    if (!tagInfo)
        return {};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CTagWriter writer(tagInfo.data());
    return writer.write(&buffer) ? buffer.data() : QByteArray();
}

// Passes a stored tag on to the hub's recordset data. Callers fill in one of the two tags and
// leave the other null. Without recordset data in the hub the call does nothing.
void updateRecordsetImageTag(const SRecordsetKey& key, const QString& fileName, const QSharedPointer<CTagbridge>& tag,
                             const QSharedPointer<CTagInfo>& tagInfo, bool notify)
{
    if (CRecordsetData* data = CCommonstore::getInstance().getRecordsetData())
        data->updateRecordsetImageTag(key, fileName, tag, tagInfo, notify);
}

} // namespace

// ---- imaging-family tag ----

QSharedPointer<CTagbridge> CRecordsetImage::readX9Tag()
{
    // The three outcomes differ: without a file name the caller gets this fresh, empty object,
    // after a failed download or read it gets null, else the tag read from the file.
    m_x9Tag.reset(new CTagbridge);
    if (m_fileName.isEmpty())
        return m_x9Tag;
    const QString name = getX9TagFileName(m_fileName);
    QSharedPointer<CTagbridge> tag;
    // Downloads only when the local file is missing.
    if (CTagFileManager::downloadX9TagFileOfImage(m_fileName) == 0) {
        tag = CTagFileManager::readX9TagFile(name);
        if (!tag)
            logWarning(QStringLiteral("CTagFileManager::readX9TagFile failed:%1").arg(name));
    }
    // A tag that is not calibrated gets the explicit None state, whatever state it was read with.
    if (tag && !tag->isCalibrated())
        tag->setCalibarationSate(ECalibrationState::None);
    m_x9Tag = tag;
    return m_x9Tag;
}

QSharedPointer<CTagbridge> CRecordsetImage::getX9Tag(bool reload)
{
    // A failed read leaves m_x9Tag null, so the next call tries the download again, even without
    // reload.
    if (!m_x9Tag || reload)
        readX9Tag();
    return m_x9Tag;
}

QSharedPointer<CTagbridge> CRecordsetImage::createX9Tag()
{
    m_x9Tag = m_fileName.isEmpty() ? QSharedPointer<CTagbridge>()
                                   : CTagFileManager::createX9TagFile(getX9TagFileName(m_fileName));
    // Makes the next send try an upload before an overwrite, since the file is new.
    m_x9TagNotUploaded = true;
    return m_x9Tag;
}

// Both halves in one go, with no request started in a group between them. If the first half fails,
// nothing is sent.
bool CRecordsetImage::uploadX9Tag(SRecordsetKey key)
{
    SSideFileSend send;
    return beginX9TagSend(&send) && endX9TagSend(key, send);
}

// First half of a send, all of it local: the tag is written to its file, marked unsent, and
// described in `send` for endX9TagSend. False means there is nothing to finish.
bool CRecordsetImage::beginX9TagSend(SSideFileSend* send)
{
    if (!m_x9Tag || m_fileName.isEmpty()) {
        logWarning(QStringLiteral("Tagbridge is null to save"));
        return false;
    }
    logWarning(QStringLiteral("upload X9 tag(%1).").arg(m_fileName));
    const QString name = getX9TagFileName(m_fileName);
    // Written before it is marked, so a failed write returns without naming a file in the outbox
    // that does not hold this tag.
    if (CTagFileManager::writeX9TagFile(m_x9Tag, name) != 0) {
        logWarning(QStringLiteral("Failed to save the X9 tag file."));
        return false;
    }
    // Kept in the outbox until the server has it.
    setFileUnsent(name, true, m_fileName);
    send->name = name;
    // The flag moves into `send` and is cleared here, before the result is known. If this upload
    // fails, the next save tries the overwrite first and comes back to an upload when that fails.
    send->firstUpload = m_x9TagNotUploaded;
    m_x9TagNotUploaded = false;
    return true;
}

// Second half of a send: takes the result of a request already started in a group, or makes the
// request now, then clears the mark and updates the recordset data.
bool CRecordsetImage::endX9TagSend(SRecordsetKey key, const SSideFileSend& send)
{
    // -1 stands for "not uploaded as new" and leads to the overwrite. For a known file: -1,
    // overwrite fails, upload returns 0, so the result is 0. For a new file whose upload returns
    // -1, the overwrite is tried next. Another nonzero upload result skips the overwrite and
    // fails.
    int result = -1;
    if (send.firstUpload)
        result = send.started ? send.result : CTagFileManager::uploadX9TagFile(m_fileName);
    if (result == -1) {
        if (CTagFileManager::overwriteX9TagFile(send.name) == 0) {
            result = 0;
        } else {
            logWarning(QStringLiteral("Failed to update the X9 tag file to the server"));
            result = CTagFileManager::uploadX9TagFile(m_fileName);
        }
    }
    // Returning here leaves the unsent mark in place, so the file stays with the outbox.
    if (result != 0) {
        logWarning(QStringLiteral("Failed to upload the X9 tag file to the server"));
        return false;
    }
    setFileUnsent(send.name, false);
    // A valid key replaces the one held; an invalid one means the held key is used. The recordset
    // data can be updated only under a valid key, which is checked after the server has the file.
    if (key.isValid())
        m_tagKey = key;
    if (!m_tagKey.isValid()) {
        logWarning(QStringLiteral("Invalid kvaTag Key to save X9 Tag"));
        return false;
    }
    updateRecordsetImageTag(m_tagKey, m_fileName, m_x9Tag, QSharedPointer<CTagInfo>(), false);
    return true;
}

// First of three calls that let several side files share one request group: prepare, then
// sendPreparedX9Tag, then finishX9TagSend once the group has ended.
void CRecordsetImage::prepareX9TagSend(SSideSends* sends) { sends->sendFirst = beginX9TagSend(&sends->first); }

// Only a first upload goes into the group. An overwrite, with its fallback to an upload, is left
// to finishX9TagSend.
void CRecordsetImage::sendPreparedX9Tag(SSideSends* sends, CRequestGroup* group)
{
    SSideFileSend* send = &sends->first;
    if (!sends->sendFirst || !send->firstUpload)
        return;
    // The callback writes through a pointer into `sends`, so that object must stay alive and in
    // place until the request has ended.
    send->member = CTagFileManager::startX9TagFileUpload(m_fileName, group, [send](int result) { send->result = result; });
    // A negative member means that the request did not start; endX9TagSend then uploads the file
    // itself.
    send->started = send->member >= 0;
}

bool CRecordsetImage::finishX9TagSend(SRecordsetKey key, const SSideSends& sends)
{
    return sends.sendFirst && endX9TagSend(key, sends.first);
}

// ---- tag info ----

QSharedPointer<CTagInfo> CRecordsetImage::getKVATag(SRecordsetKey key, bool reload)
{
    // The held tag is returned without comparing its key with `key`; to get the tag of another
    // recordset, pass reload.
    if (m_tagInfo && !reload)
        return m_tagInfo;
    // A valid key that differs from the held one wins, else the held key is read again. With
    // neither valid, m_tagInfo is returned as it is, which here may be null.
    if (key.isValid() && key != m_tagKey)
        readKVATag(key, reload);
    else if (m_tagKey.isValid())
        readKVATag(m_tagKey, reload);
    else
        logWarning(QStringLiteral("Invalid SRecordsetKey to get KVA Tag"));
    return m_tagInfo;
}

// Picks the tag's source in this order: a local edit without its mark, the local file unless
// reload is set, the server's file, a new tag where the server has none, and last the local copy
// when the server cannot be asked. It then sets the tag, its key and its base together.
QSharedPointer<CTagInfo> CRecordsetImage::readKVATag(const SRecordsetKey& requested, bool reload)
{
    // A copy: the caller may pass the tag key itself, which is reset below.
    const SRecordsetKey key = requested;
    m_tagInfo = newEmptyTagInfo();
    m_tagKey = SRecordsetKey();
    if (!key.isValid() || m_fileName.isEmpty())
        return m_tagInfo;

    // The name is built from the key and the image, so one image has a separate tag file for each
    // recordset.
    const QString name = getKVATagFileName(key, m_fileName);
    // An edit whose mark could not be kept is still unsent work: marked now
    // (the user told when that fails again), and not replaced by the server's copy.
    const bool unmarkedEdit = !CTagFileManager::isUnsent(name) && CTagFileManager::holdsEdit(name);
    if (unmarkedEdit) {
        log(Logsink::Info, QStringLiteral("Tag file %1 holds an edit without its mark: kept").arg(name));
        COutbox::markUnsentEdit(COutbox::eTag, localPath(name));
    }
    bool readLocal = unmarkedEdit || (!reload && QFileInfo(localPath(name)).exists());
    QSharedPointer<CTagInfo> result;
    if (!readLocal) {
        kprestclient::CReadState read;
        if (CTagFileManager::downloadTagFile(name, &read) == 0) {
            // The downloaded file is read below in the same way as one that was already here.
            readLocal = true;
        } else if (read.ifNone([&](const kprestclient::CServerNone& none) {
                       // Only a file the server does not have is made anew.
                       // The new tag is kept locally and sent with the first change.
                       result = createKVATagForNone(key, none);
                   })) {
        } else {
            // The server could not be asked: the copy this computer holds, if
            // any, is shown, and an edit on it is made on the server copy it
            // was; without one the tag stays unavailable for now.
            readLocal = CTagFileManager::isReadWithoutServer(name);
        }
    }
    // Not entered for a tag just made by createKVATagForNone, so the first-upload flag set there
    // stays true.
    if (readLocal) {
        result = CTagFileManager::readTagFile(name);
        if (!result)
            logWarning(QStringLiteral("CTagFileManager::readTagFile failed:%1").arg(name));
        // Read from the server or kept from it: a change replaces the server's
        // file (a file it lacks is still sent as new, after the replace fails).
        else if (!CTagFileManager::isUnsent(name))
            m_kvaTagNotUploaded = false;
    }
    // May be null, when the file could not be read or the server could not be asked. The key is
    // set all the same, so a later getKVATag tries again with it.
    m_tagInfo = result;
    m_tagKey = key;
    // A change kept unsent was made on the server copy its outbox item names.
    COutbox::SItem kept;
    // This base is what beginKVATagSend later compares with the server's copy. A kept edit needs
    // the base of its outbox item: with a newer one, another workstation's change would go
    // unnoticed.
    setTagBase(COutbox::find(COutbox::eTag, name, &kept) ? kept.base : CTagFileManager::serverCopyRead(name));
    return m_tagInfo;
}

// The unnamed CServerNone is not read; requiring it means that a caller must hold the server's own
// answer that the file does not exist, not merely a failed download.
QSharedPointer<CTagInfo> CRecordsetImage::createKVATagForNone(SRecordsetKey key, const kprestclient::CServerNone&)
{
    const QSharedPointer<CTagInfo> made = createKVATagFromX9Tag(key);
    // Made here from what the server has, not edited: no unsent work until
    // the user changes it.
    if (made)
        CServerCopyGuard::recordUnedited(localPath(getKVATagFileName(key, m_fileName)));
    return made;
}

// Creates the local tag file and carries the image's orientation over from the X9 tag. It reloads
// m_x9Tag and sets the first-upload flag, but leaves m_tagInfo and m_tagKey to its callers. Null
// when the file could not be created.
QSharedPointer<CTagInfo> CRecordsetImage::createKVATagFromX9Tag(SRecordsetKey key)
{
    log(Logsink::Info, QStringLiteral("createKVATagFromX9Tag."));
    m_kvaTagNotUploaded = true;
    readX9Tag();
    const QString name = getKVATagFileName(key, m_fileName);
    QSharedPointer<CTagInfo> tagInfo = CTagFileManager::createTagFile(name);
    if (!tagInfo)
        return tagInfo;
    // Null when the X9 tag could not be read; the new tag then keeps the orientation it was
    // created with.
    if (m_x9Tag) {
        // A copy, so the changes count only once setImageInitial puts it back below.
        CTagImageInitial initial = tagInfo->getImageInitial();
        initial.setHorizontal(m_x9Tag->getFlipHorizontal());
        initial.setVertical(m_x9Tag->getFlipVertical());
        // A rotation of 90 adds one Rotate transform with angle 90; a rotation of 0 adds none.
        if (m_x9Tag->getRotation() != 0) {
            CTagTransform rotate;
            rotate.setType(QStringLiteral("Rotate"));
            rotate.setAngle(float(m_x9Tag->getRotation()));
            initial.addTransform(rotate);
        }
        tagInfo->setImageInitial(initial);
    }
    // A failed write is only logged, and the caller still gets the tag in memory.
    if (CTagFileManager::writeTagFile(tagInfo, name) != 0)
        logWarning(QStringLiteral("Failed to save the Kalvora tag file."));
    return tagInfo;
}

// Makes the tag anew and sends it at once together with the recordset's thumbnail. `notSent`,
// where given, collects the names of the files that were not uploaded; the tag is returned either
// way.
QSharedPointer<CTagInfo> CRecordsetImage::createKVATag(SRecordsetKey key, QStringList* notSent)
{
    m_kvaTagNotUploaded = true;
    m_tagInfo = newEmptyTagInfo();
    m_tagKey = SRecordsetKey();
    if (key.isValid() && !m_fileName.isEmpty()) {
        const QString name = getKVATagFileName(key, m_fileName);
        // The old file and its mark go first, so nothing of an earlier tag or its pending edit is
        // mixed with the new one.
        QFile::remove(localPath(name));
        CTagFileManager::setUnsent(name, false);
        const QSharedPointer<CTagInfo> created = createKVATagFromX9Tag(key);
        if (created) {
            // Kept before it goes: one refused, or whose answer is lost, the outbox sends again.
            CTagFileManager::setUnsent(name, true);
            if (CTagFileManager::uploadTagFile(key.createdDate, key.number, m_fileName) == 0)
                CTagFileManager::setUnsent(name, false);
            else if (notSent)
                notSent->append(name);
            // Runs also when the tag's upload failed, so `notSent` can end up with both names.
            createKVAThumbnailFromX9Thumbnail(key, m_fileName, notSent);
        }
        m_tagInfo = created;
        m_tagKey = key;
        setTagBase(CTagFileManager::serverCopyRead(name));
    }
    return m_tagInfo;
}

// Creates the local file without the X9 orientation and sends nothing. If that fails, the
// in-memory tag stays with an invalid key, and beginKVATagSend refuses it.
QSharedPointer<CTagInfo> CRecordsetImage::createEmptyKVATag(SRecordsetKey key)
{
    m_kvaTagNotUploaded = true;
    m_tagInfo = newEmptyTagInfo();
    m_tagKey = SRecordsetKey();
    if (key.isValid() && !m_fileName.isEmpty()) {
        const QSharedPointer<CTagInfo> created = CTagFileManager::createTagFile(getKVATagFileName(key, m_fileName));
        if (created) {
            m_tagInfo = created;
            m_tagKey = key;
        }
    }
    return m_tagInfo;
}

void CRecordsetImage::setKVATag(const SRecordsetKey& key, QSharedPointer<CTagInfo> tagInfo)
{
    // A tag given where none was held counts as new to the server. Replacing a held tag leaves the
    // flag alone, since the server may already have the file.
    if (!m_tagInfo && tagInfo)
        m_kvaTagNotUploaded = true;
    m_tagInfo = std::move(tagInfo);
    m_tagKey = key;
}

// The base is stored in the tag object, not in the image, so a tag handed over through setKVATag
// brings its own.
QByteArray CRecordsetImage::tagBase() const { return m_tagInfo ? m_tagInfo->serverBase() : QByteArray(); }

void CRecordsetImage::setTagBase(const QByteArray& base)
{
    if (m_tagInfo)
        m_tagInfo->setServerBase(base);
}

// True only for eStored: a tag kept for the outbox or one changed on another workstation gives
// false. Use storeKVATag to tell them apart.
bool CRecordsetImage::uploadKVATag(bool notify) { return storeKVATag(notify) == EStoreResult::eStored; }

EStoreResult CRecordsetImage::storeKVATag(bool notify, EStoreChoice choice)
{
    // beginKVATagSend sets the answer whenever it returns false, including eStored when there was
    // nothing to send.
    EStoreResult answer = EStoreResult::eFailed;
    SSideFileSend send;
    if (!beginKVATagSend(choice, &answer, &send))
        return answer;
    return endKVATagSend(notify, send);
}

// Gives up the edit held here for the server's copy, as the answer to eChangedElsewhere. The tag,
// its base and the first-upload flag then all describe the server's file.
EStoreResult CRecordsetImage::keepServersKVATag(bool notify)
{
    if (!m_tagInfo || m_fileName.isEmpty() || !m_tagKey.isValid())
        return EStoreResult::eFailed;
    const QString name = getKVATagFileName(m_tagKey, m_fileName);
    log(Logsink::Info, QStringLiteral("Tag file %1 changed on another workstation: kept").arg(name));
    // The mark keeps a download from replacing the file, so it has to go before the download.
    CTagFileManager::setUnsent(name, false);
    if (CTagFileManager::downloadTagFile(name) != 0)
        return EStoreResult::eFailed;
    const QSharedPointer<CTagInfo> stored = CTagFileManager::readTagFile(name);
    if (!stored)
        return EStoreResult::eFailed;
    m_tagInfo = stored;
    setTagBase(CTagFileManager::serverCopyRead(name));
    m_kvaTagNotUploaded = false;
    updateRecordsetImageTag(m_tagKey, m_fileName, QSharedPointer<CTagbridge>(), m_tagInfo, notify);
    return EStoreResult::eKeptOther;
}

// Merges the held edit with the server's copy in memory and sends nothing: the caller stores the
// result afterwards. `keepMine` is asked only when both sides changed the same thing. On false the
// held tag is as it was.
bool CRecordsetImage::mergeKVATagOntoServers(const std::function<bool(const QStringList& both)>& keepMine)
{
    if (!m_tagInfo || m_fileName.isEmpty() || !m_tagKey.isValid())
        return false;
    const QString name = getKVATagFileName(m_tagKey, m_fileName);
    // The edit's base: the copy the held tag was read from, or none where
    // the server had none.
    const bool absent = tagBase() == CServerCopyGuard::absentBase();
    // The text the held tag was read from serves as the common ancestor. It must still match the
    // recorded base, or changes would be measured against the wrong copy; with the absent base
    // there is no ancestor to check.
    const QByteArray read = m_tagInfo->readText();
    CTagInfo asRead;
    if (CTagFileManager::isUnsent(name)
        || (!absent && (read.isEmpty() || CServerCopyGuard::baseOf(read) != tagBase() || !tagFromText(read, &asRead))))
        return false;
    // Also puts the server's copy in the local file, so hasKVATagToSend later compares the merged
    // tag with what the server has.
    if (CTagFileManager::downloadTagFile(name) != 0)
        return false;
    const QSharedPointer<CTagInfo> server = CTagFileManager::readTagFile(name);
    if (!server)
        return false;
    // Ancestor and edit both go through the writer, so differences that the writer alone makes do
    // not count as the user's changes.
    const QByteArray base = absent ? QByteArray() : writerTagText(asRead);
    const QByteArray mine = writerTagText(*m_tagInfo);
    SXmlMerge merge = mergeThreeWay(base, mine, server->readText(), tagElementIdentity, EMergeWinner::eMine,
                                    tagChangeWords);
    // The first merge lets this computer win, which gives the list of conflicts to show. If the
    // user declines, the merge is done again with the server's side winning the conflicts; changes
    // without a conflict are kept from both sides.
    if (merge.ok && !merge.conflicts.isEmpty() && !keepMine(conflictLines(merge)))
        merge = mergeThreeWay(base, mine, server->readText(), tagElementIdentity, EMergeWinner::eTheirs,
                              tagChangeWords);
    // Parsed into a separate object, so a result that cannot be read never touches the held tag.
    CTagInfo merged;
    if (!merge.ok || !tagFromText(merge.document, &merged)) {
        logWarning(QStringLiteral("Tag file %1 could not be merged: %2").arg(name, merge.error));
        return false;
    }
    log(Logsink::Info, QStringLiteral("Tag file %1 merged onto the server's: here %2; there %3")
                           .arg(name, merge.mineChanges.join(QLatin1String(", ")),
                                merge.theirChanges.join(QLatin1String(", "))));
    *m_tagInfo = merged;
    // Comes after the assignment, which replaces the whole tag. With the downloaded copy as base,
    // the next store does not report that same copy as a change made elsewhere.
    setTagBase(CTagFileManager::serverCopyRead(name));
    return true;
}

// First half of a store: decides whether anything is to be sent, then writes and marks the file.
// On false, `answer` is the final result; on true, the caller must go on to endKVATagSend.
bool CRecordsetImage::beginKVATagSend(EStoreChoice choice, EStoreResult* answer, SSideFileSend* send)
{
    *answer = EStoreResult::eFailed;
    if (!m_tagInfo || m_fileName.isEmpty()) {
        logWarning(QStringLiteral("TagInfoPtr is null to save"));
        return false;
    }
    if (!m_tagKey.isValid()) {
        logWarning(QStringLiteral("TagKey is null to save"));
        return false;
    }
    const QString name = getKVATagFileName(m_tagKey, m_fileName);
    logWarning(QStringLiteral("upload KVA tag(%1).").arg(m_fileName));
    if (!hasKVATagToSend()) {
        logWarning(QStringLiteral("nothing changed in kva tag file skip upload(%1)").arg(name));
        *answer = EStoreResult::eStored;
        return false;
    }
    // Another workstation's tag stored since the one this edit was made on:
    // the caller asks first. A server that cannot be asked now fails the
    // upload below as well.
    bool changed = false;
    bool fromHere = false; // the copy kept here, sent before (its answer lost), is no other's
    // Only eAskFirst makes this check. When the server cannot be asked, the condition is false and
    // the store goes on, so the edit is still written and kept for the outbox.
    if (choice == eAskFirst && CTagFileManager::checkServerCopy(name, tagBase(), &changed, &fromHere) == 0 && changed) {
        log(Logsink::Info, QStringLiteral("Tag file %1 changed on another workstation: asked").arg(name));
        *answer = EStoreResult::eChangedElsewhere;
        return false;
    }
    if (choice == eReplace)
        log(Logsink::Info, QStringLiteral("Tag file %1 changed on another workstation: replaced").arg(name));
    // Kept unsent and unchanged since, while the server is away: it waits in
    // the outbox, which sends it once the server is back; not saved again.
    // With the server answering, the next save sends it.
    if (choice == eAskFirst && !COutbox::instance().isServerReachable() && CTagFileManager::isUnsent(name)
        && serializedTag(CTagFileManager::readTagFile(name)) == serializedTag(m_tagInfo)) {
        log(Logsink::Info, QStringLiteral("Tag file %1 unchanged since it was kept unsent: left to the outbox").arg(name));
        *answer = EStoreResult::eKeptUnsent;
        return false;
    }
    // Written before it is marked, so the outbox item refers to the file with this edit. A failed
    // write leaves the answer at eFailed.
    if (CTagFileManager::writeTagFile(m_tagInfo, name) != 0) {
        logWarning(QStringLiteral("Failed to save the Kalvora tag file in %1.").arg(CTagFileManager::getTagFolder()));
        return false;
    }
    // In the outbox until the server has it, so that no download replaces it meanwhile.
    CTagFileManager::setUnsent(name, true, tagBase());
    // As with the X9 tag, the flag is handed to `send` and cleared before the result is known; a
    // later store that finds no file to overwrite falls back to an upload.
    send->name = name;
    send->firstUpload = m_kvaTagNotUploaded;
    m_kvaTagNotUploaded = false;
    return true;
}

// Puts a first upload into the caller's group; an overwrite waits for endKVATagSend. The callback
// writes through `send`, which must stay alive and in place until the request has ended.
void CRecordsetImage::startKVATagUpload(SSideFileSend* send, CRequestGroup* group)
{
    if (!send->firstUpload)
        return;
    send->member = CTagFileManager::startTagFileUpload(m_tagKey.createdDate, m_tagKey.number, m_fileName, group,
                                                       [send](int result) { send->result = result; });
    send->started = send->member >= 0;
}

EStoreResult CRecordsetImage::endKVATagSend(bool notify, const SSideFileSend& send)
{
    // Same course as in endX9TagSend: -1 leads to the overwrite and, if that fails, to one more
    // upload. A started upload that ended with 0 skips both.
    int result = -1;
    if (send.firstUpload)
        result = send.started ? send.result
                              : CTagFileManager::uploadTagFile(m_tagKey.createdDate, m_tagKey.number, m_fileName);
    if (result == -1) {
        if (CTagFileManager::overwriteTagFile(send.name) == 0) {
            result = 0;
        } else {
            logWarning(QStringLiteral("Failed to update the Kalvora tag file to the server."));
            result = CTagFileManager::uploadTagFile(m_tagKey.createdDate, m_tagKey.number, m_fileName);
        }
    }
    if (result != 0) {
        logWarning(QStringLiteral("Failed to upload the Kalvora tag file to the server."));
        // The mark tells the two failures apart: still set, the outbox sends the file later; not
        // set, nothing will.
        return CTagFileManager::isUnsent(send.name) ? EStoreResult::eKeptUnsent : EStoreResult::eFailed;
    }
    CTagFileManager::setUnsent(send.name, false);
    // The copy just stored becomes the base, so the next save is not taken for a conflict with
    // this one.
    setTagBase(CTagFileManager::serverCopyRead(send.name));
    updateRecordsetImageTag(m_tagKey, m_fileName, QSharedPointer<CTagbridge>(), m_tagInfo, notify);
    return EStoreResult::eStored;
}

// Compares the held tag with the local file, not with the server. A missing or unreadable file
// counts as to be sent, and so does an equal one that still holds an edit.
bool CRecordsetImage::hasKVATagToSend() const
{
    if (!m_tagInfo || m_fileName.isEmpty() || !m_tagKey.isValid())
        return false;
    const QString name = getKVATagFileName(m_tagKey, m_fileName);
    // The tag as stored and as held, both in the writer's form: equal, the
    // stored file stays as it was read and nothing is sent.
    const QByteArray before = serializedTag(CTagFileManager::readTagFile(name));
    return before.isEmpty() || before != serializedTag(m_tagInfo) || CTagFileManager::holdsEdit(name);
}

// Plain file access, like saveKVATag below: the image's held tag, key and base do not change, and
// nothing is marked unsent.
QSharedPointer<CTagInfo> CRecordsetImage::loadKVATag(const QString& fileName)
{
    return CTagFileManager::readTagFile(fileName);
}

bool CRecordsetImage::saveKVATag(QSharedPointer<CTagInfo> tagInfo, const QString& fileName)
{
    return CTagFileManager::writeTagFile(tagInfo, fileName) == 0;
}

// Makes the recordset's thumbnail as a copy of the image's plain one under a name that includes
// the key, then uploads it. Returns 0 or the code of the step that failed.
int CRecordsetImage::createKVAThumbnailFromX9Thumbnail(const SRecordsetKey& key, const QString& fileName,
                                                       QStringList* notSent)
{
    const QString plainName = CThumbnailManager::getThumbnailFileNameFromImage(fileName);
    const QString plainPath = localPath(plainName);
    int result = 0;
    // The existence test after it decides whether to go on, not the result. If the file is still
    // missing, the download's code is returned and nothing is marked or sent.
    if (!QFileInfo(plainPath).exists())
        result = CFileTransferHelper::downloadPatientFileFromServer(CCommonstore::getInstance().getHttpClient(),
                                                                    kThumbnailFileType, plainName, getImagesFolder());
    if (QFileInfo(plainPath).exists()) {
        const QString name = CThumbnailManager::getThumbnailFileName(fileName, key);
        QString error;
        // A failed copy returns before the mark is set, and the name is not added to `notSent`.
        if (!CDurableFile::copy(plainPath, localPath(name), &error)) {
            logWarning(QStringLiteral("Cannot keep the thumbnail %1: %2").arg(name, error));
            return CFileTransferHelper::kFailed;
        }
        // Kept before it goes, as the tag info is.
        setFileUnsent(name, true, fileName);
        result = CFileTransferHelper::uploadPatientFile(CCommonstore::getInstance().getHttpClient(), kThumbnailFileType,
                                                        localPath(name), name, QString());
        if (result == 0)
            setFileUnsent(name, false);
        else if (notSent)
            notSent->append(name);
    }
    return result;
}

} // namespace kalvora
