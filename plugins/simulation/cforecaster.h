#pragma once
// The treatment simulation tab: the plug-in the host loads from libVTOSTOPlugin.so.

#include "cplugin.h"

namespace kalvora {

class CVTOSTOUICore;

class CForecaster : public CPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.velmora.kalvora.IPlugin")
    Q_INTERFACES(kalvora::IPlugin)
public:
    CForecaster();
    ~CForecaster() override;

    void initialize() override;
    void activate() override;
    void deactivate() override;
    bool showMainMenu(QWidget* anchor) override;

    CVTOSTOUICore* getUICore() const { return m_pUICore; }

protected:
    // The page, built when first shown or when the program is idle.
    QWidget* createTabPage() override;

private:
    CVTOSTOUICore* m_pUICore = nullptr;
};

} // namespace kalvora
