#pragma once
// The profilogram tab: the plug-in the host loads from libProfilogramPlugin.so.

#include "cplugin.h"

namespace kalvora {

class CProfilogramUICore;

class CContourer : public CPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.velmora.kalvora.IPlugin")
    Q_INTERFACES(kalvora::IPlugin)
public:
    CContourer();
    ~CContourer() override;

    void initialize() override;
    void activate() override;
    void deactivate() override;
    bool showMainMenu(QWidget* anchor) override;

    CProfilogramUICore* getUICore() const { return m_pUICore; }

public slots:
    void slotSettingChanged() override;
    void slotPatientChanged(QString strChartNo) override;

protected:
    // The page, built when first shown or when the program is idle.
    QWidget* createTabPage() override;

private:
    CProfilogramUICore* m_pUICore = nullptr;
};

} // namespace kalvora
