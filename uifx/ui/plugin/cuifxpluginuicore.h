/*
 * Declares the abstract base that holds the page and workspace pointers and offers one overridable
 * slot for each signal it follows.
 */
#pragma once
// Base of every plug-in's UI core: builds the tab page and follows the
// plug-in's data-change signals.

#include "recordsettypes.h"
#include "sjobitem.h"
#include "uifxtypes.h"

#include <QObject>
#include <QString>

class CUIFXTabPage;
class CUIFXWorkspace;

namespace kalvora {

class APlugin;

class CUIFXPluginUICore : public QObject
{
    Q_OBJECT
public:
    // The plug-in becomes the core's parent.
    explicit CUIFXPluginUICore(QObject* plugin);
    ~CUIFXPluginUICore() override;

    // The base constructor does not call this, so building a core makes no page yet.
    virtual CUIFXTabPage* createTabPage() = 0;

    APlugin* getPlugin() const;
    CUIFXTabPage* getTabPage() const { return m_pTabPage; }
    CUIFXWorkspace* getWorkspace() const { return m_pWorkspace; }

public slots:
    // An override needs exactly these by-value parameters; with others it hides the slot, and the
    // empty base version keeps running.
    virtual void slotAnalysisDataChanged();
    virtual void slotSettingChanged();
    virtual void slotJobRequested(SJobItem jobItem);
    virtual void slotPatientChanged(QString strChartNo);
    virtual void slotRecordsetListUpdated(QString strChartNo);
    virtual void slotRecordsetImageListUpdated(QString strChartNo, SRecordsetKey key);
    virtual void slotRecordsetImageUpdated(QString strChartNo, SRecordsetKey key, QString strImageFilename);
    virtual void slotRecordsetVTOSTOUpdated(QString strChartNo, SRecordsetKey key);
    virtual void slotRecordsetSelectionChanged(VBOOL bFromActive);

protected:
    // The base sets neither pointer and deletes neither, so both getters return null until a
    // derived class assigns them.
    CUIFXTabPage* m_pTabPage = nullptr;
    CUIFXWorkspace* m_pWorkspace = nullptr;
};

} // namespace kalvora
