#include "programsetup.h"

#include "trustedcas.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>

namespace kalvora {

void prepareProgram()
{
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationName(QStringLiteral("Kalvora"));
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    // The program folder is searched first. Qt's own plug-ins (image formats,
    // platforms) are installed beside the program on Windows; here they stay in
    // the system's Qt plug-in folder, which is searched after it.
    QCoreApplication::setLibraryPaths(QStringList {QCoreApplication::applicationDirPath(),
                                                   QLibraryInfo::location(QLibraryInfo::PluginsPath)});
    addTrustedCaCertificates();
}

} // namespace kalvora
