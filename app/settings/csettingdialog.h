#pragma once
// The modal settings dialog: eight category buttons over the settings pages,
// a reset of the shared settings, and on OK a fixed order of checks and
// restart messages. It works on the caller's working copy; the settings menu
// (editSettings) stores it on OK before any restart message, so a failed save
// is the one message and the dialog stays open; the program ends when
// isExitRequested.
// What the pages correct when they show a value (a font this computer lacks,
// an old image box) is no change: OK keeps such values as they were read.

#include "cuifxdialogbase.h"
#include "settings/csharingsettingdata.h"

#include <functional>
#include <memory>

class CSettingPageAnalysis;
class CSettingPageEnvironment;
class CSettingPageOthers;
class CSettingPageSimulation;
class CSettingPageTools;
class CSettingPageView;
class CSettingPagePractice;
class CSettingPageService;
class QAbstractButton;
class QButtonGroup;
class QDialogButtonBox;
class QPushButton;
class QLabel;
class QStackedWidget;

namespace kalvora {
class CSettingData;
}

class CSettingDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CSettingDialog(kalvora::CSettingData* settingData, QWidget* parent = nullptr);
    ~CSettingDialog() override;

    bool isExitRequested() const { return m_bExitRequested; }

    // The settings menu: the dialog on a working copy of the hub's settings;
    // OK puts the copy in force and stores it (applySettings). When that
    // fails the user is told, the settings in force stay as they were and
    // the dialog stays open. Returns the dialog's result.
    static int editSettings(QWidget* parent, bool* pExitRequested = nullptr);

private slots:
    void slotEnvironment();
    void slotView();
    void slotTools();
    void slotAnalysis();
    void slotSimulation();
    void slotPractice();
    void slotService();
    void slotOthers();
    void slotSettingReset();
    void slotSetLocalUI(bool editable);
    void slotButtonBox(QAbstractButton* button);

private:
    // "Failed to save the settings.", naming the server's file when its copy
    // did not read, and why a typed password was not stored.
    static QString refusal();
    // Why the last store kept passwords as they were stored; empty when it kept none.
    static QString keptPasswords();
    void buildForm();
    void showPage(int index);
    void setPagesEditable(bool editable);
    // The shared settings as read, with the values the user changed on the
    // pages (the store puts them onto the server's copy).
    void keepUnchangedSharing();

    kalvora::CSettingData* m_pSettingData = nullptr;
    std::unique_ptr<kalvora::CSettingData> m_pSnapshot;
    // The shared settings as read (or as "Sync" took them), and as the pages showed them.
    kalvora::CSharingSettingData m_readSharing;
    kalvora::CSharingSettingData m_shownSharing;
    CSettingPageEnvironment* m_pPageEnvironment = nullptr;
    CSettingPagePractice* m_pPagePractice = nullptr;
    CSettingPageService* m_pPageService = nullptr;
    CSettingPageOthers* m_pPageOthers = nullptr;
    CSettingPageSimulation* m_pPageSimulation = nullptr;
    CSettingPageTools* m_pPageTools = nullptr;
    CSettingPageView* m_pPageView = nullptr;
    CSettingPageAnalysis* m_pPageAnalysis = nullptr;
    bool m_bExitRequested = false;
    // Stores the working copy on OK (editSettings); false keeps the dialog open.
    std::function<bool()> m_apply;
    bool m_bApplied = false;

    QStackedWidget* m_pStack = nullptr;
    // Says why the pages are greyed while the settings are the server's.
    QLabel* m_pLblServerHeld = nullptr;
    // Says that the server's current shared settings could not be read at opening.
    QLabel* m_pLblSharingUnread = nullptr;
    QButtonGroup* m_pCategories = nullptr;
    QList<QPushButton*> m_buttons;
    QPushButton* m_pBtnReset = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
