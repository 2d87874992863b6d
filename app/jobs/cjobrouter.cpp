/*
 * Queues jobs as copies and runs them in order on demand. jobAction turns an action word into a
 * queue operation; executeJobs passes each job to runJob, which picks the plug-in or the host
 * callback and answers with an error text, empty on success. Errors end in the log and do not
 * reach the caller.
 */
#include "jobs/cjobrouter.h"

#include "logsink.h"

namespace kalvora {

const QString CJobRouter::HOST_COMPONENT = QStringLiteral("PluginManager");

CJobRouter::CJobRouter(const QMap<QString, IPlugin*>* registry, HostCommand hostCommand)
    : m_registry(registry)
    , m_hostCommand(std::move(hostCommand))
{
}

// A text of 60 characters comes back as its first 50 plus "...", 53 in all; one of exactly 50
// comes back unchanged.
QString CJobRouter::shortened(const QString& parameter)
{
    if (parameter.size() <= 50)
        return parameter;
    return parameter.left(50) + QStringLiteral("...");
}

void CJobRouter::jobAction(const QString& action, SJobItem* item)
{
    if (action == QLatin1String("add")) {
        if (!item) {
            Logsink::GetInstance().Log("Main", Logsink::Warning, "adding Job failed : empty");
            return;
        }
        // A copy is stored, so the caller keeps its item.
        m_queue.append(*item);
        Logsink::GetInstance().Log("Main", Logsink::Info,
                                   QStringLiteral("Job added : (Job:%1,%2,%3)")
                                       .arg(item->strComponent, item->strCommand, shortened(item->strParameter)));
    } else if (action == QLatin1String("clear")) {
        m_queue.clear();
    } else if (action == QLatin1String("execute")) {
        executeJobs();
    } else {
        Logsink::GetInstance().Log("Main", Logsink::Warning, QStringLiteral("Unkown Job Action : (%1)").arg(action));
    }
}

QString CJobRouter::runJob(const SJobItem& job)
{
    if (!job.strComponent.isEmpty() && job.strComponent != HOST_COMPONENT) {
        if (!m_registry || !m_registry->contains(job.strComponent))
            return QStringLiteral("component not found");
        IPlugin* plugin = m_registry->value(job.strComponent);
        if (!plugin)
            return QStringLiteral("NULL component instance");
        // The hook runs before doJob, so whatever it prepares in the plug-in is ready when the job
        // arrives.
        if (m_beforeJob)
            m_beforeJob(plugin);
        if (!plugin->doJob(job))
            return QStringLiteral("component failed to do job");
        return QString();
    }
    if (!m_hostCommand)
        return QStringLiteral("unknown command");
    return m_hostCommand(job);
}

void CJobRouter::executeJobs()
{
    // Jobs added while this runs wait for the next "execute".
    const QVector<SJobItem> snapshot = m_queue;
    for (const SJobItem& job : snapshot) {
        // A failed job is logged and the next one still runs. Finished jobs stay queued, so a
        // second "execute" repeats them until "clear" empties the queue.
        const QString error = runJob(job);
        if (!error.isEmpty()) {
            Logsink::GetInstance().Log("Main", Logsink::Warning,
                                       QStringLiteral("Job processing error - %1 (Job:%2,%3,%4)")
                                           .arg(error, job.strComponent, job.strCommand, job.strParameter));
        } else {
            Logsink::GetInstance().Log("Main", Logsink::Info,
                                       QStringLiteral("Job processed : (Job:%1,%2,%3)")
                                           .arg(job.strComponent, job.strCommand, shortened(job.strParameter)));
        }
    }
}

} // namespace kalvora
