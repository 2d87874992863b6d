#pragma once
// One job between plug-ins and the host: target component, command, parameter.

#include <QMetaType>
#include <QString>

struct SJobItem
{
    QString strComponent; // target plug-in name, or "PluginManager"
    QString strCommand;
    QString strParameter; // usually a JSON object

    SJobItem() = default;
    SJobItem(const QString& component, const QString& command, const QString& parameter)
        : strComponent(component)
        , strCommand(command)
        , strParameter(parameter)
    {
    }
    bool operator==(const SJobItem& other) const
    {
        return strComponent == other.strComponent && strCommand == other.strCommand
               && strParameter == other.strParameter;
    }
};

Q_DECLARE_METATYPE(SJobItem)
