/*
 * Runs one external program as a child process and remembers it in a pointer that is set only once
 * a start has succeeded. start() goes through close() first, so an object has at most one child at
 * a time, and the destructor ends it the same way. The state and id queries just read that pointer
 * and answer false and 0 without a child.
 */
#include "cscreenkeyboard.h"

#include "logsink.h"

#include <QFileInfo>
#include <QProcess>

namespace kalvora {

namespace {
constexpr int kStartWaitMs = 5000;
constexpr int kEndWaitMs = 2000;
} // namespace

CScreenKeyboard::CScreenKeyboard(QObject* parent)
    : QObject(parent)
{
}

CScreenKeyboard::~CScreenKeyboard()
{
    close();
}

QString CScreenKeyboard::programPath()
{
    const QString configured = qEnvironmentVariable("KALVORA_SCREEN_KEYBOARD");
    return configured.isEmpty() ? QStringLiteral("matchbox-keyboard") : configured;
}

bool CScreenKeyboard::start(const QStringList& arguments)
{
    close();
    auto* process = new QProcess(this); // ours until close() ends it
    const QString program = programPath();
    process->start(program, arguments);
    // Blocks the calling thread for up to 5000 ms. m_pProcess is still null here, so a failed
    // start leaves nothing behind after the delete.
    if (!process->waitForStarted(kStartWaitMs)) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Failed to execute the process(%1): %2")
                                       .arg(QFileInfo(program).fileName(), process->errorString()));
        delete process;
        return false;
    }
    m_pProcess = process;
    return true;
}

void CScreenKeyboard::close()
{
    if (!m_pProcess)
        return;
    QProcess* process = m_pProcess;
    // Cleared before the waits, so isRunning() and processId() already report no process while the
    // old one is being ended.
    m_pProcess = nullptr;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        // A polite request comes first, then a forced end; with both waits used up close() blocks
        // for about 4 s.
        if (!process->waitForFinished(kEndWaitMs)) {
            process->kill();
            if (!process->waitForFinished(kEndWaitMs))
                Logsink::GetInstance().Log("Main", Logsink::Warning,
                                           QStringLiteral("Failed to terminate the onscreen keyboard process."));
        }
    }
    delete process;
}

bool CScreenKeyboard::isRunning() const
{
    return m_pProcess && m_pProcess->state() != QProcess::NotRunning;
}

qint64 CScreenKeyboard::processId() const
{
    return m_pProcess ? m_pProcess->processId() : 0;
}

} // namespace kalvora
