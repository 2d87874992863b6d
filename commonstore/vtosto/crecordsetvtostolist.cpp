/*
 * Loads, adds, renames and removes the simulation entries of a recordset on the server, waiting
 * for each request to be answered or time out. The answer handlers update the entries and the
 * state, and the code after the wait deals with time-outs and the return code. The static
 * functions tie plan saves to the outbox: a save is kept and held under a name derived from its
 * content, and taking or releasing it ends the hold. The sender, registered with the outbox during
 * static initialization, finishes items that are not held, using a temporary list of its own.
 */
#include "crecordsetvtostolist.h"

#include "appfolders.h"
#include "chttpclient.h"
#include "hub/ccommonstore.h"
#include "translation.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "logsink.h"
#include "vtosto/zezedor/cdeletevtostodata.h"
#include "vtosto/zezedor/cgetvtostodata.h"
#include "vtosto/zezedor/cpostvtostodata.h"
#include "vtosto/zezedor/cputvtostodata.h"

#include <QCryptographicHash>
#include <QSet>

namespace kalvora {

using namespace kpquellarclient::zezedor;

namespace {

void log(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log("Main", level, text);
}

QString failureText(const QString& name, int networkError, int errorCode)
{
    return name + QStringLiteral(" : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2)")
                      .arg(networkError)
                      .arg(errorCode);
}

QString dateText(const SRecordsetKey& key)
{
    return key.createdDate.toString(QStringLiteral("yyyy-MM-dd"));
}

// A plan save's item name: bare, one per patient, recordset and plan name.
QString planSaveName(const CRecordsetVTOSTOList::SPlanSave& save)
{
    // The same save gives the same name each time, which is how the take, release and holds calls
    // find its item. The plan name is hashed because it may contain characters a file name cannot.
    // Chart 1001, 2024-03-05 and number 2 give "1001_20240305_2_" and 40 hex digits.
    return save.chartNo + QLatin1Char('_') + save.key.createdDate.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_')
           + QString::number(save.key.number) + QLatin1Char('_')
           + QString::fromLatin1(QCryptographicHash::hash(save.name.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The plan saves of this run under way in their own save.
QSet<QString>& heldPlanSaves()
{
    // Lives in memory only, so a new run starts with no holds and sendPlanSave may finish what an
    // earlier run left behind.
    static QSet<QString> names;
    return names;
}

QString describePlanSave(const COutbox::SItem& item)
{
    return msg("Simulation plan %1 of patient %2").arg(item.details.value(QStringLiteral("name")).toString(), item.chartNo);
}

// The outbox finishes plan saves through this.
[[maybe_unused]] const bool kSendsPlanSaves =
    COutbox::setSender(COutbox::ePlan, {&CRecordsetVTOSTOList::sendPlanSave, &describePlanSave, {}, {}, {}});

// Fills the three fields that name the recordset, which the four request types share; the caller
// adds the others before the wait.
template <typename Request>
Request* makeRequest(kprestclient::CHttpClient* client, const QString& chartNo, const SRecordsetKey& key)
{
    auto* request = new Request(client);
    request->chartNo = chartNo;
    request->createdDate = dateText(key);
    request->seqNo = key.number;
    return request;
}

} // namespace

CRecordsetVTOSTOList::CRecordsetVTOSTOList(kprestclient::CHttpClient* client)
    : AData(client)
{
}

CRecordsetVTOSTOList::~CRecordsetVTOSTOList() = default;

// An empty name in the result means not found, which sendPlanSave relies on.
CRecordsetVTOSTO CRecordsetVTOSTOList::getRecordsetVTOSTODataByName(const QString& name) const
{
    for (const CRecordsetVTOSTO& entry : m_entries) {
        if (entry.getName() == name)
            return entry;
    }
    return CRecordsetVTOSTO();
}

void CRecordsetVTOSTOList::clear()
{
    m_entries.clear(); // keeps the capacity
}

int CRecordsetVTOSTOList::loadDataFromServer(const SRecordsetKey& key)
{
    // A list that is loading or loaded is left alone, so a caller that wants fresh rows must set
    // eNotLoaded first, as the reload and the rename do.
    if (getState() != eNotLoaded)
        return 0;
    m_entries.clear();
    auto* request = makeRequest<CGetVTOSTOData>(getHttpClient(), m_chartNo, key);
    const SServerWait wait = CBlockingCall::wait(
        request, CWaits::list(), [this] { setState(eLoading, true); },
        [&](bool ok, int networkError, int errorCode) {
            if (!ok) {
                log(Logsink::Info,
                    failureText(QStringLiteral("CGetVTOSTODataByChartNoAndCreateDateAndSeqNo"), networkError, errorCode));
                setState(eNotLoaded, true);
                return;
            }
            m_entries.clear();
            for (const CGetVTOSTOData::SEntry& entry : request->entries) {
                // A time that is not ISO text becomes an invalid QDateTime; the row is still
                // listed.
                m_entries.append(CRecordsetVTOSTO(entry.name, QDateTime::fromString(entry.createdDateTime, Qt::ISODate),
                                                  QDateTime::fromString(entry.updatedDateTime, Qt::ISODate)));
            }
            setState(eLoaded, true);
        });
    if (!wait.sent)
        return -1;
    if (wait.timedOut()) {
        log(Logsink::Debug, QStringLiteral("CGetVTOSTOData : Not responding"));
        // Without this the list would stay at eLoading and later loads would return at once
        // without asking the server.
        setState(eNotLoaded, true);
        return -1;
    }
    // Reached after a server error too, with the state back at eNotLoaded, so a caller that needs
    // the rows must also test the state.
    return 0;
}

int CRecordsetVTOSTOList::reloadDataFromServer(const SRecordsetKey& key)
{
    // The load empties the entries before it asks the server, so the rows must be copied first to
    // be put back after a failure.
    const QVector<CRecordsetVTOSTO> held = m_entries;
    const ESTATE before = getState();
    setState(eNotLoaded, false);
    loadDataFromServer(key);
    // The state decides here, not the load's return value, which is 0 for a server error as well.
    if (getState() == eLoaded)
        return 0;
    m_entries = held;
    setState(before, false);
    return -1;
}

// Does not look for an entry of the same name; a caller that must not list a name twice checks
// first, as sendPlanSave does.
int CRecordsetVTOSTOList::addRecordsetVTOSTODataToServer(const SRecordsetKey& key, const CRecordsetVTOSTO& entry,
                                                         bool keepTimes)
{
    const QString name = QStringLiteral("CPostVTOSTOData");
    auto* request = makeRequest<CPostVTOSTOData>(getHttpClient(), m_chartNo, key);
    request->dataName = entry.getName();
    if (keepTimes) {
        // An invalid time is left out, and the request's field keeps its default.
        if (entry.getCreatedDateTime().isValid())
            request->createdDateTime = entry.getCreatedDateTime().toString(Qt::ISODate);
        if (entry.getUpdatedDateTime().isValid())
            request->updatedDateTime = entry.getUpdatedDateTime().toString(Qt::ISODate);
    }
    const SServerWait wait = CBlockingCall::wait(
        request, CWaits::list(), [] {},
        [&](bool ok, int networkError, int errorCode) {
            if (!ok) {
                log(Logsink::Info, failureText(name, networkError, errorCode)
                                       + QStringLiteral(", Chart No (%1)").arg(m_chartNo));
                return;
            }
            log(Logsink::Debug, name
                                    + QStringLiteral(" : A VTOSTO data for the patient (chart no : %1) is added (%2) (%3).")
                                          .arg(m_chartNo, dateText(key), entry.getName()));
            m_entries.append(entry);
            // From here the list counts as loaded, so loadDataFromServer returns at once until the
            // state is reset.
            setState(eLoaded, true);
        });
    if (wait.timedOut())
        log(Logsink::Debug, name + QStringLiteral(" : Not responding"));
    return wait.result();
}

int CRecordsetVTOSTOList::updateRecordsetVTOSTODataOnServer(const SRecordsetKey& key, const CRecordsetVTOSTO& oldEntry,
                                                            const CRecordsetVTOSTO& newEntry)
{
    const QString name = QStringLiteral("CPutVTOSTOData");
    auto* request = makeRequest<CPutVTOSTOData>(getHttpClient(), m_chartNo, key);
    // Only the two names go out. The times and opacities of newEntry are not sent, and the local
    // entries stay as they are until the reload.
    request->oldName = oldEntry.getName();
    request->newName = newEntry.getName();
    const SServerWait wait = CBlockingCall::wait(
        request, CWaits::list(), [] {},
        [&](bool ok, int networkError, int errorCode) {
            if (!ok) {
                log(Logsink::Info, failureText(name, networkError, errorCode)
                                       + QStringLiteral(", Chart No (%1)").arg(m_chartNo));
                return;
            }
            log(Logsink::Debug,
                name
                    + QStringLiteral(" : A VTOSTO data for the patient (chart no : %1) is updated (%2) (%3 -> %4).")
                          .arg(m_chartNo, dateText(key), oldEntry.getName(), newEntry.getName()));
        });
    if (wait.timedOut())
        log(Logsink::Debug, name + QStringLiteral(" : Not responding"));
    if (wait.result() != 0)
        return -1;
    // Reload outside the finished request's handler.
    setState(eNotLoaded, true);
    // The rename is already stored, so 0 is returned even when this reload fails; the state then
    // shows that the list is not loaded.
    loadDataFromServer(key);
    return 0;
}

int CRecordsetVTOSTOList::removeRecordsetVTOSTODataByNameOnServer(const SRecordsetKey& key, const QString& dataName)
{
    const QString name = QStringLiteral("CDeleteVTOSTODataByChartNoAndCreatedDateAndSeqNoAndName");
    auto* request = makeRequest<CDeleteVTOSTOData>(getHttpClient(), m_chartNo, key);
    request->dataName = dataName;
    const SServerWait wait = CBlockingCall::wait(
        request, CWaits::list(), [] {},
        [&](bool ok, int networkError, int errorCode) {
            if (!ok) {
                log(Logsink::Info, failureText(name, networkError, errorCode)
                                       + QStringLiteral(", Chart No (%1)").arg(m_chartNo));
                return;
            }
            log(Logsink::Debug,
                name
                    + QStringLiteral(" : A VTOSTO data for the patient (chart no : %1) is removed (%2) (%3).")
                          .arg(m_chartNo, dateText(key), dataName));
            // Runs backwards so that a removal does not shift entries still to be visited: with A,
            // B, B and B removed, the indexes 2 and 1 go and A at 0 stays.
            for (int i = m_entries.size() - 1; i >= 0; --i) {
                if (m_entries.at(i).getName() == dataName)
                    m_entries.remove(i);
            }
            setState(eLoaded, true);
        });
    if (wait.timedOut())
        log(Logsink::Debug, name + QStringLiteral(" : Not responding"));
    return wait.result();
}

bool CRecordsetVTOSTOList::keepPlanSave(const SPlanSave& save)
{
    COutbox::SItem item;
    item.kind = COutbox::ePlan;
    item.name = planSaveName(save);
    item.path = getImagesFolder() + QLatin1Char('/') + save.tagName;
    // sendPlanSave uses this tag name to see whether the tag itself is still waiting in the
    // outbox.
    item.image = save.tagName;
    item.chartNo = save.chartNo;
    QJsonObject details;
    // The keys and the ISO form must match what sendPlanSave reads back, also from items stored by
    // an earlier run.
    details.insert(QStringLiteral("recordsetDate"), save.key.createdDate.toString(Qt::ISODate));
    details.insert(QStringLiteral("recordsetNumber"), save.key.number);
    details.insert(QStringLiteral("name"), save.name);
    item.details = details;
    // Held before the item is put, so there is no moment at which sendPlanSave could send it while
    // the save is still running. The hold stays even when put returns false; taking or releasing
    // the save ends it.
    heldPlanSaves().insert(item.name);
    return COutbox::put(item);
}

void CRecordsetVTOSTOList::takePlanSave(const SPlanSave& save)
{
    // For a save that is over, whether stored or undone: the hold and the item both go, and
    // nothing is left to send.
    heldPlanSaves().remove(planSaveName(save));
    COutbox::take(COutbox::ePlan, planSaveName(save));
}

// Ends the hold only; the item stays in the outbox and the next sendPlanSave for it goes ahead.
void CRecordsetVTOSTOList::releasePlanSave(const SPlanSave& save) { heldPlanSaves().remove(planSaveName(save)); }

bool CRecordsetVTOSTOList::holdsPlanSave(const SPlanSave& save) { return COutbox::holds(COutbox::ePlan, planSaveName(save)); }

// Returns kUnderWay for a held save, 0 once the row is found or created, and another value when
// the item could not be finished. The checks that need no request come first.
int CRecordsetVTOSTOList::sendPlanSave(const COutbox::SItem& item)
{
    if (heldPlanSaves().contains(item.name))
        return COutbox::kUnderWay;
    kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
    const SRecordsetKey key(QDate::fromString(item.details.value(QStringLiteral("recordsetDate")).toString(), Qt::ISODate),
                            item.details.value(QStringLiteral("recordsetNumber")).toInt());
    const QString name = item.details.value(QStringLiteral("name")).toString();
    // Details that lack the name, or give no valid recordset key, end here before a request is
    // made.
    if (!client || item.chartNo.isEmpty() || !key.isValid() || name.isEmpty())
        return -1;
    // The row names a history the server's tag must hold first.
    if (COutbox::holds(COutbox::eTag, item.image))
        return -1;
    // Listed once: the server's list is asked first, and the create looks
    // again after a lost answer.
    CRecordsetVTOSTOList list(client);
    list.setChartNo(item.chartNo);
    // Both tests are needed, because the load returns 0 after a server error too. Going on with
    // the empty list would create a row the server may already have.
    if (list.loadDataFromServer(key) != 0 || list.getState() != eLoaded)
        return -1;
    if (!list.getRecordsetVTOSTODataByName(name).getName().isEmpty()) {
        log(Logsink::Info, QStringLiteral("Simulation plan %1 of %2 found listed").arg(name, item.chartNo));
        return 0;
    }
    const QDateTime created(key.createdDate, QTime(0, 0));
    // keepTimes stays false, so midnight of the recordset's date only fills the temporary list's
    // entry and is not sent with the request.
    const int result = list.addRecordsetVTOSTODataToServer(key, CRecordsetVTOSTO(name, created, created));
    if (result == 0)
        log(Logsink::Info, QStringLiteral("Simulation plan %1 of %2 listed after its tag").arg(name, item.chartNo));
    return result;
}

} // namespace kalvora
