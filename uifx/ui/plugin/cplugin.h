#pragma once
// Common base of the plug-in classes: owns the main menu, turns the data
// hub's notifications into its own signals, and keeps what arrives while its
// tab is not current as pending changes replayed on activation.

#include "aplugin.h"
#include "recordsettypes.h"
#include "uifxtypes.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QPointer>

class CUIFXMainMenu;

namespace kalvora {

class CPlugin : public APlugin
{
    Q_OBJECT
public:
    // Pending-change codes: flag index and first argument of onDataNotify.
    enum EPendingChange {
        ePendingAnalysisData = 0,
        ePendingSetting = 1,
        ePendingJob = 2,
        ePendingPatient = 3,
        ePendingRecordsetList = 4,
        ePendingImageList = 5,
        ePendingVTOSTOList = 6,
        ePendingSelection = 7,
        ePendingCount = 8
    };
    typedef QPair<SRecordsetKey, QString> PendingKey;

    explicit CPlugin(QObject* parent = nullptr);
    ~CPlugin() override;

    bool isBusy() override { return false; }
    void initialize() override;
    void uninitialize() override;
    void activate() override;
    void deactivate() override;
    bool doJob(const SJobItem& job) override;
    bool showMainMenu(QWidget* anchor) override;

    // Created on first use with the anchor as parent; null without a job manager.
    CUIFXMainMenu* getMainMenu(QWidget* anchor);
    // The main menu of a tab without its own image: no image export or file
    // information; patient export only while a patient is chosen.
    bool showMainMenuWithoutImageItems(QWidget* anchor);
    void updateTabPagePatientInfo();

    bool isPendingChange(int code) const;
    QString getPendingChartNo() const { return m_strPendingChartNo; }
    QList<PendingKey> getPendingImageListKeys() const { return m_listPendingImageListKeys; }
    QList<PendingKey> getPendingVTOSTOListKeys() const { return m_listPendingVTOSTOListKeys; }
    QList<SJobItem> getPendingJobs() const { return m_listPendingJobs; }

public slots:
    virtual void reloadData();
    virtual void resetPendingChanges();
    virtual void onDataNotify(int code, const QString& chartNo, const SRecordsetKey& key, const QString& text);
    virtual void requestBackgroundProcessing();

    virtual void slotMenuExportPatientClicked();
    virtual void slotMenuImportPatientClicked();
    virtual void slotMenuExportImageClicked();
    virtual void slotMenuFileInformationClicked();
    virtual void slotMenuFormularyClicked();
    virtual void slotMenuSettingsClicked();
    virtual void slotMenuAboutClicked();
    virtual void slotMenuHelpClicked();

    virtual void slotAnalysisDataChanged();
    virtual void slotSettingChanged();
    virtual void slotJobRequested(SJobItem jobItem);
    virtual void slotPatientChanged(QString strChartNo);
    virtual void slotRecordsetListUpdated(QString strChartNo);
    virtual void slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key);
    virtual void slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename);
    virtual void slotRecordsetVTOSTOUpdated(QString strChartNo, SRecordsetKey key);
    virtual void slotRecordsetSelectionChanged(VBOOL bFromActive);
    virtual void slotProcessBackgroundChange();

signals:
    void signalMenuExportPatient();
    void signalMenuImportPatient();
    void signalMenuExportImage();
    void signalMenuFileInformation();
    void signalMenuFormulary();
    void signalMenuSettings();
    void signalMenuAbout();
    void signalMenuHelp();
    void signalMenuLogout();
    void signalAnalysisDataChanged();
    void signalSettingChanged();
    void signalJobRequested(SJobItem jobItem);
    void signalPatientChanged(QString strChartNo);
    void signalRecordsetListUpdated(QString strChartNo);
    void signalRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key);
    void signalRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename);
    void signalRecordsetVTOSTOUpdated(QString strChartNo, SRecordsetKey key);
    void signalRecordsetSelectionChanged(VBOOL bFromActive);
    void signalProcessBackgroundChange();

private:
    void connectDataHub();
    void disconnectDataHub();
    void connectOwnSignals();
    QString currentChartNo() const;
    void setFlag(int code, bool value);
    void adoptPendingPatient(const QString& chartNo);

    QPointer<CUIFXMainMenu> m_pMainMenu;
    bool m_bUseLogin = false;
    QByteArray m_arrPendingFlags;
    QString m_strPendingChartNo;
    QList<PendingKey> m_listPendingImageListKeys;
    QList<PendingKey> m_listPendingVTOSTOListKeys;
    // Deferred jobs in arrival order; every one is replayed.
    QList<SJobItem> m_listPendingJobs;
    QList<QMetaObject::Connection> m_listHubConnections;
    bool m_bOwnSignalsConnected = false;
};

} // namespace kalvora
