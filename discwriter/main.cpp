// The disc writer: writes the folders and files named on its command line to
// a CD or DVD through the disc-burning engine libDiscwriter.so beside it.

#include "discwriterentry.h"
#include "idiscwriter.h"
#include "useronly.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <dlfcn.h>

namespace {

// The engine beside the program, by its absolute path, never found by a bare name.
QString enginePath()
{
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QFileInfo(program).absolutePath() + QStringLiteral("/libDiscwriter.so");
}

} // namespace

int main(int argc, char** argv)
{
    kalvora::keepFilesToUser();
    void* library = dlopen(QFile::encodeName(enginePath()).constData(), RTLD_NOW | RTLD_LOCAL);
    auto factory = library ? reinterpret_cast<AllocDiscwriterFunction>(dlsym(library, DISCWRITER_FACTORY_NAME))
                           : nullptr;
    IDiscwriter* engine = factory ? factory() : nullptr;
    if (!engine) {
        std::fputs("Error\n", stdout);
        std::fflush(stdout);
        if (library)
            dlclose(library);
        return -1;
    }
    if (argc < 2) {
        // Nothing to write: never burn anything not asked for.
        std::fputs("usage: Discwriter [-Locale:<code>] [-LocalePath:<folder>] [-VolumeLabel:<label>] "
                   "[-Screen:<n>] [-ScreenPositionX:<x>] [-ScreenPositionY:<y>] <folder or file>...\n",
                   stderr);
        engine->Release();
        dlclose(library);
        return 2;
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        const discwriter::SStartupSettings settings
            = discwriter::parseArguments(QCoreApplication::arguments().mid(1), stdout);
        result = discwriter::runDiscwriter(settings, engine);
    }
    engine->Release();
    dlclose(library);
    return result;
}
