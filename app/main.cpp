// Entry of the main program Kalvora.
#include "mainwindow/ckalvoramainwindow.h"
#include "startup/programsetup.h"
#include "useronly.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    kalvora::keepFilesToUser();
    QApplication app(argc, argv);
    kalvora::prepareProgram();

    int result = 0;
    {
        // The inner scope destroys the window, and unloads its plug-ins, while the QApplication
        // that widgets depend on still exists.
        CKalvoraMainWindow window;
        if (window.startup() != 0) {
            QCoreApplication::exit(0);
            return 0;
        }
        result = app.exec();
    }
    return result;
}
