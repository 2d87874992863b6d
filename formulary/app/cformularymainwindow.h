#pragma once
// The analysis editor's only window: brings the program up (skin, data hub,
// setting files, server address and version, log-in), builds its control
// panel, top bar and workspaces after the first log-in, routes the top bar to
// the workspace on show and locks both while a workspace edits.

#include "account/caccountinfo.h"
#include "chttpclient.h"
#include "settings/csettingdata.h"

#include <QString>
#include <QWidget>

class CControlitemEditorAnalysisType;
class CControlitemEditorCategory;
class CControlitemEditorExit;
class CControlitemEditorFunction;
class CEditorTopbar;
class CEditorWorkspaceAnalysis;
class CEditorWorkspaceGuideline;
class CEditorWorkspaceLandmark;
class CEditorWorkspaceMeasurement;
class CLogoutDimWidget;
class CUIFXControlPanel;
class QGridLayout;
class QStackedWidget;

namespace kalvora {
class CAnalysisData;
class CUserAuthorize;
} // namespace kalvora

class CFormularyMainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CFormularyMainWindow(QWidget* parent = nullptr);
    ~CFormularyMainWindow() override;

    // True when the start-up ended before a session could start; the program
    // then ends with 0.
    bool startupEnded() const { return m_bStartupEnded; }

    void initializeAfterLogin();
    bool isOrthoDataMigrated();

    // For tests and the import and export.
    kalvora::CAnalysisData* analysisData() const { return m_pAnalysisData; }
    QString currentAnalysisType() const { return m_strAnalysisType; }
    QWidget* workspaceOnShow() const;
    CEditorWorkspaceAnalysis* analysisWorkspace() const { return m_pWorkspaceAnalysis; }
    CEditorTopbar* topbar() const { return m_pTopbar; }
    CUIFXControlPanel* controlPanel() const { return m_pControlPanel; }
    CControlitemEditorAnalysisType* analysisTypeItem() const { return m_pItemAnalysisType; }
    CControlitemEditorCategory* categoryItem() const { return m_pItemCategory; }
    CControlitemEditorFunction* functionItem() const { return m_pItemFunction; }
    CLogoutDimWidget* dimWidget() const { return m_pDimWidget; }
    bool isInitialised() const { return m_bInitialised; }
    bool isLogInEnabled() const { return m_bLogInEnabled; }
    // Something the user changed was stored this session (the end then asks for a restart).
    bool storedChanges() const;

public slots:
    void slotAnalysis();
    void slotLandmark();
    void slotGuideline();
    void slotMeasurement();
    void slotImport();
    void slotExport();

public:
    // Reads, asks and stores one exchange file: 0 not importable, 1 imported,
    // 2 cancelled in the dialog, 3 a file of an older format.
    int importAnalysisFile(const QString& path);

public slots:
    void slotExit();
    void slotChangeAnalysisType(const QString& type);
    void slotTopbarAdd();
    void slotTopbarCopyAdd();
    void slotTopbarDelete();
    void slotTopbarModify();
    void slotEditorFinishEdit();
    void slotSpecificEdit();
    void slotRequestLogin();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUiSkeleton();
    void applySkin();
    void fillDataHub();
    bool setupServerAddress();
    void startSession();
    void createAuthorize();
    void onLogin(bool ok);
    void onSessionEnded();
    // What the start-up finished of the saves an earlier run left undone, told once.
    void tellKeptSaves();
    void buildEditorUi();
    void setEditing(bool editing);
    void addAnalysis();
    void copyAddAnalysis();
    void endProgram();

    // Start-up state.
    kalvora::CAnalysisData* m_pAnalysisData = nullptr;
    kprestclient::CHttpClient m_httpClient;
    kalvora::CAccountInfo m_accountInfo;
    kalvora::CSettingData m_settingData;
    kalvora::CUserAuthorize* m_pAuthorize = nullptr;
    CLogoutDimWidget* m_pDimWidget = nullptr;
    bool m_bLogInEnabled = false;
    bool m_bInitialised = false;
    bool m_bUiBuilt = false;
    bool m_bStartupEnded = false;
    bool m_bMigrated = false;
    // An analysis import the server took this session.
    bool m_bImported = false;

    // The window's form.
    QGridLayout* m_pGridControlPanel = nullptr;
    QGridLayout* m_pGridTopbar = nullptr;
    QStackedWidget* m_pStack = nullptr;
    CEditorWorkspaceAnalysis* m_pWorkspaceAnalysis = nullptr;
    CEditorWorkspaceGuideline* m_pWorkspaceGuideline = nullptr;
    CEditorWorkspaceLandmark* m_pWorkspaceLandmark = nullptr;
    CEditorWorkspaceMeasurement* m_pWorkspaceMeasurement = nullptr;
    CUIFXControlPanel* m_pControlPanel = nullptr;
    CEditorTopbar* m_pTopbar = nullptr;
    QString m_strAnalysisType;
    // Why the last import was refused, for its message.
    QString m_strImportRefusal;
    QString m_strKeptSaves;
    CControlitemEditorAnalysisType* m_pItemAnalysisType = nullptr;
    CControlitemEditorCategory* m_pItemCategory = nullptr;
    CControlitemEditorFunction* m_pItemFunction = nullptr;
    CControlitemEditorExit* m_pItemExit = nullptr;
};
