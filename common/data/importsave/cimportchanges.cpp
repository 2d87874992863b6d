#include "cimportchanges.h"

#include "chttpclient.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/crecordsetimagelist.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "translation.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

using kalvora::COutbox;
using kalvora::CRecordsetImage;
using kalvora::CRecordsetImageList;
using kalvora::CRecordsetImageSteps;
using kalvora::SRecordsetKey;

namespace {

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Main", level, text); }

// One name per change kind, as the mark keeps it.
const char* const kKindNames[] = {"place", "takeout", "delete", "edit"};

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
        kept.changes.append(change);
        kept.done.append(done.at(i).toBool());
    }
    kept.readable = kept.readable && !kept.chartNo.isEmpty() && kept.key.isValid();
    return kept;
}

QString describeChanges(const COutbox::SItem& item)
{
    const SKept kept = keptOf(item);
    const QString date = kept.key.createdDate.toString(QStringLiteral("yyyy-MM-dd"));
    int carried = 0;
    QStringList lost;
    for (int i = 0; i < kept.changes.size(); ++i) {
        if (kept.changes.at(i).kind != CImportChanges::eEdit)
            ++carried;
        else if (!kept.done.at(i))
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
int takeOut(const SKept& kept, const CImportChanges::SChange& change)
{
    if (!change.partner.isEmpty()) {
        CRecordsetImageList list(httpClient());
        if (!readVisit(kept, &list))
            return -1;
        CRecordsetImage partner = list.getRecordsetImageByFilename(change.partner);
        if (!partner.getFileName().isEmpty()
            && partner.getRegisteredFileName().compare(change.fileName, Qt::CaseInsensitive) == 0) {
            partner.setRegisteredFileName(QString());
            if (list.updateRecordsetImageOnServer(kept.key, partner) != 0)
                return -1;
        }
    }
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
        // An edit whose store had not begun is named by the item's words; nothing carries it out.
        if (kept.done.at(i) || kept.changes.at(i).kind == eEdit)
            continue;
        const int result = carryOut(kept, kept.changes.at(i));
        if (result != 0) {
            log(Logsink::Warning, QStringLiteral("Change %1 of the import into %2 of %3 not done (%4)")
                                      .arg(QLatin1String(kKindNames[kept.changes.at(i).kind]), kept.changes.at(i).fileName,
                                           kept.chartNo, QString::number(result)));
            return result;
        }
        noteDone(item.name, i);
    }
    log(Logsink::Info, QStringLiteral("The import's changes to %1 of %2 finished after a restart")
                           .arg(kept.key.createdDate.toString(Qt::ISODate), kept.chartNo));
    return 0;
}
