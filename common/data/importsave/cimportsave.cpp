#include "cimportsave.h"

#include "cdurablefile.h"
#include "cimportchanges.h"
#include "cimportsaverequests.h"
#include "importfiles.h"

#include "analysis/imagetypes.h"
#include "ccreatebase.h"
#include "ctagbridge.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimagesteps.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "tag/tagmerge.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"

#include <QFile>

#include <utility>

using kalvora::CRecordset;
using kalvora::CRecordsetImage;
using kalvora::SRecordsetKey;
using importfiles::imagesPath;
using kpquellarclient::x9ds::SImageInfo;

namespace {

kalvora::CRecordsetData* hubRecordsets() { return kalvora::CCommonstore::getInstance().getRecordsetData(); }

} // namespace

CImportSave::CImportSave(QObject* parent)
    : QObject(parent)
{
}

CImportSave::~CImportSave()
{
    for (auto it = m_keptImports.cbegin(); it != m_keptImports.cend(); ++it)
        CRecordsetImage::holdImport(it.key(), false);
    if (!m_keptChanges.isEmpty())
        CImportChanges::release(m_keptChanges);
    // An edit's own kept item goes with them, after them.
    for (const SImportChange* change : qAsConst(m_changes))
        if (!change->keptEdit.isEmpty())
            kalvora::COutbox::releaseHeld(kalvora::COutbox::eImageEdit, change->keptEdit);
    clearChanges();
}

void CImportSave::clearChanges()
{
    qDeleteAll(m_changes);
    m_changes.clear();
}

bool CImportSave::addChange(SImportChange* change)
{
    bool serverListChanged = false;
    if (change->kind == EImportChange::eImport) {
        QString superseded;
        for (const SImportChange* pending : qAsConst(m_changes)) {
            if (pending->kind != EImportChange::eImport || pending->image.getModality() != change->image.getModality())
                continue;
            superseded = pending->fileName;
            m_images.takeServerImage(superseded, nullptr);
            serverListChanged = true;
        }
        if (!superseded.isEmpty()) {
            for (SImportChange* pending : qAsConst(m_changes))
                if (pending->fileName == superseded)
                    pending->kind = EImportChange::eNone;
        }
    }
    if (change->fileName.isEmpty()) {
        delete change;
        return serverListChanged;
    }
    m_changes.append(change);
    return serverListChanged;
}

bool CImportSave::addImport(const importfiles::SLocalImport& import, const QString& sourceName)
{
    m_images.addServerImage(import.server);
    auto* change = new SImportChange;
    change->kind = EImportChange::eImport;
    change->fileName = import.localName;
    change->sourceName = sourceName;
    change->localName = import.localName;
    change->image = import.image;
    change->uploadThumbnail = import.uploadThumbnail;
    const bool superseded = addChange(change);
    if (import.written)
        addDropped(*import.written);
    return superseded;
}

bool CImportSave::addRegister(const CRecordsetImage& image)
{
    auto* change = new SImportChange;
    change->kind = EImportChange::eRegister;
    change->fileName = image.getFileName();
    addChange(change);
    m_images.addToRecordset(image);
    QStringList& unassigned = m_images.unassigned();
    for (int i = 0; i < unassigned.size(); ++i) {
        if (unassigned.at(i).compare(image.getFileName(), Qt::CaseInsensitive) == 0) {
            unassigned.removeAt(i);
            return true;
        }
    }
    return false;
}

bool CImportSave::addRemove(const CRecordsetImage& image, const SRecordsetKey& current)
{
    auto* change = new SImportChange;
    change->kind = EImportChange::eRemove;
    change->fileName = image.getFileName();
    change->image = image;
    if (m_images.recordsetImage(image.getFileName()))
        change->image = m_images.takeFromRecordset(image.getFileName());
    addChange(change);
    kalvora::CRecordsetData* data = hubRecordsets();
    if (!data)
        return false;
    for (const CRecordset& other : data->getRecordsets()) {
        if (other.getRecordsetKey() == current)
            continue;
        if (!data->getRecordsetImageByFileName(other.getRecordsetKey(), image.getFileName()).getFileName().isEmpty())
            return false;
    }
    m_images.unassigned().append(image.getFileName());
    return true;
}

void CImportSave::addEdit(const CRecordsetImage& image, const SRecordsetKey& key,
                          std::shared_ptr<IImportEdit> edit, bool registration)
{
    if (CRecordsetImage* entry = m_images.recordsetImage(image.getFileName())) {
        CRecordsetImage edited = image;
        entry->setThumbnailImage(edited.getThumbnailImage());
        entry->setX9Tag(edited.getX9Tag(false));
        entry->setKVATag(key, edited.getKVATag(key, false));
    }
    if (registration) {
        const CRecordsetImage partner = m_images.partnerCephOf(image.getModality(), key);
        CRecordsetImage* held = partner.getFileName().isEmpty() ? nullptr : m_images.recordsetImage(partner.getFileName());
        if (held)
            held->setRegisteredFileName(image.getFileName());
    }
    for (int i = m_changes.size() - 1; i >= 0; --i) {
        SImportChange* change = m_changes.at(i);
        if (change->kind != EImportChange::eEdit || change->fileName != image.getFileName())
            continue;
        // Its kept item, if any, is taken over by the next edit's keep (one item per image).
        if (!change->keptEdit.isEmpty())
            kalvora::COutbox::releaseHeld(kalvora::COutbox::eImageEdit, change->keptEdit);
        delete m_changes.takeAt(i);
    }
    auto* change = new SImportChange;
    change->kind = EImportChange::eEdit;
    change->fileName = image.getFileName();
    change->image = image;
    change->edit = std::move(edit);
    change->editRegistration = registration;
    addChange(change);
}

void CImportSave::addServerDelete(const SImageInfo& record)
{
    auto* change = new SImportChange;
    change->kind = EImportChange::eDeleteServerImage;
    change->fileName = record.strImgFileName;
    change->serverImage = record;
    addChange(change);
}

void CImportSave::addDropped(const kalvora::CDurableGroup& written)
{
    if (!m_droppedFiles)
        m_droppedFiles = std::make_unique<kalvora::CDurableGroup>();
    m_droppedFiles->merge(written);
}

CImportSave::SChangedLists CImportSave::changedLists() const
{
    SChangedLists changed;
    for (const SImportChange* change : m_changes) {
        const EImportChange kind = change->kind;
        if (kind == EImportChange::eImport || kind == EImportChange::eDeleteServerImage)
            changed.serverList = true;
        else if (kind == EImportChange::eRegister || kind == EImportChange::eRemove || kind == EImportChange::eEdit)
            changed.recordset = true;
    }
    return changed;
}

void CImportSave::discard()
{
    for (auto it = m_keptImports.cbegin(); it != m_keptImports.cend(); ++it)
        CRecordsetImage::takeImport(it.key());
    m_keptImports.clear();
    if (!m_keptChanges.isEmpty())
        CImportChanges::take(std::exchange(m_keptChanges, {}));
    for (const SImportChange* change : qAsConst(m_changes))
        if (change->edit && !change->keptEdit.isEmpty())
            change->edit->drop();
    clearChanges();
}

int CImportSave::deleteUnassigned(const QString& chartNo, const SImageInfo& record, const char* owner)
{
    const QString fileName = record.strImgFileName;
    // Kept before it goes: what the program does not live to see is the outbox's.
    int result = kalvora::CRecordsetImageSteps::deleteFromServer(hubRecordsets(), chartNo, fileName, {});
    if (result == kalvora::CRecordsetImageSteps::kKeptUnfinished) {
        // Its answer lost: the outbox deletes it again (finding it gone counts as done).
        Logsink::GetInstance().Log(owner, Logsink::Warning,
                                   QStringLiteral("The delete of server image %1 is kept until the server takes it")
                                       .arg(fileName));
        result = 0;
    }
    if (result != 0) {
        Logsink::GetInstance().Log(owner, Logsink::Warning,
                                   QStringLiteral("Failed to delete server image: %1, %2").arg(fileName).arg(result));
        m_images.putBackServerImage(record);
    } else {
        m_images.unassigned().removeAll(fileName);
    }
    return result;
}

int CImportSave::uploadModel(const QString& chartNo, int imageKind, const QString& path, const QString& thumbnail,
                             QString* serverName)
{
    return kalvora::CFileTransferHelper::uploadImageFileToServer(kalvora::CCommonstore::getInstance().getHttpClient(),
                                                                 chartNo, imageKind, QString(), path, serverName,
                                                                 QString(), thumbnail);
}

int CImportSave::updateImageOnServer(const CRecordsetImage& image)
{
    if (!m_input.recordsetChosen || !m_images.recordsetImage(image.getFileName()) || !hubRecordsets())
        return -1;
    return hubRecordsets()->updateRecordsetImageOnServer(m_input.key, image, true);
}

const SImportChange* CImportSave::importOf(const QString& fileName) const
{
    const SImportChange* found = nullptr;
    for (const SImportChange* change : m_changes)
        if (change->kind == EImportChange::eImport && change->fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            found = change;
    return found;
}

void CImportSave::renameUploaded(SImportChange* change, const QString& serverName)
{
    const QString localName = change->fileName;
    // The server's name goes with the import's item: a restart does not look for it again.
    CRecordsetImage::keepImportUploaded(change->localName, serverName);
    // Its changes kept to be finished after a restart name it as the server does.
    CImportChanges::noteUploaded(m_keptChanges, localName, serverName);
    if (m_keptImports.contains(change->localName))
        m_keptImports.insert(change->localName, serverName);
    m_images.rename(localName, serverName);
    change->image.setFileName(serverName);
    for (SImportChange* pending : qAsConst(m_changes))
        if (pending->fileName.compare(localName, Qt::CaseInsensitive) == 0)
            pending->fileName = serverName;
}

bool CImportSave::carryOut(SImportChange* change, QStringList* failedNames)
{
    Logsink& log = Logsink::GetInstance();
    const char* owner = m_input.owner;
    const SRecordsetKey key = m_input.key;
    // A change of an image whose earlier change failed waits with it: the
    // server would be told of a name it does not hold.
    if (change->kind != EImportChange::eNone && change->kind != EImportChange::eDeleteServerImage
        && failedNames->contains(change->fileName, Qt::CaseInsensitive))
        return false;
    switch (change->kind) {
    case EImportChange::eRegister: {
        CRecordsetImage* image = m_images.recordsetImage(change->fileName);
        if (!image)
            return true;
        if (!image->isRegisteredImageToServer(key) && image->addToRecordset(key) != 0) {
            log.Log(owner, Logsink::Warning,
                    QStringLiteral("Failed to register image to recordset: %1").arg(change->fileName));
            failedNames->append(change->fileName);
            // Its answer lost and not found since: the row may be on the server.
            for (const auto& unsettled : kpquellarclient::CCreateBase::unsettledOf(
                     kpquellarclient::CApiBase::ePost, QStringLiteral("/api/v1/zezedor/recordsetimages"), QString()))
                if (unsettled.content.value(QStringLiteral("fileName")).toString().compare(change->fileName,
                                                                                         Qt::CaseInsensitive)
                        == 0
                    && unsettled.content.value(QStringLiteral("seqNo")).toInt() == key.number)
                    m_maybeStored.append(change->fileName);
            return false;
        }
        // Sent and finished before the image's next change or at the end of the Save.
        CImportSaveRequests::SSideSend* sent = m_requests->addSideSend(change, image->getFileName(), false);
        const kalvora::CDurableGroup::CScope sideFiles(m_requests->sideFiles());
        image->prepareKVATagAndThumbnailSend(&sent->sends);
        return true;
    }
    case EImportChange::eRemove: {
        if (change->fileName.isEmpty())
            return true;
        CRecordsetImage partner = m_images.partnerCephOf(change->image.getModality(), key);
        if (!partner.getFileName().isEmpty()) {
            partner.setRegisteredFileName(QString());
            if (updateImageOnServer(partner) != 0) {
                log.Log(owner, Logsink::Warning,
                        QStringLiteral("Failed to clear the registered image of %1").arg(partner.getFileName()));
                failedNames->append(change->fileName);
                return false;
            }
            if (CRecordsetImage* held = m_images.recordsetImage(partner.getFileName()))
                held->setRegisteredFileName(QString());
        }
        kalvora::CRecordsetData* home = hubRecordsets();
        const int removed = key.isValid() && home
                                ? kalvora::CRecordsetImageSteps::removeFromRecordset(
                                    home, key, home->getRecordsetImageByFileName(key, change->fileName), change->fileName)
                                : -1;
        if (removed != 0) {
            log.Log(owner, Logsink::Warning,
                    QStringLiteral("Failed to remove image from recordset: %1 (%2)").arg(change->fileName).arg(removed));
            failedNames->append(change->fileName);
            // Its answer lost and the visit unread: it may be removed, and the outbox finishes it.
            if (removed == kalvora::CRecordsetImageSteps::kKeptUnfinished)
                m_maybeStored.append(change->fileName);
            return false;
        }
        return true;
    }
    case EImportChange::eImport: {
        const QString localName = change->fileName;
        // The upload went out when the Save began, with the image's own
        // thumbnail (the server's image lists show it); its acquisition mode is set.
        const CImportSaveRequests::SUpload* upload = m_requests ? m_requests->waitForUpload(change) : nullptr;
        const int result = upload ? upload->result : -1;
        const QString serverName = upload && result == 0 ? upload->serverName : QString();
        const QString thumbnail = upload ? upload->thumbnail : QString();
        if (!thumbnail.isEmpty()) {
            // Kept in the image cache under the server's thumbnail name.
            bool kept = false;
            if (result == 0 && !serverName.isEmpty()) {
                const QString cached = imagesPath(CThumbnailManager::getThumbnailFileNameFromImage(serverName));
                kept = kalvora::CDurableFile::move(thumbnail, cached);
            }
            if (!kept)
                QFile::remove(thumbnail);
        }
        if (result != 0 || serverName.isEmpty()) {
            log.Log(owner, Logsink::Warning, QStringLiteral("Failed to upload image file: %1").arg(localName));
            failedNames->append(localName);
            // Found by its copy and time on the next Save or after a restart.
            // Its answer lost and the server not to be asked: the next Save asks first.
            if (result == kpquellarclient::CCreateBase::kMayBeStored)
                m_maybeStored.append(localName);
            return false;
        }
        renameUploaded(change, serverName);
        if (CRecordsetImage* image = m_images.recordsetImage(serverName)) {
            CImportSaveRequests::SSideSend* sent = m_requests->addSideSend(change, serverName, true);
            const kalvora::CDurableGroup::CScope sideFiles(m_requests->sideFiles());
            image->prepareX9TagSend(&sent->sends);
        }
        return true;
    }
    case EImportChange::eDeleteServerImage: {
        // Out of every visit that holds it, then the image: one kept save.
        QList<kalvora::CRecordsetImageSteps::SVisit> visits;
        kalvora::CRecordsetData* data = hubRecordsets();
        if (data) {
            for (const CRecordset& recordset : data->getRecordsets()) {
                const CRecordsetImage held =
                    data->getRecordsetImageByFileName(recordset.getRecordsetKey(), change->fileName);
                if (!held.getFileName().isEmpty())
                    visits.append({recordset.getRecordsetKey(), held.getModality()});
            }
        }
        const int result =
            kalvora::CRecordsetImageSteps::deleteFromServer(data, m_input.chartNo, change->fileName, visits);
        if (result != 0) {
            log.Log(owner, Logsink::Warning,
                    QStringLiteral("Failed to delete server image: %1, %2").arg(change->fileName, QString::number(result)));
            // Begun, or its answer lost: the outbox finishes it.
            if (result == kalvora::CRecordsetImageSteps::kKeptUnfinished)
                m_maybeStored.append(change->fileName);
            return false;
        }
        return true;
    }
    case EImportChange::eEdit: {
        CRecordsetImage* image = m_images.recordsetImage(change->fileName);
        if (!image)
            return true;
        QStringList failedSteps;
        if (!change->edit || !change->edit->apply(*image, key, &failedSteps)) {
            log.Log(owner, Logsink::Warning,
                    QStringLiteral("Failed to save the edit of %1: %2").arg(change->fileName, failedSteps.join(", ")));
            return false;
        }
        if (change->editRegistration) {
            const CRecordsetImage partner = m_images.partnerCephOf(image->getModality(), key);
            CRecordsetImage* held = partner.getFileName().isEmpty() ? nullptr : m_images.recordsetImage(partner.getFileName());
            if (held) {
                held->setRegisteredFileName(image->getFileName());
                if (updateImageOnServer(*held) != 0)
                    return false;
                if (m_keptPlaces.contains(change))
                    CImportChanges::noteSideDone(m_keptChanges, m_keptPlaces.value(change), CImportChanges::eRegistration);
            }
        }
        return true;
    }
    case EImportChange::eNone:
        return true;
    }
    return true;
}

void CImportSave::finishSideSendsBefore(const SImportChange* change, QStringList* failedNames,
                                        QList<const SImportChange*>* failed)
{
    // All of them at the end; else those of the change's image, but for its
    // imaging tag, which its registration need not wait for.
    const auto which = [change](const CImportSaveRequests::SSideSend& entry) {
        return !change
               || (entry.fileName.compare(change->fileName, Qt::CaseInsensitive) == 0
                   && !(entry.imagingTag && change->kind == EImportChange::eRegister));
    };
    const auto send = [this](CImportSaveRequests::SSideSend& entry) {
        CRecordsetImage* image = m_images.recordsetImage(entry.fileName);
        if (!image)
            return;
        if (entry.imagingTag)
            image->sendPreparedX9Tag(&entry.sends, m_requests->group());
        else
            image->sendPreparedKVATagAndThumbnail(&entry.sends, m_requests->group());
    };
    m_requests->finishSideSends(which, send, [this, failedNames, failed](CImportSaveRequests::SSideSend& entry) {
        CRecordsetImage* image = m_images.recordsetImage(entry.fileName);
        if (!image)
            return;
        Logsink& log = Logsink::GetInstance();
        // An imported image's item notes each side file sent: a restart sends none again.
        const SImportChange* import = importOf(entry.fileName);
        const QString imported = import ? import->localName : QString();
        if (entry.imagingTag) {
            if (!image->finishX9TagSend(m_input.key, entry.sends))
                log.Log(m_input.owner, Logsink::Warning,
                        QStringLiteral("Failed to upload the imaging tag of %1").arg(entry.fileName));
            else if (!imported.isEmpty())
                CRecordsetImage::noteImportSideSent(imported, "imagingTag");
            return;
        }
        bool tagged = false;
        bool thumbnail = false;
        image->finishKVATagAndThumbnailSend(true, entry.sends, &tagged, &thumbnail);
        if (!imported.isEmpty() && tagged)
            CRecordsetImage::noteImportSideSent(imported, "tagInfo");
        if (!imported.isEmpty() && thumbnail)
            CRecordsetImage::noteImportSideSent(imported, "thumbnail");
        // A placing's steps after its row, in its kept item: sent, or kept by an item of its own.
        if (m_keptPlaces.contains(entry.change)) {
            const int index = m_keptPlaces.value(entry.change);
            for (const auto& [side, sent] : {std::pair(CImportChanges::eTagInfo, tagged),
                                             std::pair(CImportChanges::eThumbnail, thumbnail)})
                if (sent || CImportChanges::keptApart(entry.fileName, m_input.key, side))
                    CImportChanges::noteSideDone(m_keptChanges, index, side);
        }
        if (!tagged || !thumbnail) {
            log.Log(m_input.owner, Logsink::Warning,
                    QStringLiteral("Failed to upload the tag info or thumbnail of %1").arg(entry.fileName));
            failedNames->append(entry.fileName);
            failed->append(entry.change);
        }
    });
}

void CImportSave::keepImport(const SImportChange* change, kalvora::CDurableGroup* group)
{
    // The slot it is placed into, when this Save registers it there.
    bool placed = false;
    for (const SImportChange* pending : qAsConst(m_changes))
        placed = placed
                 || (pending->kind == EImportChange::eRegister
                     && pending->fileName.compare(change->fileName, Qt::CaseInsensitive) == 0);
    // Its imaging tag as the drop made it (spacing, calibration), beside the copy.
    CRecordsetImage* image = m_images.recordsetImage(change->fileName);
    const QSharedPointer<CTagbridge> tag = image ? image->getX9Tag(false) : QSharedPointer<CTagbridge>();
    if (tag)
        kalvora::CTagFileManager::writeX9TagFile(tag, CRecordsetImage::getX9TagFileName(change->localName), group);
    CRecordsetImage::SImportKeep import;
    import.localName = change->localName;
    import.chartNo = m_input.chartNo;
    import.modality = change->image.getModality();
    import.imageKind = kalvora::imageTypeFromString(change->image.getModality());
    import.acqTime = change->image.getImportedDateTime().toString(Qt::ISODateWithMs);
    import.imported = change->image.getImportedDateTime();
    if (placed)
        import.key = m_input.key;
    import.sourceName = change->sourceName;
    CRecordsetImage::holdImport(change->localName, true);
    m_keptImports.insert(change->localName, change->fileName);
    if (!CRecordsetImage::keepImport(import, group))
        Logsink::GetInstance().Log(m_input.owner, Logsink::Warning,
                                   QStringLiteral("Import %1 not kept before its upload").arg(change->localName));
}

QHash<const SImportChange*, int> CImportSave::keepChanges()
{
    QHash<const SImportChange*, int> places;
    QList<CImportChanges::SChange> kept;
    const SRecordsetKey key = m_input.key;
    kalvora::CRecordsetData* data = hubRecordsets();
    for (const SImportChange* change : qAsConst(m_changes)) {
        CImportChanges::SChange one;
        one.fileName = change->fileName;
        switch (change->kind) {
        case EImportChange::eRegister: {
            // A new image's slot goes with its import's own item.
            CRecordsetImage* image = m_images.recordsetImage(change->fileName);
            bool imported = false;
            for (const SImportChange* other : qAsConst(m_changes))
                imported = imported
                           || (other->kind == EImportChange::eImport
                               && other->fileName.compare(change->fileName, Qt::CaseInsensitive) == 0);
            if (!image || imported || !m_input.recordsetChosen)
                continue;
            one.kind = CImportChanges::ePlace;
            one.modality = image->getModality();
            one.registeredFileName = image->getRegisteredFileName();
            // Its tag info as held, where the local file is not what the Save sends.
            if (image->hasKVATagToSend())
                one.tagInfo = kalvora::patchedTagText(*image->getKVATag(SRecordsetKey(), false));
            break;
        }
        case EImportChange::eRemove:
            if (!m_input.recordsetChosen)
                continue;
            one.kind = CImportChanges::eTakeOut;
            one.modality = change->image.getModality();
            one.partner = m_images.partnerCephOf(change->image.getModality(), key).getFileName();
            break;
        case EImportChange::eDeleteServerImage:
            one.kind = CImportChanges::eDelete;
            for (const CRecordset& recordset : data ? data->getRecordsets() : QVector<CRecordset>()) {
                const CRecordsetImage held =
                    data->getRecordsetImageByFileName(recordset.getRecordsetKey(), change->fileName);
                if (!held.getFileName().isEmpty())
                    one.visits.append({recordset.getRecordsetKey(), held.getModality()});
            }
            break;
        case EImportChange::eEdit:
            // Its place in the order; its store is an item of its own, kept below.
            if (!m_input.recordsetChosen)
                continue;
            one.kind = CImportChanges::eEdit;
            if (change->editRegistration)
                one.partner = m_images.partnerCephOf(change->image.getModality(), key).getFileName();
            break;
        case EImportChange::eImport:
        case EImportChange::eNone: continue;
        }
        places.insert(change, kept.size());
        kept.append(one);
    }
    if (!m_keptChanges.isEmpty())
        CImportChanges::take(std::exchange(m_keptChanges, {}));
    m_keptChanges = CImportChanges::keep(m_input.chartNo, key, kept);
    // Each edit kept as its own item, held, to go after these: after a
    // restart this item's sender sends it in its place. One of an image
    // this Save uploads is kept under the image's local name until the
    // upload's server name is noted in it (CRecordsetImage::keepImportUploaded).
    for (SImportChange* change : qAsConst(m_changes)) {
        CRecordsetImage* image = m_images.recordsetImage(change->fileName);
        if (m_keptChanges.isEmpty() || change->kind != EImportChange::eEdit || !change->edit || !image
            || !places.contains(change))
            continue;
        change->keptEdit = change->edit->keep(*image, key, m_keptChanges);
        const SImportChange* upload = importOf(change->fileName);
        // Of an image not on the server yet: it goes only once the upload has
        // a server name, and is named as the user's file.
        if (upload && !change->keptEdit.isEmpty())
            kalvora::COutbox::noteHeld(kalvora::COutbox::eImageEdit, change->keptEdit, [upload](QJsonObject& details) {
                details.insert(QStringLiteral("awaitsUpload"), true);
                details.insert(QStringLiteral("sourceName"), upload->sourceName);
            });
    }
    if (m_keptChanges.isEmpty() && !kept.isEmpty())
        Logsink::GetInstance().Log(m_input.owner, Logsink::Warning,
                                   QStringLiteral("The import's %1 changes are not kept before they go").arg(kept.size()));
    if (m_keptChanges.isEmpty())
        places.clear();
    return places;
}

CImportSave::SOutcome CImportSave::save(const SInput& input)
{
    SOutcome outcome;
    // A call while the Save waits for the server would carry the same changes out twice.
    if (m_requests)
        return outcome;
    m_input = input;
    m_maybeStored.clear();
    const QString chartNo = input.chartNo;
    QStringList failedNames;
    QList<SImportChange*> kept;
    const int count = m_changes.size();
    // The patient's image list and the imported times of the registered
    // images are read once after all the changes, below.
    kalvora::CRecordsetData* data = hubRecordsets();
    const SRecordsetKey key = input.key;
    if (data) {
        data->holdPatientImageList();
        data->holdImportedTimes(key);
    }
    // The Save's local files are made durable as groups, each before its
    // first send: the imports' copies and thumbnails before the uploads, and
    // what the server's answers let it write (tags, outbox marks) before the
    // side sends, which go out together after the changes.
    kalvora::CDurableGroup durable;
    if (m_droppedFiles)
        durable.merge(*m_droppedFiles);
    const int failedKeepsBefore = kalvora::COutbox::failedKeeps();
    for (const SImportChange* change : qAsConst(m_changes))
        if (change->kind == EImportChange::eImport) {
            durable.add(imagesPath(change->fileName));
            keepImport(change, &durable);
        }
    // Not durable here, nothing of the Save is sent: every change stays pending.
    const bool durableFirst = durable.commit();
    if (durableFirst)
        m_droppedFiles.reset();
    // Kept before the first request goes.
    m_keptPlaces = durableFirst ? keepChanges() : QHash<const SImportChange*, int>();
    const QHash<const SImportChange*, int> keptPlaces = m_keptPlaces;
    const kalvora::CDurableGroup::CScope durableScope(&durable);
    CImportSaveRequests requests(kalvora::CCommonstore::getInstance().getHttpClient(), chartNo);
    for (const SImportChange* change : qAsConst(m_changes))
        if (durableFirst && change->kind == EImportChange::eImport) {
            const QString path = imagesPath(change->fileName);
            const QFuture<QByteArray> thumbnail = change->uploadThumbnail;
            // The import's time is the image's identity on the server, on this Save and the next.
            requests.addUpload(change, path, kalvora::imageTypeFromString(change->image.getModality()),
                               change->image.getImportedDateTime().toString(Qt::ISODateWithMs),
                               [path, thumbnail] { return importfiles::writeUploadThumbnail(path, thumbnail); });
        }
    m_requests = &requests;
    requests.startUploads();
    QList<const SImportChange*> failed;
    for (int i = 0; i < count; ++i) {
        SImportChange* change = m_changes.at(i);
        finishSideSendsBefore(change, &failedNames, &failed);
        // The waits let timers run: a session that ended or a patient that is
        // no longer current meanwhile takes no more changes; they stay pending.
        const bool goes = durableFirst && importfiles::chartNumber() == chartNo
                          && kalvora::CCommonstore::getInstance().getHttpClient();
        // An edit's store keeps it as an item of its own before its first request.
        if (goes && change->kind == EImportChange::eEdit && keptPlaces.contains(change))
            CImportChanges::noteDone(m_keptChanges, keptPlaces.value(change));
        if (!goes || !carryOut(change, &failedNames))
            failed.append(change);
        else if (keptPlaces.contains(change))
            CImportChanges::noteDone(m_keptChanges, keptPlaces.value(change));
        emit signalProgress(int(double(i + 1) / double(count) * 100.0));
    }
    finishSideSendsBefore(nullptr, &failedNames, &failed);
    requests.waitForUploads();
    m_requests = nullptr;
    m_keptPlaces.clear();
    // What the end of the Save wrote (the marks of what waits) is kept as well.
    durable.commit();
    // An import whose steps are done, or handed to their own outbox items,
    // leaves the outbox; one with a step that failed stays with its change.
    for (auto it = m_keptImports.begin(); it != m_keptImports.end();) {
        bool done = true;
        for (const SImportChange* other : qAsConst(failed))
            done = done && other->fileName.compare(it.value(), Qt::CaseInsensitive) != 0
                   && other->fileName.compare(it.key(), Qt::CaseInsensitive) != 0;
        if (!done) {
            ++it;
            continue;
        }
        CRecordsetImage::takeImport(it.key());
        it = m_keptImports.erase(it);
    }
    outcome.keptAll = kalvora::COutbox::failedKeeps() == failedKeepsBefore;
    Logsink::GetInstance().Log(input.owner, Logsink::Info,
                               QStringLiteral("Save made its files durable in %1 group commits%2")
                                   .arg(durable.syncCount())
                                   .arg(durable.failed() ? QStringLiteral(", one failed") : QString()));
    // An imported image is named as the user's own file, not by its local
    // copy or the server's name: by either, its import's file.
    QHash<QString, QString> sourceNames;
    for (const SImportChange* change : qAsConst(m_changes))
        if (change->kind == EImportChange::eImport && !change->sourceName.isEmpty()) {
            sourceNames.insert(change->fileName.toLower(), change->sourceName);
            sourceNames.insert(change->image.getFileName().toLower(), change->sourceName);
        }
    for (SImportChange* change : qAsConst(m_changes))
        if (failed.contains(change))
            kept.append(change);
    // Saved whole, the dialog reads the list again itself.
    if (data) {
        data->releaseImportedTimes(key);
        data->releasePatientImageList(!kept.isEmpty());
    }
    for (SImportChange* change : qAsConst(m_changes))
        if (!kept.contains(change))
            delete change;
    m_changes = kept;
    // Every kept change done, the item goes; else it waits with what is pending here.
    bool keptPending = false;
    for (const SImportChange* change : qAsConst(kept))
        keptPending = keptPending || keptPlaces.contains(change);
    if (!keptPending && !m_keptChanges.isEmpty())
        CImportChanges::take(std::exchange(m_keptChanges, {}));
    outcome.savedAll = kept.isEmpty();
    // An image that may have been stored is never named as one that could not be.
    for (const QString& local : std::exchange(m_maybeStored, {})) {
        const QString name = sourceNames.value(local.toLower(), local);
        if (!outcome.unsure.contains(name, Qt::CaseInsensitive))
            outcome.unsure << name;
    }
    for (const SImportChange* change : qAsConst(kept)) {
        const QString name = sourceNames.value(change->fileName.toLower(), change->fileName);
        if (!outcome.notSaved.contains(name, Qt::CaseInsensitive) && !outcome.unsure.contains(name, Qt::CaseInsensitive))
            outcome.notSaved << name;
    }
    return outcome;
}
