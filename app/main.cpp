// Entry of the main program Kalvora.
#include "mainwindow/ckalvoramainwindow.h"
#include "startup/trustedcas.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationName(QStringLiteral("Kalvora"));
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    // The program folder is searched first. Qt's own plug-ins (image formats,
    // platforms) are installed beside the program on Windows; here they stay in
    // the system's Qt plug-in folder, which is searched after it.
    QCoreApplication::setLibraryPaths(QStringList {QCoreApplication::applicationDirPath(),
                                                   QLibraryInfo::location(QLibraryInfo::PluginsPath)});

    kalvora::addTrustedCaCertificates();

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
