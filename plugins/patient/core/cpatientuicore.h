#pragma once
// The patient tab's UI core: builds the tab page, handles the tool bar, keeps
// the tool bar in step with the current patient, mirrors the patient list to
// the practice tab and opens images in other tabs by jobs.

#include "cpatientpracticeuicore.h"
#include "data/recordset/crecordsetimage.h"
#include "data/recordset/srecordsetkey.h"

#include <QPointer>

class CUIFXTabPage;
#include "cpatienttabframe.h"
#include "cthumbpane.h"

namespace kalvora {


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

    CPatientTabFrame* getTabFrame() const { return m_pTabFrame; }
    // These work on the tab frame's current thumbnail view.
    void refreshPatientInfoFrame();
    int getSelectedImageCount() const;
    bool isOnlyUserGeneratedSelected() const;
    void exportSelectedImages();
    void showSelectedImageInformation();

    void openRecordsetItem(const SRecordsetKey& key, const CRecordsetImage& image);

    void updatePatientInformation() override;
    void updatePatientRecordsets() override;
    void updatePatientList(const PatientList& entries) override;

public slots:
    void slotAddPatient();
    void slotEditPatient();
    void slotHidePatientInformation();
    void slotDeletePatient();
    void slotImportPatient();
    void slotExportPatient();
    void slotExportPatientPrivacy();
    void slotPatientNone() override;
    void slotSettingChanged() override;
    void slotPatientChanged(QString strChartNo) override;
    void slotRecordsetListUpdated(QString strChartNo) override;
    void slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key) override;
    void slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename) override;
    void slotRecordsetVTOSTOUpdated(QString strChartNo, SRecordsetKey key) override;
    void slotAddRecordset();
    void slotEditRecordset();
    void slotDeleteRecordset();
    void slotOpenViewerTabImage(kalvora::SRecordsetKey key, kalvora::CRecordsetImage rsImage);
    void slotThumbRecordsetSelectionChanged(CThumbPane* pPane, bool bSelected);
    void slotThumbnailViewChanged(int nIndex);

private:
    void resetPatientView();

    QPointer<CPatientPracticeToolBar> m_pToolBar;
    QPointer<CPatientTabFrame> m_pTabFrame;
};

} // namespace kalvora
