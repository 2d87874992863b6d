#pragma once
// Abstract base holding what every plug-in keeps: flags, name, title, job
// manager and tab page.

#include "iplugin.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

namespace kalvora {

class APlugin : public QObject, public virtual IPlugin
{
    Q_OBJECT
    Q_INTERFACES(kalvora::IPlugin)
public:
    explicit APlugin(QObject* parent = nullptr);
    ~APlugin() override;

    virtual bool isBusy() = 0;

    void initialize() override;
    bool isInitialized() override { return m_bInitialized; }
    void uninitialize() override;
    void activate() override { m_bActivated = true; }
    void deactivate() override { m_bActivated = false; }
    bool isActivated() override { return m_bActivated; }
    void requestJobAction(const QString& action, SJobItem* item) override;
    bool doJob(const SJobItem& job) override;
    void setName(const QString& name) override { m_strName = name; }
    QString getName() override { return m_strName; }
    void setTitle(const QString& title) override { m_strTitle = title; }
    QString getTitle() override { return m_strTitle; }
    // Connects the job signals to a manager that implements IJobManager.
    void setJobManager(QObject* manager) override;
    QObject* getJobManager() override { return m_pJobManager; }

    // Stores the page and tells it its plug-in.
    void setTabPage(QWidget* page);
    // The page, built by createTabPage on the first call after initialize;
    // null for a plug-in without one.
    QWidget* getTabPage();
    // The page only when it is built already.
    QWidget* builtTabPage() const { return m_pTabPage; }
    // True while createTabPage runs (its blocking reads run the event loop).
    bool isBuildingTabPage() const { return m_bTabPageBuilding; }
    // Set before initialize: the page is not built there but on the first
    // getTabPage (the host builds a tab's page when it is first needed).
    void setTabPageDeferred(bool deferred) { m_bTabPageDeferred = deferred; }
    bool isTabPageDeferred() const { return m_bTabPageDeferred; }
    // The page tells pageSettled once it shows what start-up asked of it
    // (the patient tab: its first list); the host then uses idle time.
    void setPageSettledHandler(std::function<void()> handler) { m_pageSettled = std::move(handler); }
    void pageSettled()
    {
        if (m_pageSettled)
            m_pageSettled();
    }
    void setInitialized(bool initialized) { m_bInitialized = initialized; }

signals:
    void signalJobAction(QString strJobAction, SJobItem* pItem);
    void signalSetTabBarEnable(bool bEnable);

protected:
    // Builds the tab page: once, when it is first asked for.
    virtual QWidget* createTabPage() { return nullptr; }

private:
    void disconnectJobManager();

    bool m_bInitialized = false;
    bool m_bActivated = false;
    QString m_strName;
    QString m_strTitle;
    QPointer<QObject> m_pJobManager;
    QList<QMetaObject::Connection> m_listJobConnections;
    QWidget* m_pTabPage = nullptr;
    bool m_bTabPageAsked = false;
    bool m_bTabPageBuilding = false;
    bool m_bTabPageDeferred = false;
    std::function<void()> m_pageSettled;
};

} // namespace kalvora
