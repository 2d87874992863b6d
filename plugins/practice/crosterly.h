#pragma once
// The practice schedule tab: the plug-in the host loads from libPracticePlugin.so.

#include "cplugin.h"
#include "cpracticeuicore.h"

namespace kalvora {

class CRosterly : public CPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.velmora.kalvora.IPlugin")
    Q_INTERFACES(kalvora::IPlugin)
public:
    CRosterly();
    ~CRosterly() override;

    void reloadData() override;
    void initialize() override;
    void activate() override;
    void deactivate() override;
    bool showMainMenu(QWidget* anchor) override;

    CPracticeUICore* getUICore() { return &m_uiCore; }

public slots:
    void slotJobRequested(SJobItem jobItem) override;
    void slotPatientChanged(QString strChartNo) override;
    void slotSettingChanged() override;

protected:
    // The page, built when first shown or when the program is idle.
    QWidget* createTabPage() override;

private:
    void refreshPatientListItem();

    CPracticeUICore m_uiCore;
};

} // namespace kalvora
