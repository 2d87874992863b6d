#pragma once
// A plug-in for the main program's tests. One source is built under several
// plug-in names (TEST_PLUGIN_NAME). It logs what the host does to it under
// the component "TestPlugin", runs job actions written into
// "<program root>/control/<name>.jobs" (one "action|component|command|parameter"
// per line; "logout" asks the host to log out, "login" presses the log-out
// screen's log-in button), answers any message box by logging its text and
// closing it, and logs "dimmed" and "undimmed" as the log-out screen comes and goes.
//
// Environment: KALVORA_TESTPLUGIN_BUSY (the name that reports busy),
// KALVORA_TESTPLUGIN_NOPAGE (the name without a tab page),
// KALVORA_TESTPLUGIN_NONAME (the name that gives itself no name).

#include "cplugin.h"

#include <QTimer>

#include <memory>

class CUIFXTabPage;

class CTestPlugin : public kalvora::CPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.velmora.kalvora.IPlugin")
    Q_INTERFACES(kalvora::IPlugin)
public:
    CTestPlugin();
    ~CTestPlugin() override;

    bool isBusy() override;
    void initialize() override;
    void uninitialize() override;
    void activate() override;
    void deactivate() override;
    bool doJob(const SJobItem& job) override;
    void reloadData() override;

private:
    void poll();
    void log(const QString& text) const;

    QString m_strOwnName;
    std::unique_ptr<CUIFXTabPage> m_page;
    QTimer m_timer;
    bool m_bDimmed = false;
};
