#pragma once
// Finds patients and selects one: the text and period searches, the three
// recent lists, the chart-number search other tabs ask for by job, and the
// loading of the chosen patient into the data hub. The patient tab's UI core
// derives it; the practice schedule tab builds on it too.

#include "cpatientpracticetoolbar.h"
#include "cuifxpluginuicore.h"
#include "spatientlistentry.h"

#include <QDate>
#include <QPointer>

#include "ccontrolitemdoctor.h"
#include "ccontrolitempatientlist.h"
#include "ccontrolitemsearch.h"
#include "cuifxcontrolpanelitemcontainer.h"

namespace kalvora {

class CPatientPracticeUICore : public CUIFXPluginUICore, public CPatientPracticeToolBar::IEventHandler
{
    Q_OBJECT
public:
    // The patient-list job's contents.
    struct SReceivedPatientList
    {
        PatientList entries;
        QString doctorName;
        QString doctorType;
    };

    explicit CPatientPracticeUICore(QObject* plugin);
    ~CPatientPracticeUICore() override;

    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

    CUIFXControlPanelitemContainer* createSearchItem();
    CUIFXControlPanelitemContainer* createRecentItem();
    CUIFXControlPanelitemContainer* createDoctorItem();
    CUIFXControlPanelitemContainer* createPatientListItem();

    // keepCurrent: the shown list asked again, the current patient kept.
    void searchPatients(const QString& keyword, const QDate& from, const QDate& to, const QString& doctorName,
                        int doctorKind, bool keepCurrent = false);
    void searchPatientByChartNo(const QString& chartNo);
    void selectDefaultPatient();
    void refreshPatientNames();
    // After a settings change: the list this core found is asked again when
    // the Display Limit differs from the one it was found with, the current
    // patient kept.
    void refreshListForLimit();
    void removePatientFromList(const QString& chartNo);
    void setDoctorFilter(const SReceivedPatientList& received);
    void setPatientListWithoutSelection(const SReceivedPatientList& received);
    // The doctor filter: empty name and kind -1 with no entry chosen.
    void getDoctorSelection(QString& name, int& kind) const;

    const PatientList& getPatientList() const { return m_patientList; }
    int getListType() const { return m_listType; }
    CControlitemSearch* getSearchItem() const { return m_pSearchItem; }
    CControlitemDoctor* getDoctorItem() const { return m_pDoctorItem; }
    CControlitemPatientList* getPatientListItem() const { return m_pPatientListItem; }

    // The patient-list job to the other tab ("Patient" or "Practice"), so that
    // both show the same doctor filter and list.
    void sendPatientListJob(const QString& doctorName, int doctorKind, const PatientList& entries,
                            const QString& target);

    virtual void updatePatientInformation();
    virtual void updatePatientRecordsets();
    virtual void updatePatientList(const PatientList& entries);

public slots:
    void slotSearch(QString strSearch);
    void slotSearchDetail();
    void slotRecentlyViewed();
    void slotRecentlyAdded();
    void slotRecentlyScheduled();
    void slotPatientSelected(int nIndex);
    virtual void slotPatientNone();
    void slotDoctorChanged(QString strDoctorName);

protected:
    // The job manager's batch: "clear", "add" for each item, "execute", "clear".
    void requestJobs(const QVector<SJobItem>& items);
    // Disables the widget that sent the signal and enables it again later,
    // unless it has gone meanwhile.
    void freezeSender(int milliseconds);

    QPointer<CControlitemSearch> m_pSearchItem;
    QPointer<CControlitemPatientList> m_pPatientListItem;
    QPointer<CControlitemDoctor> m_pDoctorItem;
    int m_listType = 0;
    PatientList m_patientList;

private:
    // What found the shown list, so that it can be asked again.
    struct SListQuery
    {
        enum EKind { eNone, eSearch, eRecent, eChartNo };
        EKind kind = eNone;
        QString keyword;
        QDate from;
        QDate to;
        int listType = 0;
        int limit = 0;
    };
    // Starts a new query of the list: an answer to an earlier one is stale.
    SListQuery& newQuery();

    template<class Request>
    void sendRecentList(int listType, const char* requestName, bool emptyFirst, bool emptyOnSendFailure,
                        bool keepCurrent = false);
    void sendRecentList(int listType, bool keepCurrent);
    // updatePatientList, with the current patient kept highlighted instead
    // of the automatic first-row choice when `keepCurrent`.
    void showFoundList(const PatientList& entries, bool keepCurrent);

    // Tells that the thumbnail package of a patient this core chose was
    // refused; another core's is told by that core.
    void tellRefusedThumbnails(const QString& chartNo, const QString& reason);

    SListQuery m_query;
    // Counts the queries, so a list answered after a newer one was asked
    // neither replaces it nor reports its own failure.
    quint64 m_queryNumber = 0;
    // The patient whose thumbnails this core's last switch started.
    QString m_thumbnailChartNo;
    // A list asked again: the next updatePatientList keeps the current patient.
    bool m_keepCurrent = false;
};

} // namespace kalvora
