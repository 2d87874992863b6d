/*
 * Keeps one patient's recordsets in memory and carries loads, adds, updates and deletes to the
 * server with calls that block until an answer or a time-out. The four operations fill a request
 * object; the three changes go through changeOnServer, which touches the local list only after the
 * server accepted the change. The state inherited from AData ties them together: a failure or
 * time-out puts it back to eNotLoaded, which lets the next load send a request. An edit from a
 * window is first merged with a fresh copy of the server's list, read through a second
 * CRecordsetList.
 */
#include "crecordsetlist.h"

#include "chttpclient.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "data/recordset/zezedor/cdeleterecordsets.h"
#include "data/recordset/zezedor/cgetrecordsets.h"
#include "data/recordset/zezedor/cpostrecordsets.h"
#include "data/recordset/zezedor/cputrecordsets.h"
#include "logsink.h"
#include "merge/recordmerge.h"

#include <memory>

namespace kalvora {

using namespace kpquellarclient::zezedor;

namespace {

void log(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log("Main", level, text);
}

QString failureText(const QString& name, int networkError, int errorCode)
{
    // The arguments fill only the literal, so a percent sign in name stays as it is. With
    // CPutRecordsets, 0 and 5 the text reads "CPutRecordsets : QNetworkReply::NetworkError (0),
    // Quellar Response Error Code (5)".
    return name + QStringLiteral(" : QNetworkReply::NetworkError (%1), Quellar Response Error Code (%2)")
                      .arg(networkError)
                      .arg(errorCode);
}

QString failureText(const QString& name, int networkError, int errorCode, const QString& chartNo)
{
    return failureText(name, networkError, errorCode) + QStringLiteral(", Chart No (%1)").arg(chartNo);
}

// The fields of a recordset the server keeps, as a window changes them.
const TRecordFields<CRecordset>& recordsetFields()
{
    // Each entry pairs a label with a getter and a setter that exchange the value as text, so the
    // merge can compare and copy fields of different types alike. A setter has to read back what
    // its getter writes. The labels are only marked for translation here and stay untranslated in
    // the table.
    static const TRecordFields<CRecordset> fields = {
        {QT_TRANSLATE_NOOP("messages", "recordset type"), [](const CRecordset& r) { return r.getStage(); },
         [](CRecordset& r, const QString& v) { r.setStage(v); }},
        {QT_TRANSLATE_NOOP("messages", "created date"),
         [](const CRecordset& r) { return r.getCreatedDate().toString(Qt::ISODate); },
         [](CRecordset& r, const QString& v) {
             // The date is part of the key, so the whole key is replaced and the number carried
             // over: 2024-03-05 with number 2, given "2024-03-07", becomes 2024-03-07 with number
             // 2.
             r.setRecordsetKey(SRecordsetKey(QDate::fromString(v, Qt::ISODate), r.getRecordsetKey().number));
         }},
        {QT_TRANSLATE_NOOP("messages", "classification"), [](const CRecordset& r) { return r.getClassification(); },
         [](CRecordset& r, const QString& v) { r.setClassification(v); }},
        {QT_TRANSLATE_NOOP("messages", "dental age"),
         [](const CRecordset& r) { return QString::number(r.getDentalAge()); },
         [](CRecordset& r, const QString& v) { r.setDentalAge(v.toInt()); }},
        {QT_TRANSLATE_NOOP("messages", "description"), [](const CRecordset& r) { return r.getDescription(); },
         [](CRecordset& r, const QString& v) { r.setDescription(v); }},
    };
    return fields;
}

} // namespace

CRecordsetList::CRecordsetList(kprestclient::CHttpClient* client)
    : AData(client)
{
}

CRecordsetList::~CRecordsetList() = default;

CRecordset CRecordsetList::getRecordset(const SRecordsetKey& key) const
{
    const int index = indexOf(key);
    // An unknown key yields a default recordset, which a caller can't tell from a real one without
    // checking the key; updateChangedOnServer therefore calls indexOf first.
    return index >= 0 ? m_recordsets.at(index) : CRecordset();
}

void CRecordsetList::clear()
{
    // The chart number and the sort function survive, so the list can be loaded again without
    // setting them anew.
    m_recordsets.clear();
    m_selectedIdx = -1;
    m_unreadable = false;
    setState(eNotLoaded, true);
}

int CRecordsetList::indexOf(const SRecordsetKey& key) const
{
    for (int i = 0; i < m_recordsets.size(); ++i) {
        if (m_recordsets.at(i).getRecordsetKey() == key)
            return i;
    }
    return -1;
}

void CRecordsetList::sortDescending()
{
    if (m_sort)
        m_sort(m_recordsets, true);
    else
        sortRecordsets(m_recordsets, QVector<QString>(), true);
}

int CRecordsetList::loadDataFromServer()
{
    // Returning 0 here means that no request was sent, which also covers a load still in progress
    // (eLoading). To force a fresh read, call clear() first.
    if (getState() != eNotLoaded)
        return 0;
    const QString name = QStringLiteral("CGetRecordsetsByChartNo");
    auto* request = new CGetRecordsets(getHttpClient());
    request->chartNo = m_chartNo;
    const SServerWait wait = CBlockingCall::wait(
        request, CWaits::list(), [this] { setState(eLoading, true); },
        [&](bool ok, int networkError, int errorCode) {
            if (!ok) {
                log(Logsink::Info, failureText(name, networkError, errorCode));
                // Set before the state changes, so code that reacts to eNotLoaded already sees
                // isUnreadable() as true.
                m_unreadable = true;
                setState(eNotLoaded, true);
                return;
            }
            m_unreadable = false;
            // The reply is the whole list: it replaces what an earlier failure left.
            QVector<CRecordset> recordsets;
            for (const SRecordsetInfo& info : request->recordsets) {
                // The server sends the date as ISO text: "2024-03-05" with seqNo 2 becomes the key
                // 2024-03-05/2. Text that is no ISO date gives an invalid date, and the entry is
                // still added.
                const SRecordsetKey key(QDate::fromString(info.createdDate, Qt::ISODate), info.seqNo);
                recordsets.append(CRecordset(info.stage, key, info.dentalAge, info.classification, info.description));
            }
            m_recordsets = recordsets;
            sortDescending();
            setState(eLoaded, true);
        });
    if (wait.timedOut()) {
        log(Logsink::Debug, name + QStringLiteral(" : Not responding"));
        m_unreadable = true;
        setState(eNotLoaded, true);
    }
    return wait.result();
}

int CRecordsetList::changeOnServer(kpquellarclient::CApiBase* request, const QString& name, const QString& done,
                                   const std::function<void()>& apply)
{
    // The state isn't checked first, unlike in a load. The callback uses this call's locals by
    // reference, so it must not run once the wait has returned.
    const SServerWait wait = CBlockingCall::wait(
        request, CWaits::list(), [this] { setState(eLoading, true); },
        [&](bool ok, int networkError, int errorCode) {
            if (!ok) {
                log(Logsink::Info, failureText(name, networkError, errorCode, m_chartNo));
                setState(eNotLoaded, true);
                return;
            }
            // Both values go in with one arg call, so a chart number containing "%2" is not filled
            // in a second time.
            log(Logsink::Debug,
                name + QStringLiteral(" : A recordset for the patient (chart no : %1) is %2.").arg(m_chartNo, done));
            // The list is changed before the state becomes eLoaded, so whoever reads it on that
            // state finds the change in it.
            apply();
            setState(eLoaded, true);
        });
    // After a time-out it is unknown whether the server made the change. The entries stay as they
    // were, and eNotLoaded makes the next load fetch the real list.
    if (wait.timedOut()) {
        log(Logsink::Debug, name + QStringLiteral(" : Not responding"));
        setState(eNotLoaded, true);
    }
    return wait.result();
}

int CRecordsetList::addRecordsetToServer(const CRecordset& recordset, int* outcome, const QString& attemptId,
                                         bool checkOnly)
{
    using kpquellarclient::CCreateBase;
    auto* request = new CPostRecordsets(getHttpClient());
    request->setAttemptId(attemptId);
    request->setCheckOnly(checkOnly);
    // Outlives this call when the request ends after the wait.
    const auto made = std::make_shared<int>(CCreateBase::eNotSent);
    if (outcome)
        *outcome = CCreateBase::eNotSent;
    // Connected before the wait starts, because the apply step below reads *made. The slot writes
    // to the shared value and not to outcome, which may point to a variable of a caller that has
    // already returned.
    connect(request, &kpquellarclient::CApiBase::signalFinished, this,
            [request, made](bool) { *made = request->outcome(); });
    request->chartNo = m_chartNo;
    request->recordsetStage = recordset.getStage();
    request->createdDate = recordset.getCreatedDate().toString(Qt::ISODate);
    request->classification = recordset.getClassification();
    request->dentalAge = recordset.getDentalAge();
    request->description = recordset.getDescription();
    SRecordsetKey stored;
    const int result = changeOnServer(request, QStringLiteral("CPostRecordsets"), QStringLiteral("created"), [&] {
        // The entry must carry the key the server holds, or the follow-up update won't find it.
        // Example: an earlier press stored 2024-03-04 as number 2 and this press says 2024-03-05.
        // The entry is added as 2024-03-04/2, and the update then finds it by that key and turns
        // it into 2024-03-05/2.
        CRecordset added = recordset;
        // An earlier press's recordset keeps its own date until this press's fields reach it.
        stored = SRecordsetKey(*made == CCreateBase::eFoundEarlier ? QDate::fromString(request->storedDate, Qt::ISODate)
                                                                  : recordset.getCreatedDate(),
                               request->seqNo);
        added.setRecordsetKey(stored);
        m_recordsets.append(added);
        sortDescending();
    });
    // Written before the follow-up update, so eFoundEarlier stays in *outcome even when that
    // update fails and its result is returned.
    if (outcome)
        *outcome = *made;
    // On failure the stored key may never have been filled in, so no update may be sent with it.
    if (result != 0 || *made != CCreateBase::eFoundEarlier)
        return result;
    // Stored by an earlier press with what it held then: the edit goes to that recordset.
    log(Logsink::Info, QStringLiteral("CPostRecordsets : an earlier press was stored; this press's fields go to it"));
    return updateRecordsetOnServer(stored, recordset);
}

int CRecordsetList::updateRecordsetOnServer(const SRecordsetKey& key, const CRecordset& recordset)
{
    auto* request = new CPutRecordsets(getHttpClient());
    request->chartNo = m_chartNo;
    // createdDate and seqNo address the recordset as the server knows it now; the "new" fields
    // carry what it shall become. The number inside recordset is not used.
    request->createdDate = key.createdDate.toString(Qt::ISODate);
    request->seqNo = key.number;
    request->newRecordsetStage = recordset.getStage();
    request->newCreatedDate = recordset.getCreatedDate().toString(Qt::ISODate);
    request->newClassification = recordset.getClassification();
    request->newDentalAge = recordset.getDentalAge();
    request->newDescription = recordset.getDescription();
    return changeOnServer(request, QStringLiteral("CPutRecordsets"), QStringLiteral("updated"), [&] {
        const int index = indexOf(key);
        if (index >= 0) {
            // The server keeps the recordset's number; only the date can change.
            CRecordset updated = recordset;
            updated.setRecordsetKey(SRecordsetKey(recordset.getCreatedDate(), key.number));
            m_recordsets[index] = updated;
        }
    });
}

int CRecordsetList::updateChangedOnServer(const CRecordset& loaded, const CRecordset& edited, QWidget* parent,
                                          CRecordset* stored)
{
    const SRecordsetKey key = loaded.getRecordsetKey();
    // A separate list keeps this one's entries and state untouched while the server is read. It
    // relies on a new list starting as eNotLoaded; otherwise the load would return 0 without
    // asking.
    CRecordsetList server(getHttpClient());
    server.setChartNo(m_chartNo);
    if (server.loadDataFromServer() != 0) {
        log(Logsink::Info, QStringLiteral("CPutRecordsets : the server's current recordset could not be read (chart no : %1)")
                               .arg(m_chartNo));
        return -1;
    }
    // Checked before getRecordset, whose empty result would enter the merge as if the server's
    // fields had been blanked.
    if (server.indexOf(key) < 0) {
        log(Logsink::Info, QStringLiteral("CPutRecordsets : the server holds no recordset %1/%2 any more (chart no : %3)")
                               .arg(key.createdDate.toString(Qt::ISODate))
                               .arg(key.number)
                               .arg(m_chartNo));
        return kGone;
    }
    const CRecordset current = server.getRecordset(key);
    const SRecordMerge<CRecordset> merge =
        mergeRecordAsking(recordsetFields(), loaded, edited, current, CServerCopyGuard::eRecordset, parent);
    if (!merge.changed) {
        log(Logsink::Debug, QStringLiteral("CPutRecordsets : the server holds this change already (chart no : %1)")
                                .arg(m_chartNo));
        // Nothing is sent, yet the local entry may be older than the server's, so it takes over
        // the copy just read.
        const int index = indexOf(key);
        if (index >= 0)
            m_recordsets[index] = current;
        if (stored)
            *stored = current;
        return 0;
    }
    const int result = updateRecordsetOnServer(key, merge.merged);
    if (result == 0 && stored)
        *stored = merge.merged;
    return result;
}

int CRecordsetList::removeRecordsetOnServer(const SRecordsetKey& key)
{
    auto* request = new CDeleteRecordsets(getHttpClient());
    request->chartNo = m_chartNo;
    request->createdDate = key.createdDate.toString(Qt::ISODate);
    request->seqNo = key.number;
    return changeOnServer(request, QStringLiteral("CDeleteRecordsetByChartNoAndCreatedDateAndSeqNo"),
                          QStringLiteral("removed"), [&] {
                              // Looked up after the server's answer, since a position found before
                              // the wait could be out of date. A key missing from the list leaves
                              // it unchanged.
                              const int index = indexOf(key);
                              if (index >= 0)
                                  m_recordsets.remove(index);
                          });
}

} // namespace kalvora
