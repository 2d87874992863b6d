#pragma once
// Export macro of the tag library.

#include <QtCore/qglobal.h>

#if defined(TAGBRIDGE_LIBRARY)
#define TAGBRIDGE_EXPORT Q_DECL_EXPORT
#else
#define TAGBRIDGE_EXPORT Q_DECL_IMPORT
#endif
