#pragma once
// The button row above the patient list (patient mode) or above the
// practice schedule (practice mode). The event handler decides what the
// buttons do and which are enabled.

#include "cuifxtoolbarcontainer.h"

class CPatientPracticeToolBar : public CUIFXToolBarContainer
{
    Q_OBJECT
public:
    class IEventHandler : public CUIFXToolBarEx::IEventHandler
    {
    };

    enum EButton {
        ePatientAdd = 0,
        ePatientEdit = 1,
        eHidePatientInfo = 2,
        ePatientDelete = 3,
        ePatientImport = 4,
        ePatientExport = 5,
        eExportPrivacy = 6,
        eRecordsetAdd = 7
    };
    enum EPracticeButton { eScheduleAdd = 0, eScheduleEdit = 1, eScheduleDelete = 2, ePrint = 3 };

    CPatientPracticeToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds);
    ~CPatientPracticeToolBar() override;

    // Read when the tool bar is built: call before initialize().
    void setPracticeMode(bool bPractice) { m_bPracticeMode = bPractice; }

    CUIFXToolBarEx* createToolBar(int nToolBarId) override;
    void getToolBarIds(std::vector<int>& ids) override { ids = {1}; }
    int firstToolBarId() override { return 1; }
    int lastToolBarId() override { return 0; }
    int mainToolBarId() override { return 0; }

private:
    bool m_bPracticeMode = false;
};
