#pragma once
// Shows the user manual in the help viewer program, one viewer at a time.
//
// The viewer program is $KALVORA_HELP_VIEWER when set, else "xchm". It is
// started with the manual's path as its one argument, never through a shell.

#include <QString>

#include <memory>

class QProcess;

namespace kalvora {

class CHelpViewerController
{
public:
    CHelpViewerController();
    ~CHelpViewerController();
    CHelpViewerController(const CHelpViewerController&) = delete;
    CHelpViewerController& operator=(const CHelpViewerController&) = delete;

    // 0 when the viewer shows the file (started now or already open), -1 when
    // the file is missing or the viewer program does not start.
    int showHelp(const QString& path);
    // The name the main window uses.
    int show(const QString& path) { return showHelp(path); }

    // True while the viewer started for the remembered file is open.
    bool findProcessWindow(qint64 processId) const;

    static QString viewerProgram();
    QString helpFile() const { return m_strHelpFile; }
    qint64 viewerProcessId() const;

private:
    void endViewer();

    std::unique_ptr<QProcess> m_process;
    QString m_strHelpFile;
};

using CHelpDocumentLauncher = CHelpViewerController;

} // namespace kalvora
