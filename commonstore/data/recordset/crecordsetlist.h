#pragma once
// The current patient's recordsets, loaded from and changed on the web server
// with blocking requests.

#include "commonstore_global.h"
#include "data/adata.h"
#include "data/recordset/crecordset.h"

#include <QVector>

#include <functional>

class QWidget;

namespace kpquellarclient {
class CApiBase;
}

namespace kalvora {

class COMMONSTORE_EXPORT CRecordsetList : public AData
{
    Q_OBJECT
public:
    // Sorts the list in place; the bool asks for descending order.
    using SortFunction = std::function<void(QVector<CRecordset>&, bool)>;

    explicit CRecordsetList(kprestclient::CHttpClient* client);
    ~CRecordsetList() override;

    QString getChartNo() const { return m_chartNo; }
    void setChartNo(const QString& chartNo) { m_chartNo = chartNo; }
    int getSelectedIdx() const { return m_selectedIdx; }
    void setSelectedIdx(int index) { m_selectedIdx = index; }

    QVector<CRecordset> getRecordsets() const { return m_recordsets; }
    // The first recordset with that key, or an empty one.
    CRecordset getRecordset(const SRecordsetKey& key) const;
    // Empties the list; selected index -1, state eNotLoaded.
    void clear();
    // The last load failed (no answer, or one without a readable list): what
    // the list holds is not the patient's; cleared by clear() and a load that reads.
    bool isUnreadable() const { return m_unreadable; }

    // The owner's sort, used after every load and add (descending). Without
    // one the list is sorted by created date alone.
    void setSortFunction(SortFunction sort) { m_sort = std::move(sort); }

    // Server operations: 0 on success, -1 on failure. A failure or time-out
    // leaves the list "not loaded", so the next load reads it afresh.
    // Loads only from eNotLoaded; returns 0 at once otherwise.
    int loadDataFromServer();
    // The new recordset takes the number the server gave it. `outcome`
    // learns what became of it (a CCreateBase::EOutcome): a lost answer is
    // settled on the server, and a recordset found there is taken as added.
    // `attemptId` names the user's recordset across presses (see
    // CCreateBase::setAttemptId): an earlier press found stored with other
    // fields (eFoundEarlier) gets this press's fields by an update.
    int addRecordsetToServer(const CRecordset& recordset, int* outcome = nullptr,
                             const QString& attemptId = QString(), bool checkOnly = false);
    int updateRecordsetOnServer(const SRecordsetKey& key, const CRecordset& recordset);
    // readChanged's answer when the server holds no recordset at the key
    // the window loaded (removed, or moved to another date).
    static constexpr int kGone = -2;
    // The update of a recordset a window edits: only the fields `edited`
    // changed from `loaded` (the recordset as the window loaded it) go onto
    // the server's current recordset of that key, and where another
    // workstation changed the same field to another value the user is asked
    // over `parent`. Nothing is sent when the result is what the server
    // holds. 0 with *stored (what the server holds now, also the list's
    // entry), kGone, or -1.
    int updateChangedOnServer(const CRecordset& loaded, const CRecordset& edited, QWidget* parent,
                              CRecordset* stored = nullptr);
    int removeRecordsetOnServer(const SRecordsetKey& key);

private:
    // Sends one change of the list and waits for it; `apply` runs when the server took it.
    int changeOnServer(kpquellarclient::CApiBase* request, const QString& name, const QString& done,
                       const std::function<void()>& apply);
    void sortDescending();
    int indexOf(const SRecordsetKey& key) const;

    QString m_chartNo;
    QVector<CRecordset> m_recordsets;
    int m_selectedIdx = -1;
    bool m_unreadable = false;
    SortFunction m_sort;
};

} // namespace kalvora
