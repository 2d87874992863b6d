#pragma once
// The superimposition tab: the plug-in the host loads from libSuperimpositionPlugin.so.

#include "cplugin.h"
#include "csuperimpositionuicore.h"

namespace kalvora {

class COverlayer : public CPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.velmora.kalvora.IPlugin")
    Q_INTERFACES(kalvora::IPlugin)
public:
    COverlayer();
    ~COverlayer() override;

    void initialize() override;
    void activate() override;
    void deactivate() override;
    bool showMainMenu(QWidget* anchor) override;

    CSuperimpositionUICore* getUICore() { return &m_uiCore; }

public slots:
    void slotPatientChanged(QString strChartNo) override;

protected:
    // The page, built when first shown or when the program is idle.
    QWidget* createTabPage() override;

private:
    CSuperimpositionUICore m_uiCore;
};

} // namespace kalvora
