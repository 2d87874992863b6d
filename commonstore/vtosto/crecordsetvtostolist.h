#pragma once
// The treatment-simulation entries of one recordset, loaded from and changed
// on the web server with blocking requests. The recordset key comes with
// every call.

#include "commonstore_global.h"
#include "data/adata.h"
#include "data/recordset/srecordsetkey.h"
#include "transfer/coutbox.h"
#include "vtosto/crecordsetvtosto.h"

#include <QVector>

namespace kalvora {

class COMMONSTORE_EXPORT CRecordsetVTOSTOList : public AData
{
    Q_OBJECT
public:
    explicit CRecordsetVTOSTOList(kprestclient::CHttpClient* client);
    ~CRecordsetVTOSTOList() override;

    QString getChartNo() const { return m_chartNo; }
    void setChartNo(const QString& chartNo) { m_chartNo = chartNo; }

    // Loads only from state 0; returns 0 at once otherwise. 0 once the request
    // finished (the state tells the outcome), -1 when not sent or timed out.
    // A failure or time-out leaves the list "not loaded".
    int loadDataFromServer(const SRecordsetKey& key);
    // Reads the rows again; a read that fails keeps the rows held.
    int reloadDataFromServer(const SRecordsetKey& key);
    // 0 on success, -1 on failure; a failure changes nothing.
    // keepTimes: the entry's created and updated times go with the request.
    int addRecordsetVTOSTODataToServer(const SRecordsetKey& key, const CRecordsetVTOSTO& entry, bool keepTimes = false);
    // Renames oldEntry to newEntry's name, then reloads the list.
    int updateRecordsetVTOSTODataOnServer(const SRecordsetKey& key, const CRecordsetVTOSTO& oldEntry,
                                          const CRecordsetVTOSTO& newEntry);
    // Removes every local entry of that name.
    int removeRecordsetVTOSTODataByNameOnServer(const SRecordsetKey& key, const QString& name);

    QVector<CRecordsetVTOSTO> getRecordsetVTOSTODataList() const { return m_entries; }
    // The first entry of that name (exact), or a default entry.
    CRecordsetVTOSTO getRecordsetVTOSTODataByName(const QString& name) const;
    // Empties the entries; the state stays.
    void clear();

    // A plan's save is two steps: the image's tag with the plan's history,
    // then the plan's row. It is one outbox item, kept before the first step
    // and taken once the row is stored or the save undone; left behind by a
    // program that ended between the steps, the outbox finishes it: after
    // the tag has gone, the row is created unless the server lists it.
    struct SPlanSave
    {
        QString chartNo;
        SRecordsetKey key;
        QString name;    // the plan's name, its row's identity
        QString tagName; // the image's tag file that holds the plan's history
    };
    // Kept and held: the outbox leaves a held save to the save under way.
    static bool keepPlanSave(const SPlanSave& save);
    static void takePlanSave(const SPlanSave& save);
    // The save ended with its row in doubt: kept, the outbox finishes it.
    static void releasePlanSave(const SPlanSave& save);
    static bool holdsPlanSave(const SPlanSave& save);
    // The outbox's sender of the kind: 0 once the row is listed.
    static int sendPlanSave(const COutbox::SItem& item);

private:
    QString m_chartNo;
    QVector<CRecordsetVTOSTO> m_entries;
};

} // namespace kalvora
