#pragma once
// The QML extension plug-in of the module "Quickparts" 1.0. The library is
// linked by the view library and loaded by the QML engine as the same file.

#include "quickparts_global.h"

#include <QQmlExtensionPlugin>

class QUICKPARTS_EXPORT QuickpartsPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    void registerTypes(const char* uri) override;

    // The folder this library was loaded from; engines add it to their
    // plug-in paths so that the module's plug-in line finds this very file.
    static QString libraryFolder();
};
