#pragma once
// Where this library was loaded from, for engines that load the module's
// plug-in: the qmldir's plug-in line has to find this very file.

#include <QString>

// The folder of the loaded library file; the program's folder when it cannot be told.
QString quickpartsLibraryFolder();
