// Entry of the landmark detector: pointfinder <photo> <x offset> <y offset>.
#include "clandmarkdetector.h"
#include "useronly.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    kalvora::keepFilesToUser();
    QCoreApplication app(argc, argv);
    // The same organisation as the main program, so the result lands in its folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    return Pointfinder::run(QCoreApplication::arguments());
}
