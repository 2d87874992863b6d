#pragma once
// Abstract base holding what every plug-in keeps: flags, name, title, job
// manager and tab page.

#include "iplugin.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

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
    QWidget* getTabPage() const { return m_pTabPage; }
    void setInitialized(bool initialized) { m_bInitialized = initialized; }

signals:
    void signalJobAction(QString strJobAction, SJobItem* pItem);
    void signalSetTabBarEnable(bool bEnable);

private:
    void disconnectJobManager();

    bool m_bInitialized = false;
    bool m_bActivated = false;
    QString m_strName;
    QString m_strTitle;
    QPointer<QObject> m_pJobManager;
    QList<QMetaObject::Connection> m_listJobConnections;
    QWidget* m_pTabPage = nullptr;
};

} // namespace kalvora
