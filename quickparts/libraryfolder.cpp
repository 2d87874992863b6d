/*
 * Finds the folder of the binary that contains this very function by asking the dynamic loader for
 * the function's address, and falls back to the application's folder when that gives no file name.
 */
#include "libraryfolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

QString quickpartsLibraryFolder()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&quickpartsLibraryFolder), &info) && info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}
