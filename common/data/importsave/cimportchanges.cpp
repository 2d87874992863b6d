#include "cimportchanges.h"

#include "chttpclient.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/crecordsetimagelist.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "tag/tagmerge.h"
#include "thumbnail/thumbnailnames.h"
#include "translation.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

using kalvora::COutbox;
using kalvora::CRecordsetImage;
using kalvora::CRecordsetImageList;
using kalvora::CRecordsetImageSteps;
using kalvora::CTagFileManager;
using kalvora::SRecordsetKey;

namespace {

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Main", level, text); }

// One name per change kind, as the mark keeps it.
const char* const kKindNames[] = {"place", "takeout", "delete", "edit"};
// A placing's steps after its row, as its "sidesDone" names them.
const char* const kSideNames[] = {"tagInfo", "thumbnail", "registration"};
static_assert(sizeof(kSideNames) / sizeof(kSideNames[0]) == CImportChanges::eRegistration + 1, "one name per step");
// Those of a placing: its tag info and thumbnail.
constexpr int kPlacingSides = CImportChanges::eThumbnail + 1;

int kindOf(const QString& text)
{
    for (int i = 0; i < int(sizeof(kKindNames) / sizeof(kKindNames[0])); ++i)
        if (text == QLatin1String(kKindNames[i]))
            return i;
    return -1;
}

QJsonObject keyObject(const SRecordsetKey& key)
{
    return {{QStringLiteral("date"), key.createdDate.toString(Qt::ISODate)}, {QStringLiteral("number"), key.number}};
}

SRecordsetKey keyOf(const QJsonObject& object)
{
    return SRecordsetKey(QDate::fromString(object.value(QStringLiteral("date")).toString(), Qt::ISODate),
                         object.value(QStringLiteral("number")).toInt());
}

struct SKept
{
    QString chartNo;
    SRecordsetKey key;
    QList<CImportChanges::SChange> changes;
    QList<bool> done;
    QList<QStringList> sidesDone; // a placing's steps after its row done
    bool readable = true;
};

SKept keptOf(const COutbox::SItem& item)
{
    SKept kept;
    kept.chartNo = item.chartNo;
    kept.key = keyOf(item.details.value(QStringLiteral("visit")).toObject());
    const QJsonArray done = item.details.value(QStringLiteral("done")).toArray();
    const QJsonArray changes = item.details.value(QStringLiteral("changes")).toArray();
    for (int i = 0; i < changes.size(); ++i) {
        const QJsonObject one = changes.at(i).toObject();
        const int kind = kindOf(one.value(QStringLiteral("kind")).toString());
        if (kind < 0) {
            // A change this program cannot name: nothing of the list is carried out.
            kept.readable = false;
            break;
        }
        CImportChanges::SChange change;
        change.kind = CImportChanges::EKind(kind);
        change.fileName = one.value(QStringLiteral("fileName")).toString();
        change.modality = one.value(QStringLiteral("modality")).toString();
        change.registeredFileName = one.value(QStringLiteral("registered")).toString();
        change.partner = one.value(QStringLiteral("partner")).toString();
        for (const QJsonValue& visit : one.value(QStringLiteral("visits")).toArray())
            change.visits.append({keyOf(visit.toObject()), visit.toObject().value(QStringLiteral("modality")).toString()});
        change.tagInfo = QByteArray::fromBase64(one.value(QStringLiteral("tagInfo")).toString().toLatin1());
        QStringList sides;
        for (const QJsonValue& side : one.value(QStringLiteral("sidesDone")).toArray())
            sides << side.toString();
        kept.changes.append(change);
        kept.done.append(done.at(i).toBool());
        kept.sidesDone.append(sides);
    }
    kept.readable = kept.readable && !kept.chartNo.isEmpty() && kept.key.isValid();
    return kept;
}

// The edits of `fileName` kept as items of their own to go after the
// changes `name` (their details' "after").
QList<COutbox::SItem> editsAfter(const QString& name, const QString& fileName)
{
    QList<COutbox::SItem> edits;
    for (const COutbox::SItem& edit : COutbox::items(COutbox::eImageEdit)) {
        const QJsonObject after = edit.details.value(QStringLiteral("after")).toObject();
        if (after.value(QStringLiteral("kind")).toInt() == COutbox::eImportChanges
            && after.value(QStringLiteral("name")).toString() == name
            && (edit.image.compare(fileName, Qt::CaseInsensitive) == 0
                || edit.details.value(QStringLiteral("uploadedAs")).toString().compare(fileName, Qt::CaseInsensitive)
                       == 0))
            edits << edit;
    }
    return edits;
}

// Those edits sent in their place, as the outbox sends their kind: no
// longer after anything, so that one that fails goes by itself from now on.
int sendEditsAfter(const QList<COutbox::SItem>& edits)
{
    for (const COutbox::SItem& edit : edits) {
        COutbox::noteHeld(edit.kind, edit.name, [](QJsonObject& details) { details.remove(QStringLiteral("after")); });
        COutbox::SItem now;
        if (!COutbox::find(edit.kind, edit.name, &now))
            continue;
        // One the server refused for good is ended and told by its own words.
        const int result = COutbox::send(now);
        if (result != 0 && result != COutbox::kRefused)
            return result;
    }
    return 0;
}

QString describeChanges(const COutbox::SItem& item)
{
    const SKept kept = keptOf(item);
    const QString date = kept.key.createdDate.toString(QStringLiteral("yyyy-MM-dd"));
    int carried = 0;
    QStringList lost;
    for (int i = 0; i < kept.changes.size(); ++i) {
        // An edit is told by its own item; one whose store had not begun without one is lost.
        if (kept.changes.at(i).kind != CImportChanges::eEdit)
            ++carried;
        else if (!kept.done.at(i) && editsAfter(item.name, kept.changes.at(i).fileName).isEmpty())
            lost << kept.changes.at(i).fileName;
    }
    QString words = carried == 1 ? kalvora::msg("Import of 1 change to the visit of %1 of patient %2").arg(date, kept.chartNo)
                    : carried > 1
                        ? kalvora::msg("Import of %1 changes to the visit of %2 of patient %3").arg(carried).arg(date, kept.chartNo)
                        : kalvora::msg("Import into the visit of %1 of patient %2").arg(date, kept.chartNo);
    if (!lost.isEmpty())
        words += kalvora::msg("; the edit of %1 was not stored: edit it again").arg(lost.join(QStringLiteral(", ")));
    return words;
}

// The outbox finishes these Saves through this.
[[maybe_unused]] const bool kSendsImportChanges =
    COutbox::setSender(COutbox::eImportChanges, {&CImportChanges::send, &describeChanges, {}, {}, {}});

kprestclient::CHttpClient* httpClient() { return kalvora::CCommonstore::getInstance().getHttpClient(); }

// The visit's rows as the server reads them now; false when they cannot be read.
bool readVisit(const SKept& kept, CRecordsetImageList* list)
{
    list->setChartNo(kept.chartNo);
    return list->loadDataFromServer(kept.key) == 0 && list->getState() == kalvora::AData::eLoaded;
}

// The image placed into the visit: listed there, it is.
int place(const SKept& kept, const CImportChanges::SChange& change)
{
    CRecordsetImageList list(httpClient());
    if (!readVisit(kept, &list))
        return -1;
    if (!list.getRecordsetImageByFilename(change.fileName).getFileName().isEmpty())
        return 0;
    return list.addRecordsetImageToServer(
        kept.key, CRecordsetImage(change.modality, QDateTime(), change.fileName, false, QDateTime(),
                                  change.registeredFileName));
}

// The cephalogram's registration of the photo cleared where it still names
// it, then the photo's removal, an outbox item of its own from here on.
// The cephalogram `partner` of the visit made to name `registered` (empty:
// none) as its registered photo, unless it does; one no longer in the visit,
// or that names another than `from` (when given), is left as it is.
int nameRegistered(const SKept& kept, const QString& partner, const QString& registered, const QString& from)
{
    CRecordsetImageList list(httpClient());
    if (!readVisit(kept, &list))
        return -1;
    CRecordsetImage row = list.getRecordsetImageByFilename(partner);
    if (row.getFileName().isEmpty() || row.getRegisteredFileName().compare(registered, Qt::CaseInsensitive) == 0
        || (!from.isEmpty() && row.getRegisteredFileName().compare(from, Qt::CaseInsensitive) != 0))
        return 0;
    row.setRegisteredFileName(registered);
    return list.updateRecordsetImageOnServer(kept.key, row) == 0 ? 0 : -1;
}

int takeOut(const SKept& kept, const CImportChanges::SChange& change)
{
    if (!change.partner.isEmpty() && nameRegistered(kept, change.partner, QString(), change.fileName) != 0)
        return -1;
    const QString name = CRecordsetImageSteps::keep(
        CRecordsetImageSteps::removal(kept.chartNo, kept.key, change.fileName, change.modality));
    if (name.isEmpty())
        return -1;
    if (CRecordsetImageSteps::run(name, nullptr) == 0)
        CRecordsetImageSteps::take(name);
    else
        CRecordsetImageSteps::release(name);
    return 0;
}

// The placed image as its later steps send it: its tag info as the Save
// held it, else as this computer holds it; its thumbnail made as the Save
// makes it (the recordset's, else the image's).
CRecordsetImage placedImage(const SKept& kept, const CImportChanges::SChange& change)
{
    CRecordsetImage image(change.modality, QDateTime(), change.fileName, false, QDateTime(), change.registeredFileName);
    image.setRecordsetKey(kept.key);
    QSharedPointer<kalvora::CTagInfo> tag;
    if (!change.tagInfo.isEmpty()) {
        tag.reset(new kalvora::CTagInfo);
        if (!kalvora::tagFromText(change.tagInfo, tag.data()))
            tag.reset();
    }
    if (!tag)
        tag = CTagFileManager::readTagFile(CRecordsetImage::getKVATagFileName(kept.key, change.fileName));
    if (tag)
        image.setKVATag(kept.key, tag);
    return image;
}

// One step of a placing after its row, through the image's own send.
int sendSide(CRecordsetImage& image, const SKept& kept, CImportChanges::ESide side)
{
    if (CImportChanges::keptApart(image.getFileName(), kept.key, side))
        return 0;
    bool sent = false;
    if (side == CImportChanges::eTagInfo) {
        const kalvora::EStoreResult stored = image.storeKVATag(false);
        sent = stored == kalvora::EStoreResult::eStored || stored == kalvora::EStoreResult::eMerged;
    } else {
        sent = image.uploadThumbnailImage();
    }
    return sent || CImportChanges::keptApart(image.getFileName(), kept.key, side) ? 0 : -1;
}

int carryOut(const SKept& kept, const CImportChanges::SChange& change)
{
    switch (change.kind) {
    case CImportChanges::ePlace: return place(kept, change);
    case CImportChanges::eTakeOut: return takeOut(kept, change);
    case CImportChanges::eDelete: {
        // Begun, what is left of it is its own outbox item's.
        const int result = CRecordsetImageSteps::deleteFromServer(nullptr, kept.chartNo, change.fileName, change.visits);
        return result == CRecordsetImageSteps::kKeptUnfinished ? 0 : result;
    }
    case CImportChanges::eEdit: return 0;
    }
    return -1;
}

QString itemName(const QString& chartNo, const SRecordsetKey& key)
{
    const QString identity = chartNo + QLatin1Char('\n') + key.createdDate.toString(Qt::ISODate) + QLatin1Char('\n')
                             + QString::number(key.number);
    return QStringLiteral("changes_")
           + QString::fromLatin1(QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

QString CImportChanges::keep(const QString& chartNo, const SRecordsetKey& key, const QList<SChange>& changes)
{
    if (chartNo.isEmpty() || !key.isValid() || changes.isEmpty())
        return QString();
    COutbox::SItem item;
    item.kind = COutbox::eImportChanges;
    item.name = itemName(chartNo, key);
    // The mark holds the whole list: it is the item's file.
    item.path = COutbox::markPath(COutbox::eImportChanges, item.name);
    item.chartNo = chartNo;
    QJsonArray list;
    QJsonArray done;
    for (const SChange& change : changes) {
        QJsonObject one {{QStringLiteral("kind"), QLatin1String(kKindNames[change.kind])},
                         {QStringLiteral("fileName"), change.fileName}};
        if (!change.modality.isEmpty())
            one.insert(QStringLiteral("modality"), change.modality);
        if (!change.registeredFileName.isEmpty())
            one.insert(QStringLiteral("registered"), change.registeredFileName);
        if (!change.partner.isEmpty())
            one.insert(QStringLiteral("partner"), change.partner);
        if (!change.tagInfo.isEmpty())
            one.insert(QStringLiteral("tagInfo"), QString::fromLatin1(change.tagInfo.toBase64()));
        if (!change.visits.isEmpty()) {
            QJsonArray visits;
            for (const CRecordsetImageSteps::SVisit& visit : change.visits) {
                QJsonObject held = keyObject(visit.key);
                held.insert(QStringLiteral("modality"), visit.modality);
                visits.append(held);
            }
            one.insert(QStringLiteral("visits"), visits);
        }
        list.append(one);
        done.append(false);
    }
    item.details = QJsonObject {{QStringLiteral("visit"), keyObject(key)},
                                {QStringLiteral("changes"), list},
                                {QStringLiteral("done"), done}};
    return COutbox::keepHeld(item) ? item.name : QString();
}

void CImportChanges::noteDone(const QString& name, int index)
{
    COutbox::noteHeld(COutbox::eImportChanges, name, [index](QJsonObject& details) {
        QJsonArray done = details.value(QStringLiteral("done")).toArray();
        if (index >= 0 && index < done.size())
            done[index] = true;
        details.insert(QStringLiteral("done"), done);
    });
}

void CImportChanges::noteUploaded(const QString& name, const QString& localName, const QString& serverName)
{
    COutbox::SItem item;
    if (name.isEmpty() || !COutbox::find(COutbox::eImportChanges, name, &item))
        return;
    QJsonArray changes = item.details.value(QStringLiteral("changes")).toArray();
    bool named = false;
    // As the image changed, or as the photo a placed cephalogram names.
    for (int i = 0; i < changes.size(); ++i) {
        QJsonObject one = changes.at(i).toObject();
        for (const QString& field : {QStringLiteral("fileName"), QStringLiteral("registered")}) {
            if (one.value(field).toString().compare(localName, Qt::CaseInsensitive) != 0)
                continue;
            one.insert(field, serverName);
            named = true;
        }
        changes[i] = one;
    }
    if (!named)
        return;
    item.details.insert(QStringLiteral("changes"), changes);
    COutbox::put(item, nullptr);
}

void CImportChanges::noteEditBegun(const QString& name, int index, const QString& fileName)
{
    COutbox::noteHeld(COutbox::eImportChanges, name, [index, fileName](QJsonObject& details) {
        QJsonArray changes = details.value(QStringLiteral("changes")).toArray();
        QJsonArray done = details.value(QStringLiteral("done")).toArray();
        if (index < 0 || index >= changes.size() || index >= done.size())
            return;
        QJsonObject one = changes.at(index).toObject();
        one.insert(QStringLiteral("fileName"), fileName);
        changes[index] = one;
        done[index] = true;
        details.insert(QStringLiteral("changes"), changes);
        details.insert(QStringLiteral("done"), done);
    });
}

void CImportChanges::noteSideDone(const QString& name, int index, ESide side)
{
    COutbox::noteHeld(COutbox::eImportChanges, name, [index, side](QJsonObject& details) {
        QJsonArray changes = details.value(QStringLiteral("changes")).toArray();
        if (index < 0 || index >= changes.size())
            return;
        QJsonObject one = changes.at(index).toObject();
        QJsonArray sides = one.value(QStringLiteral("sidesDone")).toArray();
        if (!sides.contains(QLatin1String(kSideNames[side])))
            sides.append(QLatin1String(kSideNames[side]));
        one.insert(QStringLiteral("sidesDone"), sides);
        changes[index] = one;
        details.insert(QStringLiteral("changes"), changes);
    });
}

bool CImportChanges::keptApart(const QString& fileName, const SRecordsetKey& key, ESide side)
{
    return side == eTagInfo
               ? CTagFileManager::isUnsent(CRecordsetImage::getKVATagFileName(key, fileName))
               : COutbox::holds(COutbox::eThumbnail, kalvora::thumbnailnames::ofRecordset(fileName, key));
}

void CImportChanges::take(const QString& name) { COutbox::takeHeld(COutbox::eImportChanges, name); }

void CImportChanges::release(const QString& name) { COutbox::releaseHeld(COutbox::eImportChanges, name); }

int CImportChanges::send(const COutbox::SItem& item)
{
    if (COutbox::heldBySave(item))
        return COutbox::kUnderWay;
    const SKept kept = keptOf(item);
    if (!kept.readable || !httpClient())
        return -1;
    for (int i = 0; i < kept.changes.size(); ++i) {
        const SChange& change = kept.changes.at(i);
        const auto failed = [&](const QString& step, int result) {
            log(Logsink::Warning, QStringLiteral("Change %1 of the import into %2 of %3 not done (%4)")
                                      .arg(step, change.fileName, kept.chartNo, QString::number(result)));
            return result;
        };
        // An edit kept as an item of its own is sent in its place; one whose
        // store had not begun without one is named by the item's words.
        if (change.kind == eEdit) {
            const QList<COutbox::SItem> edits = editsAfter(item.name, change.fileName);
            // An edit of an image the Save uploads waits for the import's
            // item to end, which notes the upload's server name in it.
            // One whose import ended without reaching the server is ended
            // by its own sender, and its registration goes with it.
            QString image = change.fileName;
            bool uploadLost = false;
            for (const COutbox::SItem& edit : edits) {
                const QString uploadedAs = edit.details.value(QStringLiteral("uploadedAs")).toString();
                if (COutbox::holds(COutbox::eImport, edit.image))
                    return failed(QLatin1String(kKindNames[change.kind]), -1);
                if (!uploadedAs.isEmpty())
                    image = uploadedAs;
                else if (edit.details.value(QStringLiteral("awaitsUpload")).toBool())
                    uploadLost = true;
            }
            // Its store begun, as the Save notes it before it: with the
            // name it is stored under, which a later pass names.
            if (!edits.isEmpty() && !kept.done.at(i) && !uploadLost)
                noteEditBegun(item.name, i, image);
            // Stored, or its store had begun; else it is lost, and so is its registration.
            const bool stored = (kept.done.at(i) || !edits.isEmpty()) && !uploadLost;
            const int result = sendEditsAfter(edits);
            if (result != 0)
                return failed(QLatin1String(kKindNames[change.kind]), result);
            // Then its cephalogram names the photo, as the Save does after the edit's store.
            if (stored && !change.partner.isEmpty()
                && !kept.sidesDone.at(i).contains(QLatin1String(kSideNames[eRegistration]))) {
                const int named = nameRegistered(kept, change.partner, image, QString());
                if (named != 0)
                    return failed(QLatin1String(kSideNames[eRegistration]), named);
                noteSideDone(item.name, i, eRegistration);
            }
            continue;
        }
        if (!kept.done.at(i)) {
            const int result = carryOut(kept, change);
            if (result != 0)
                return failed(QLatin1String(kKindNames[change.kind]), result);
            noteDone(item.name, i);
        }
        if (change.kind != ePlace)
            continue;
        // Then the placed image's tag info and thumbnail, in the Save's order.
        CRecordsetImage image = placedImage(kept, change);
        for (int side = 0; side < kPlacingSides; ++side) {
            if (kept.sidesDone.at(i).contains(QLatin1String(kSideNames[side])))
                continue;
            const int result = sendSide(image, kept, ESide(side));
            if (result != 0)
                return failed(QLatin1String(kSideNames[side]), result);
            noteSideDone(item.name, i, ESide(side));
        }
    }
    log(Logsink::Info, QStringLiteral("The import's changes to %1 of %2 finished after a restart")
                           .arg(kept.key.createdDate.toString(Qt::ISODate), kept.chartNo));
    return 0;
}
