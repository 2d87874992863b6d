#pragma once
// Export macro of the Qt Quick component library.

#include <QtCore/qglobal.h>

#if defined(QUICKPARTS_LIBRARY)
#define QUICKPARTS_EXPORT Q_DECL_EXPORT
#else
#define QUICKPARTS_EXPORT Q_DECL_IMPORT
#endif
