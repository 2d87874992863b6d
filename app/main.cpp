// Entry of the main program Kalvora.
#include "mainwindow/ckalvoramainwindow.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationName(QStringLiteral("Kalvora"));
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QCoreApplication::setLibraryPaths(QStringList {QCoreApplication::applicationDirPath()});

    int result = 0;
    {
        CKalvoraMainWindow window;
        if (window.startup() != 0) {
            QCoreApplication::exit(0);
            return 0;
        }
        result = app.exec();
    }
    return result;
}
