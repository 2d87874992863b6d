/*
 * Starts an external help viewer as a child process and keeps at most one per controller. showHelp
 * decides from the stored path and the process state whether to leave it, restart it or replace
 * it; m_process and m_strHelpFile are cleared together.
 */
#include "chelpviewercontroller.h"

#include "logsink.h"

#include <QFileInfo>
#include <QProcess>

namespace kalvora {

namespace {
const int kStartWaitMs = 5000;
}

CHelpViewerController::CHelpViewerController() = default;

CHelpViewerController::~CHelpViewerController()
{
    endViewer();
}

QString CHelpViewerController::viewerProgram()
{
    const QString configured = qEnvironmentVariable("KALVORA_HELP_VIEWER").trimmed();
    return configured.isEmpty() ? QStringLiteral("xchm") : configured;
}

qint64 CHelpViewerController::viewerProcessId() const
{
    return m_process ? m_process->processId() : 0;
}

// close() kills the viewer, and the QProcess object is released only after that, since it should
// not be destroyed while its process runs.
void CHelpViewerController::endViewer()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->close();
        m_process->waitForFinished(kStartWaitMs);
    }
    m_process.reset();
    m_strHelpFile.clear();
}

bool CHelpViewerController::findProcessWindow(qint64 processId) const
{
    // The viewer's window is taken to be open while its process runs.
    return processId > 0 && processId <= 0xffffffffLL && m_process
           && m_process->state() == QProcess::Running && m_process->processId() == processId;
}

int CHelpViewerController::showHelp(const QString& path)
{
    // Runs before the file check, so asking for a different file that does not exist closes the
    // current viewer and returns -1.
    if (m_process && path != m_strHelpFile)
        endViewer();

    if (!QFileInfo(path).isFile())
        return -1;

    const QString program = viewerProgram();
    const QStringList arguments {QFileInfo(path).absoluteFilePath()};

    // A viewer the user has closed leaves m_process in NotRunning; the object is then reused and
    // started again with the same file.
    if (m_process) {
        if (findProcessWindow(m_process->processId())) {
            Logsink::GetInstance().Log("Main", Logsink::Debug, "Help viewer already open.");
            return 0;
        }
        if (m_process->state() != QProcess::NotRunning)
            return 0; // still starting
    } else {
        m_process = std::make_unique<QProcess>();
        // The viewer's output is never read.
        m_process->setStandardOutputFile(QProcess::nullDevice());
        m_process->setStandardErrorFile(QProcess::nullDevice());
    }

    m_process->start(program, arguments, QIODevice::ReadWrite);
    if (!m_process->waitForStarted(kStartWaitMs)) {
        Logsink::GetInstance().Log("Main", Logsink::Info,
                                   QStringLiteral("Help viewer \"%1\" did not start: %2")
                                       .arg(program, m_process->errorString()));
        m_process.reset();
        m_strHelpFile.clear();
        return -1;
    }
    // Stored as passed, not as the absolute path, because the comparison at the top uses the
    // caller's form.
    m_strHelpFile = path;
    return 0;
}

} // namespace kalvora
