#pragma once
// The analysis tab: the plug-in the host loads from libAnalysisPlugin.so.

#include "cplugin.h"

namespace kalvora {

class CAnalysisUICore;

class CTracework : public CPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.velmora.kalvora.IPlugin")
    Q_INTERFACES(kalvora::IPlugin)
public:
    explicit CTracework(QObject* parent = nullptr);
    ~CTracework() override;

    bool isBusy() override;
    void initialize() override;
    void activate() override;
    void deactivate() override;
    bool showMainMenu(QWidget* anchor) override;

    CAnalysisUICore* getUICore() const { return m_pUICore; }

protected:
    // The page, built when first shown or when the program is idle.
    QWidget* createTabPage() override;

private:
    CAnalysisUICore* m_pUICore = nullptr;
};

} // namespace kalvora
