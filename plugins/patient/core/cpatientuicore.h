#pragma once
// The patient tab's UI core: builds the tab page, handles the tool bar, keeps
// the tool bar in step with the current patient, mirrors the patient list to
// the practice tab and opens images in other tabs by jobs.

#include "cpatientpracticeuicore.h"
#include "data/recordset/srecordsetkey.h"

#include <QPointer>

class CUIFXTabPage;

namespace kalvora {

class CRecordsetImage;

class CPatientUICore : public CPatientPracticeUICore
{
    Q_OBJECT
public:
    explicit CPatientUICore(QObject* plugin);
    ~CPatientUICore() override;

    CUIFXTabPage* createTabPage() override;
    void onToolBarItemChanged(CUIFXToolBarEx* pToolBar, int nActionGroupId, int nItemId, bool bChecked) override;

    // Whether a tool-bar command can run in this build: its dialog exists.
    static bool isCommandAvailable(int nButtonId);
    void updateToolBarState();
    CPatientPracticeToolBar* getToolBar() const { return m_pToolBar; }

    // The thumbnails of the current patient come with the tab frame; until
    // then these find no selection.
    void refreshPatientInfoFrame();
    int getSelectedImageCount() const;
    bool isOnlyUserGeneratedSelected() const;
    void exportSelectedImages();
    void showSelectedImageInformation();

    void openRecordsetItem(const SRecordsetKey& key, const CRecordsetImage& image);
    void sendPatientListJob(const QString& doctorName, int doctorKind, const PatientList& entries,
                            const QString& target);

    void updatePatientInformation() override;
    void updatePatientRecordsets() override;
    void updatePatientList(const PatientList& entries) override;

public slots:
    void slotAddPatient();
    void slotEditPatient();
    void slotHidePatientInformation();
    void slotDeletePatient();
    void slotPatientNone() override;
    void slotSettingChanged() override;
    void slotPatientChanged(QString strChartNo) override;
    void slotRecordsetListUpdated(QString strChartNo) override;

private:
    // The job manager's batch: "clear", "add" for each item, "execute", "clear".
    void requestJobs(const QVector<SJobItem>& items);

    QPointer<CPatientPracticeToolBar> m_pToolBar;
};

} // namespace kalvora
