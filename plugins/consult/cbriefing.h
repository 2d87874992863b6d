#pragma once
// The consultation tab: the plug-in the host loads from libConsultPlugin.so.

#include "cconsultuicore.h"
#include "cplugin.h"

namespace kalvora {

class CBriefing : public CPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.velmora.kalvora.IPlugin")
    Q_INTERFACES(kalvora::IPlugin)
public:
    CBriefing();
    ~CBriefing() override;

    void initialize() override;
    void activate() override;
    void deactivate() override;
    bool showMainMenu(QWidget* anchor) override;

    CConsultUICore* getUICore() { return &m_uiCore; }

protected:
    // The page, built when first shown or when the program is idle.
    QWidget* createTabPage() override;

private:
    CConsultUICore m_uiCore;
};

} // namespace kalvora
