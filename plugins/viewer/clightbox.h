#pragma once
// The viewer tab: the plug-in the host loads from libViewerPlugin.so.

#include "cplugin.h"

namespace kalvora {

class CViewerUICore;

class CLightbox : public CPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.velmora.kalvora.IPlugin")
    Q_INTERFACES(kalvora::IPlugin)
public:
    CLightbox();
    ~CLightbox() override;

    void initialize() override;
    void activate() override;
    void deactivate() override;
    bool showMainMenu(QWidget* anchor) override;

    CViewerUICore* getUICore() const { return m_pUICore; }

public slots:
    void slotMenuExportImageClicked() override;
    void slotMenuFileInformationClicked() override;

protected:
    // The page, built when first shown or when the program is idle.
    QWidget* createTabPage() override;

private:
    CViewerUICore* m_pUICore = nullptr;
};

} // namespace kalvora
