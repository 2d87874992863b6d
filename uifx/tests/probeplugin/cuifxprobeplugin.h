#pragma once
// A small plug-in built on the framework's base classes, loaded by the tests.

#include "cplugin.h"
#include "cuifxpluginuicore.h"

namespace kalvora {

class CUifxProbeUICore : public CUIFXPluginUICore
{
    Q_OBJECT
public:
    explicit CUifxProbeUICore(QObject* plugin);
    CUIFXTabPage* createTabPage() override;

signals:
    void signalProbeCoreJob(QString strCommand);

public slots:
    void slotJobRequested(SJobItem jobItem) override;
};

class CUifxProbePlugin : public CPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.velmora.kalvora.IPlugin")
    Q_INTERFACES(kalvora::IPlugin)
public:
    CUifxProbePlugin();

    void initialize() override;
    void activate() override;

signals:
    // The command and the patient line's first text when the job arrived.
    void signalProbeJob(QString strCommand, QString strPatientLine);

public slots:
    void slotJobRequested(SJobItem jobItem) override;

protected:
    QWidget* createTabPage() override;

private:
    CUifxProbeUICore* m_pUICore = nullptr;
    int m_nPagesBuilt = 0;
};

} // namespace kalvora
