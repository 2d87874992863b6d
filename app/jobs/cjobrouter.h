#pragma once
// The main window's job queue: "add" appends, "execute" runs a snapshot of
// the queue in order, "clear" empties it. A job goes to the plug-in its
// component names, or to the host for "PluginManager" (or an empty component).

#include "iplugin.h"
#include "sjobitem.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <functional>

namespace kalvora {

class CJobRouter
{
public:
    static const QString HOST_COMPONENT; // "PluginManager"

    // Runs a host command; returns the error text, empty on success.
    using HostCommand = std::function<QString(const SJobItem&)>;

    CJobRouter(const QMap<QString, IPlugin*>* registry, HostCommand hostCommand);

    // Called with the target plug-in before each job it is given.
    void setBeforeJob(std::function<void(IPlugin*)> beforeJob) { m_beforeJob = std::move(beforeJob); }

    // One of the action words "add", "clear", "execute".
    void jobAction(const QString& action, SJobItem* item);
    void executeJobs();

    void clear() { m_queue.clear(); }
    void append(const SJobItem& job) { m_queue.append(job); }
    const QVector<SJobItem>& queue() const { return m_queue; }

    // The parameter as logged: at most 50 characters, then "...".
    static QString shortened(const QString& parameter);

private:
    QString runJob(const SJobItem& job);

    const QMap<QString, IPlugin*>* m_registry;
    HostCommand m_hostCommand;
    std::function<void(IPlugin*)> m_beforeJob;
    QVector<SJobItem> m_queue;
};

} // namespace kalvora
