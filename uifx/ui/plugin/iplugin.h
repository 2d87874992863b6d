#pragma once
// What the host sees of a plug-in.

#include "sjobitem.h"

#include <QObject>
#include <QString>

class QWidget;

namespace kalvora {

class IPlugin
{
public:
    virtual void initialize() = 0;
    virtual bool isInitialized() = 0;
    virtual void uninitialize() = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual bool isActivated() = 0;
    virtual void requestJobAction(const QString& action, SJobItem* item) = 0;
    virtual bool doJob(const SJobItem& job) = 0;
    virtual void setName(const QString& name) = 0;
    virtual QString getName() = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual QString getTitle() = 0;
    virtual void setJobManager(QObject* manager) = 0;
    virtual QObject* getJobManager() = 0;
    virtual bool showMainMenu(QWidget* anchor) = 0;

    // Last, so the operations above keep their places in the table.
    virtual ~IPlugin() = default;
};

} // namespace kalvora

#define KALVORA_IPLUGIN_IID "com.velmora.kalvora.IPlugin"
Q_DECLARE_INTERFACE(kalvora::IPlugin, KALVORA_IPLUGIN_IID)
