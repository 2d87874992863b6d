#pragma once
// The patient tab: the plug-in the host loads from libPatientPlugin.so.

#include "cplugin.h"

namespace kalvora {

class CPatientUICore;

class CChartroom : public CPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.velmora.kalvora.IPlugin")
    Q_INTERFACES(kalvora::IPlugin)
public:
    CChartroom();
    ~CChartroom() override;

    void initialize() override;
    void activate() override;
    bool showMainMenu(QWidget* anchor) override;
    void reloadData() override;

    CPatientUICore* getUICore() const { return m_pUICore; }

public slots:
    void slotJobRequested(SJobItem jobItem) override;
    void slotMenuExportPatientClicked() override;
    void slotMenuImportPatientClicked() override;
    void slotMenuExportImageClicked() override;
    void slotMenuFileInformationClicked() override;

protected:
    // The page, built when first shown or when the program is idle.
    QWidget* createTabPage() override;

private:
    CPatientUICore* m_pUICore = nullptr;
};

} // namespace kalvora
