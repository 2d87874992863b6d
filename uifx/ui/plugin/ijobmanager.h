#pragma once
// What a plug-in's job manager receives. The manager is a QObject of its own
// kind (the main window); the plug-in base reaches these through this
// interface, so its connections are checked when they are built.

#include "sjobitem.h"

#include <QString>

namespace kalvora {

class IJobManager
{
public:
    virtual void slotJobAction(const QString& strJobAction, SJobItem* pItem) = 0;
    virtual void slotSetTabBarEnable(bool bEnable) = 0;

protected:
    ~IJobManager() = default;
};

} // namespace kalvora
