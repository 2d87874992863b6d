#pragma once
// Export macro of the disc-burning engine: only its factory leaves the library.

#include <QtCore/qglobal.h>

#if defined(DISCBURNER_LIBRARY)
#define DISCBURNER_EXPORT Q_DECL_EXPORT
#else
#define DISCBURNER_EXPORT Q_DECL_IMPORT
#endif
